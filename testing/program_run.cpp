// The parts of running the built program that are the same on every
// platform: the keys fed to its standard input, the environment changes, and
// the files its streams are caught in. Starting it is in program_run_posix.cpp
// and program_run_windows.cpp.

#include "testing/program_run.h"

#include <cstdio>

#include "testing/program_run_platform.h"
#include "testing/scratch_dir.h"

namespace testing_support {

namespace {

// The process's environment with the entries of `changes` applied.
run_platform::Environment environment_with(const std::vector<std::string>& changes) {
  run_platform::Environment entries = run_platform::current_environment();
  for (const std::string& change : changes) {
    const std::size_t eq = change.find('=');
    const std::string name = run_platform::variable_key(change.substr(0, eq));
    if (eq == std::string::npos || eq + 1 == change.size()) {
      entries.erase(name);
    } else {
      entries[name] = change;
    }
  }
  return entries;
}

std::filesystem::path catch_file(const char* stream) {
  static int counter = 0;
  return std::filesystem::temp_directory_path() / ("patdbf-run-" + std::to_string(run_platform::process_id()) + "-" +
                                                   std::to_string(counter++) + "." + stream);
}

}  // namespace

std::string built_program(const std::string& name) {
  return std::string(PATDBF_BINARY_DIR) + "/" + name + run_platform::program_suffix();
}

ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       std::string_view input, const std::vector<std::string>& environment) {
  const std::filesystem::path in_file = catch_file("in");
  const std::filesystem::path out_file = catch_file("out");
  const std::filesystem::path err_file = catch_file("err");
  write_file(in_file, input);
  ProgramRun run;
  run.status =
      run_platform::run_and_wait(program, arguments, environment_with(environment), in_file, out_file, err_file);
  std::fflush(stdout);
  run.out = read_file(out_file);
  run.err = read_file(err_file);
  std::error_code ec;
  for (const auto& f : {in_file, out_file, err_file}) std::filesystem::remove(f, ec);
  return run;
}

std::string keys(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'r') {
      bytes += '\r';
      ++i;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

}  // namespace testing_support
