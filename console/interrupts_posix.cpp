#include "console/interrupts.h"

#include <atomic>
#include <csignal>

namespace console {

namespace {

// The handler may run on any thread; a lock-free atomic is safe to touch
// from a signal handler.
std::atomic<int> first_interrupt{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void note_interrupt(int signal_number) {
  int none = 0;
  first_interrupt.compare_exchange_strong(none, signal_number);
}

}  // namespace

// Without SA_RESTART a key wait on the terminal or on a pipe returns early
// with EINTR, so an interrupt never waits for a key that may never come. A
// signal the process was started ignoring (nohup, a background job) stays
// ignored.
void catch_interrupts() {
  struct sigaction action {};
  action.sa_handler = note_interrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction before {};
    sigaction(signal_number, nullptr, &before);
    if (before.sa_handler != SIG_IGN) sigaction(signal_number, &action, nullptr);
  }
}

int pending_interrupt() { return first_interrupt.load(); }

void raise_interrupt(int signal_number) { std::raise(signal_number); }

}  // namespace console
