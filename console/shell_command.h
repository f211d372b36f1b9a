#pragma once
// The command interpreter of this platform: /bin/sh.

#include <string>

namespace console {

// Whether a command line got as far as running its program.
enum class CommandStart { Started, CouldNotStart };

// Flushes standard output, runs `command_line` with /bin/sh -c and waits for
// it to end. Its exit status is otherwise ignored: CouldNotStart only when
// the shell itself could not be started, or it reports that it could not run
// the program (exit status 126: found but not runnable; 127: not found).
CommandStart run_shell_command(const std::string& command_line);

}  // namespace console
