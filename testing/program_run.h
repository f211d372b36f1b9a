#pragma once
// Test support: the built program run as a script runs it, its standard input
// fed from bytes and its output streams caught, without a shell in between,
// so that the same tests run on every platform.

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct ProgramRun {
  int status = -1;   // exit status; 128 + the signal for a program a signal ended
  std::string out;   // standard output
  std::string err;   // standard error
};

// The path of a program built into the build directory ("patdbf" gives
// "<build>/patdbf", with ".exe" where the platform wants it).
std::string built_program(const std::string& name);

// Runs `program` with `arguments` in the current directory, with `input` as
// its standard input, and waits for it. `environment` holds "NAME=value"
// entries that replace or add to this process's environment ("NAME=" with
// nothing after it removes NAME). The output streams are caught in files
// outside the current directory, so the directory holds only what the
// program leaves.
ProgramRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                       std::string_view input, const std::vector<std::string>& environment = {});

// Keys as the tests write them, as in a printf format: "\\r" (a backslash
// and an r) stands for the Enter byte; every other byte stands for itself.
std::string keys(std::string_view text);

}  // namespace testing_support
