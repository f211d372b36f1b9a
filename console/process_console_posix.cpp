#include <cstdio>
#include <memory>
#include <unistd.h>

#include "console/console.h"
#include "console/scripted_console.h"
#include "console/terminal_console.h"

namespace console {

namespace {

std::unique_ptr<Console> make_process_console() {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return std::make_unique<TerminalConsole>();
  return std::make_unique<ScriptedConsole>(stdin, stdout, stderr);
}

}  // namespace

// Made on first use and destroyed at exit, which gives the terminal back.
Console& process_console() {
  static const std::unique_ptr<Console> the_console = make_process_console();
  return *the_console;
}

}  // namespace console
