#pragma once
// The command interpreter of this platform: /bin/sh on POSIX, cmd.exe on
// Windows.

#include <string>

namespace console {

enum class CommandStart { Started, CouldNotStart };

// Flushes standard output, runs `command_line` through the command
// interpreter and waits for it to end. Its exit status is ignored, except
// that CouldNotStart tells of an interpreter that could not be started or
// that reports it could not run the program (POSIX: exit status 126 or 127;
// Windows: cmd.exe's 9009, or a file that is no program).
CommandStart run_shell_command(const std::string& command_line);

}  // namespace console
