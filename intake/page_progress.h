#pragma once
// The progress of a page loop on the terminal's status line: the page being
// read and the pages read per second, shown at most ten times a second, so
// that showing it costs nothing next to the pages when they are fast.

#include <chrono>
#include <string>

namespace console {
class Console;
}

namespace intake {

// "Reading p123.htm, 45 pages a second": the status line for page `number`
// of `prefix` pages after `pages` pages in `seconds`.
std::string progress_text(char prefix, long long number, long long pages, double seconds);

class PageProgress {
 public:
  // Shows nothing when `console` is nullptr.
  PageProgress(console::Console* console, char prefix);
  // Removes the status line, so the screen is again the one the loop found.
  ~PageProgress();
  PageProgress(const PageProgress&) = delete;
  PageProgress& operator=(const PageProgress&) = delete;

  // Page `number` is being read.
  void page(long long number);

 private:
  using Clock = std::chrono::steady_clock;

  console::Console* console_;  // not owned; nullptr: nothing to show
  char prefix_;                // 'p' or 'q'
  Clock::time_point start_;    // when the loop began
  Clock::time_point shown_;    // when the status line was last written
  long long pages_ = 0;        // pages begun so far
  bool showing_ = false;       // a status line stands on the screen
};

}  // namespace intake
