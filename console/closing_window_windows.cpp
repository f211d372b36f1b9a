#include "console/closing_window.h"

#include <cstdio>
#include <windows.h>

namespace console {

namespace {

constexpr const char* kPressAKey = "Press any key to close this window.\n";

// The window closes with the program when no other process (a cmd.exe it was
// started from) shares it.
bool window_closes_with_the_program() {
  DWORD mode = 0;
  if (::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) == 0) return false;
  DWORD processes[2];
  return ::GetConsoleProcessList(processes, 2) == 1;
}

void wait_for_a_key_press() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  ::FlushConsoleInputBuffer(input);
  for (;;) {
    INPUT_RECORD record;
    DWORD read = 0;
    if (::ReadConsoleInputW(input, &record, 1, &read) == 0 || read == 0) return;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

}  // namespace

void keep_window_until_a_key() {
  if (!window_closes_with_the_program()) return;
  std::fputs(kPressAKey, stderr);
  std::fflush(stderr);
  wait_for_a_key_press();
}

}  // namespace console
