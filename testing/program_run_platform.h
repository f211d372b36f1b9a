#pragma once
// The parts of running the built program that differ between platforms:
// how a process is named, how its environment is read and how a program is
// started with its streams in files.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support::run_platform {

using Environment = std::map<std::string, std::string>;  // variable key -> "NAME=value"

// ".exe" where the platform wants it, "" elsewhere.
const char* program_suffix();
// This process's id, to keep the stream files of parallel tests apart.
unsigned long process_id();
// The key a variable's name is held under: the name itself, on Windows the
// name in upper case (its variables are found without regard to case).
std::string variable_key(const std::string& name);
// The entries of this process's environment.
Environment current_environment();
// Starts `program` with `arguments` and the entries of `environment`, its
// standard input read from `in` and its output streams written to `out` and
// `err`, and waits for it: its exit status (128 + the signal for a program a
// signal ended), -1 when it could not be started.
int run_and_wait(const std::string& program, const std::vector<std::string>& arguments,
                 const Environment& environment, const std::filesystem::path& in, const std::filesystem::path& out,
                 const std::filesystem::path& err);

}  // namespace testing_support::run_platform
