// The console of this process on POSIX: ncurses on a terminal.

#include <cstdio>
#include <memory>
#include <unistd.h>

#include "console/process_console_platform.h"
#include "console/scripted_console.h"
#include "console/terminal_console.h"

namespace console {

std::unique_ptr<Console> make_process_console() {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return std::make_unique<TerminalConsole>();
  return std::make_unique<ScriptedConsole>(stdin, stdout, stderr);
}

}  // namespace console
