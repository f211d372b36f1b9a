#pragma once
// The command line of patdbf: --help, --version and the answers of the
// dialogue given as options. Reading it never touches the working directory.

#include <iosfwd>
#include <string>
#include <vector>

#include "driver/run_options.h"

namespace driver {

// What the command line asks for.
struct CommandLine {
  enum class Action {
    Run,   // a run in the current directory, with `options`
    Exit,    // nothing more to do: end with `exit_status` (--help, --version, a bad option)
    Export,  // "patdbf export ...": the tables of a run into a dataset, with `export_arguments`
  };
  Action action = Action::Run;
  int exit_status = 0;
  RunOptions options;
  std::vector<std::string> export_arguments;  // what follows the word "export"
};

// Reads the arguments that follow the program name. --help writes the usage
// to `out` and --version the version line (exit status 0); an unknown
// option, a bad value or an argument without an option writes one line and
// the usage to `err` (exit status 2).
CommandLine read_command_line(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);


}  // namespace driver
