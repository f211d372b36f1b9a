/*
 * Starts the program: the command line decides whether it exits at once, exports or runs. Only the
 * run path holds the window open before returning its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "console/closing_window.h"
#include "console/standard_streams.h"
#include "driver/command_line.h"
#include "driver/run_driver.h"
#include "export/export_command.h"

int main(int argc, char** argv) {
  console::write_standard_streams_as_bytes();
  // Skips the program name; with argc 0 both ends are argv and the list is empty.
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const driver::CommandLine command_line = driver::read_command_line(arguments, std::cout, std::cerr);
  switch (command_line.action) {
    case driver::CommandLine::Action::Exit:
      return command_line.exit_status;
    case driver::CommandLine::Action::Export:
      return dataset::export_main(command_line.export_arguments);
    case driver::CommandLine::Action::Run:
      break;
  }
  const int status = driver::run_program(command_line.options);
  console::keep_window_until_a_key();
  return status;
}
