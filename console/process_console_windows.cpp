#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <windows.h>

#include "console/console.h"
#include "console/scripted_console.h"
#include "console/win32_console.h"

namespace console {

namespace {

bool is_console(DWORD which) {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

// Scripted input and output are bytes: no CR LF translation, and a byte 26
// is a key like any other instead of the end of the input.
std::unique_ptr<Console> make_process_console() {
  _setmode(_fileno(stderr), _O_BINARY);
  if (is_console(STD_INPUT_HANDLE) && is_console(STD_OUTPUT_HANDLE)) return std::make_unique<Win32Console>();
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  return std::make_unique<ScriptedConsole>(stdin, stdout, stderr);
}

}  // namespace

// Made on first use and destroyed at exit, which gives the console back.
Console& process_console() {
  static const std::unique_ptr<Console> the_console = make_process_console();
  return *the_console;
}

}  // namespace console
