#pragma once
// The command interpreter of this platform: /bin/sh.

#include <string>

namespace console {

// Flushes standard output, runs `command_line` with /bin/sh -c and waits for
// it to end. Its exit status is ignored; a shell that cannot be started is
// passed over like a failing command.
void run_shell_command(const std::string& command_line);

}  // namespace console
