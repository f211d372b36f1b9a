#pragma once
// Platform calls outside the screen: the working directory's file names and
// the companion programs. A Windows implementation stands beside the POSIX one.

#include <optional>
#include <string>
#include <vector>

namespace console {

// Names of the regular files in the current directory that match `pattern`
// ("*" any run of characters, "?" one character; case counts), sorted.
std::vector<std::string> matching_files(const std::string& pattern);
// Deletes every file of the current directory that matches `pattern`;
// returns how many were deleted.
int delete_matching(const std::string& pattern);
// Locates a program: first in the current directory (yielding "./name"), then
// on PATH; only executable regular files count. A name with a "/" is checked
// as it stands.
std::optional<std::string> find_program(const std::string& name);
// A command line that starts `program_path` through the command interpreter,
// quoted so that no character of the path is interpreted.
std::string program_command_line(const std::string& program_path);

}  // namespace console
