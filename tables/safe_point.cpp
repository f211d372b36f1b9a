#include "tables/safe_point.h"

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
  stop_if_interrupted();
}

std::string interrupted_line() {
  const char* pages = position.prefix == 'q' ? "citation page" : "page";
  if (position.in_loop) return std::string("Interrupted at ") + pages + " " + std::to_string(position.page);
  if (position.prefix == 0) return "Interrupted before the first page";
  return std::string("Interrupted after the ") + (position.prefix == 'q' ? "citation pages" : "patent pages");
}

}  // namespace tables
