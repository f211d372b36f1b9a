#include "intake/page_progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "console/fake_console.h"

namespace {

TEST(PageProgress, TextNamesThePageAndTheRate) {
  EXPECT_EQ(intake::progress_text('p', 7, 60, 2.0), "Reading p7.htm, 30 pages a second");
  EXPECT_EQ(intake::progress_text('q', -3, 0, 0.0), "Reading q-3.htm");
  EXPECT_EQ(intake::progress_text('p', 1, 1, 3.0), "Reading p1.htm, 0 pages a second");
}

// Fast pages are not shown one by one: a burst of pages within the first
// tenth of a second shows nothing, and a page after it shows one line, which
// the end of the loop removes.
TEST(PageProgress, ShownAtABoundedRateAndRemovedAtTheEnd) {
  console::FakeConsole screen;
  {
    intake::PageProgress progress(&screen, 'p');
    for (long long page = 1; page <= 1000; ++page) progress.page(page);
    EXPECT_LE(screen.statuses().size(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    progress.page(1001);
    ASSERT_FALSE(screen.statuses().empty());
    EXPECT_EQ(screen.statuses().back().rfind("Reading p1001.htm, ", 0), 0u) << screen.statuses().back();
  }
  EXPECT_EQ(screen.statuses().back(), "");
}

TEST(PageProgress, ARunOfAFewPagesShowsNothing) {
  console::FakeConsole screen;
  {
    intake::PageProgress progress(&screen, 'q');
    for (long long page = 1; page <= 5; ++page) progress.page(page);
  }
  EXPECT_TRUE(screen.statuses().empty());
  intake::PageProgress without_console(nullptr, 'p');
  without_console.page(1);
}

}  // namespace
