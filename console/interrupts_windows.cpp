#include "console/interrupts.h"

#include <atomic>
#include <windows.h>

namespace console {

namespace {

// The POSIX signal numbers, so that both platforms answer alike.
constexpr int kInterrupt = 2;  // SIGINT
constexpr int kHangUp = 1;     // SIGHUP
constexpr int kTerminate = 15; // SIGTERM
// After a close, logoff or shutdown event the system ends the process once
// the handler returns (or after about five seconds): the handler waits so
// long, which gives the run the time to finish the file it writes.
constexpr DWORD kCloseGraceMs = 4500;

std::atomic<int> first_interrupt{0};

void note(int signal_number) {
  int none = 0;
  first_interrupt.compare_exchange_strong(none, signal_number);
}

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI note_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      note(kInterrupt);
      return TRUE;
    case CTRL_CLOSE_EVENT:
      note(kHangUp);
      ::Sleep(kCloseGraceMs);
      return TRUE;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      note(kTerminate);
      ::Sleep(kCloseGraceMs);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void catch_interrupts() { ::SetConsoleCtrlHandler(note_console_event, TRUE); }

int pending_interrupt() { return first_interrupt.load(); }

// The C library's raise() would end the process (SIGTERM) or know no such
// signal (SIGHUP), so the note is made directly.
void raise_interrupt(int signal_number) { note(signal_number); }

}  // namespace console
