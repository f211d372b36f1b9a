#include "console/interrupts.h"

#include <csignal>
#include <initializer_list>

namespace console {

namespace {

volatile std::sig_atomic_t first_interrupt = 0;

extern "C" void note_interrupt(int signal_number) {
  if (first_interrupt == 0) first_interrupt = signal_number;
}

}  // namespace

void catch_interrupts() {
  struct sigaction action {};
  action.sa_handler = note_interrupt;
  sigemptyset(&action.sa_mask);
  // Restarted calls: a read of the keyboard or a write goes on after the note.
  action.sa_flags = SA_RESTART;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

int pending_interrupt() { return first_interrupt; }

}  // namespace console
