#include "tables/safe_point.h"

#include <cstdlib>

#include "console/interrupts.h"

namespace tables {

namespace {

// Where the run stood at its last safe point. The loops run on the main
// thread only, so a plain value will do.
struct RunPosition {
  char prefix = 0;       // the page loop last begun: 'p', 'q', or 0 before any
  long long page = 0;    // the page it was about to load
  bool in_loop = false;  // the last safe point was one of that loop's
};

RunPosition position;

// For the tests of interrupted runs: PATDBF_TEST_INTERRUPT="15@p40" raises
// signal 15 on this process at the safe point before page p40, so that a
// test can interrupt a run at a page of its choosing.
struct TestInterrupt {
  int signal_number = 0;  // 0: no test interrupt
  char prefix = 0;
  long long page = 0;
};

TestInterrupt read_test_interrupt() {
  TestInterrupt wanted;
  const char* value = std::getenv("PATDBF_TEST_INTERRUPT");
  if (value == nullptr) return wanted;
  char* rest = nullptr;
  const long signal_number = std::strtol(value, &rest, 10);
  if (rest == value || rest[0] != '@' || (rest[1] != 'p' && rest[1] != 'q')) return wanted;
  wanted.prefix = rest[1];
  wanted.page = std::strtoll(rest + 2, nullptr, 10);
  wanted.signal_number = static_cast<int>(signal_number);
  return wanted;
}

void raise_test_interrupt(char prefix, long long number) {
  static const TestInterrupt wanted = read_test_interrupt();
  if (wanted.signal_number != 0 && wanted.prefix == prefix && wanted.page == number) console::raise_interrupt(wanted.signal_number);
}

}  // namespace

void stop_if_interrupted() {
  const int signal_number = console::pending_interrupt();
  if (signal_number != 0) throw Interrupted{signal_number};
}

void safe_point() {
  position.in_loop = false;
  stop_if_interrupted();
}

void safe_point_before_page(char prefix, long long number) {
  position = RunPosition{prefix, number, true};
  raise_test_interrupt(prefix, number);
  stop_if_interrupted();
}

std::string interrupted_line() {
  const char* pages = position.prefix == 'q' ? "citation page" : "page";
  if (position.in_loop) return std::string("Interrupted at ") + pages + " " + std::to_string(position.page);
  if (position.prefix == 0) return "Interrupted before the first page";
  return std::string("Interrupted after the ") + (position.prefix == 'q' ? "citation pages" : "patent pages");
}

}  // namespace tables
