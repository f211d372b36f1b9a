#pragma once
// The command interpreter of this platform: /bin/sh on POSIX, cmd.exe on
// Windows.

#include <string>

namespace console {

// Whether a command line got as far as running its program.
enum class CommandStart { Started, CouldNotStart };

// Flushes standard output, runs `command_line` through the command
// interpreter (/bin/sh -c; Windows: cmd.exe /c) and waits for it to end. Its
// exit status is otherwise ignored: CouldNotStart only when the interpreter
// itself could not be started, or it reports that it could not run the
// program (sh: exit status 126, found but not runnable, or 127, not found;
// cmd.exe: 9009, or a file that is no program).
CommandStart run_shell_command(const std::string& command_line);

}  // namespace console
