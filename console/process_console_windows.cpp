// The console of this process on Windows: the Win32 console on a console.

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <windows.h>

#include "console/process_console_platform.h"
#include "console/scripted_console.h"
#include "console/win32_console.h"

namespace console {

namespace {

bool is_console(DWORD which) {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

}  // namespace

// Scripted input and output are bytes: no CR LF translation, and a byte 26
// is a key like any other instead of the end of the input.
std::unique_ptr<Console> make_process_console() {
  _setmode(_fileno(stderr), _O_BINARY);
  if (is_console(STD_INPUT_HANDLE) && is_console(STD_OUTPUT_HANDLE)) return std::make_unique<Win32Console>();
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  return std::make_unique<ScriptedConsole>(stdin, stdout, stderr);
}

}  // namespace console
