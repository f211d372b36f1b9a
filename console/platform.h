#pragma once
// Platform calls outside the screen: the working directory's file names and
// the companion programs; platform_posix.cpp and platform_windows.cpp.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace console {

// Names of the regular files in the current directory that match `pattern`
// ("*" any run of characters, "?" one character; case counts on POSIX, not
// on Windows, as the file systems treat names), sorted.
std::vector<std::string> matching_files(const std::string& pattern);
// True where the file system treats names without regard to case (Windows).
bool file_names_ignore_case();
// Deletes every file of the current directory that matches `pattern`;
// returns how many were deleted.
int delete_matching(const std::string& pattern);
// Locates a program: first in the current directory (yielding "./name", on
// Windows ".\\name"), then on PATH (split at ":", on Windows at ";"); only
// executable regular files count (on Windows: programs and batch files). A
// name with a directory in it is checked as it stands.
std::optional<std::string> find_program(const std::string& name);
// A command line that starts `program_path` through the command interpreter,
// quoted so that no character of the path is interpreted. (On Windows a path
// with "%" is handed over in the environment variable PATDBF_PROGRAM, which
// the command line names.)
std::string program_command_line(const std::string& program_path);
// True when the open file is a regular file (not a FIFO, device, socket or,
// on Windows, a pipe, console or directory): the check after the open, which
// no renaming between a look at the name and the open can get round.
bool open_file_is_regular(std::FILE* file);

}  // namespace console
