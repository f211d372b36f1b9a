/*
 * Counts the pages a loop announces and turns the count and a steady clock into a status line,
 * which the destructor clears only if one was shown.
 */
#include "intake/page_progress.h"

#include "console/console.h"
#include "intake/page_normalizer.h"

namespace intake {

namespace {

// A run of a few pages ends before the first update, so it shows nothing.
constexpr std::chrono::milliseconds kUpdateInterval{100};

}  // namespace

std::string progress_text(char prefix, long long number, long long pages, double seconds) {
  std::string text = "Reading " + page_file_name(prefix, number, ".htm");
  // Adding 0.5 before the cut rounds to the nearest whole rate: 60 pages in 2 seconds give 30, 1
  // page in 3 seconds gives 0.
  if (seconds > 0) text += ", " + std::to_string(static_cast<long long>(pages / seconds + 0.5)) + " pages a second";
  return text;
}

PageProgress::PageProgress(console::Console* console, char prefix)
    : console_(console), prefix_(prefix), start_(Clock::now()), shown_(start_) {}

PageProgress::~PageProgress() {
  if (showing_) console_->show_status("");
}

void PageProgress::page(long long number) {
  ++pages_;
  if (console_ == nullptr) return;
  const Clock::time_point now = Clock::now();
  if (now - shown_ < kUpdateInterval) return;
  shown_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // The page just announced is still to be read, so the rate leaves it out.
  console_->show_status(progress_text(prefix_, number, pages_ - 1, seconds));
  showing_ = true;
}

}  // namespace intake
