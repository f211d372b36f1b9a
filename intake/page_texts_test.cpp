/*
 * Runs PageTexts over real files in a scratch directory, while a fake console answers the error
 * reports and tables::fail_io_call makes a chosen I/O call fail. read_pages drives the loop from
 * page 1 until load returns false; the tests then compare the lines it read with the alerts, the
 * run record and the text files on disk. The run record and the report console are shared by the
 * whole process, so the fixture sets them up anew for each test.
 */
#include "intake/page_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>


#include "console/fake_console.h"
#include "intake/line_table.h"
#include "summary/run_record.h"
#include "tables/error_report.h"
#include "tables/io_faults.h"
#include "testing/platform_answers.h"
#include "testing/scratch_dir.h"
#include "testing/fifo.h"

namespace intake {
namespace {

namespace fs = std::filesystem;
using testing_support::dos_error;
using testing_support::os_codes;
using testing_support::read_file;
using testing_support::write_file;

// These follow the order of the report's buttons, Quit, Retry, Default, which the first test
// checks.
constexpr int kQuit = 0;
constexpr int kRetry = 1;
constexpr int kDefault = 2;

// A directory of pages, the fake console answering the error reports, and
// the run record cleared.
class PageTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    summary::run_record().clear();
    tables::set_report_console(&screen_);
  }
  // The report console is a pointer to screen_, which is destroyed after this, so it must be taken
  // back here; a test that stops at a failed ASSERT also relies on this to end its I/O failure.
  void TearDown() override {
    tables::fail_io_call(0);
    tables::set_report_console(nullptr);
  }

  // The raw lines of every page the loop reads from 1, one string per page.
  std::vector<std::string> read_pages() {
    // Being local, it is destroyed before the caller looks at the disk, so pages the loop never
    // reached have been converted by then.
    PageTexts pages('p', 1);
    LineTable lines(200);
    std::vector<std::string> read;
    for (long long n = 1; pages.load(n, lines); ++n) {
      std::string text;
      // The bar closes each line, so "two\nlines\n" reads as "two|lines|" and an empty line would
      // still show.
      for (lines.go_first(); !lines.at_end(); lines.move_on()) text += std::string(lines.raw()) + "|";
      read.push_back(text);
    }
    return read;
  }

  testing_support::ScratchDir dir_;
  console::FakeConsole screen_;
};

TEST_F(PageTextsTest, TextFileThatCannotBeCreatedIsReportedAndTheTextInMemoryRead) {
  write_file("p1.htm", "one\n");
  write_file("p2.htm", "two\nlines\n");
  write_file("p3.htm", "three\n");
  // A directory under the text file's name makes the create fail while p2.htm itself stays
  // readable.
  fs::create_directory("p2.txt");
  screen_.choose(kDefault);
  EXPECT_EQ(read_pages(), (std::vector<std::string>{"one|", "two|lines|", "three|"}));
  ASSERT_EQ(screen_.alerts().size(), 1U);
  EXPECT_EQ(screen_.alerts()[0].lines,
            (std::vector<std::string>{"Error BASE/2012  Create error: p2.txt", dos_error(os_codes().file_over_directory)}));
  EXPECT_EQ(screen_.alerts()[0].buttons, (std::vector<std::string>{"Quit", "Retry", "Default"}));
  EXPECT_EQ(summary::run_record().facts().page_texts_not_written, (std::vector<std::string>{"p2.txt"}));
  // The page after the fault is still converted, and its LF is written as CR LF.
  EXPECT_EQ(read_file("p3.txt"), "three\r\n");
}

TEST_F(PageTextsTest, RetryWritesTheTextFileOnceMended) {
  write_file("p1.htm", "one\n");
  fs::create_directory("p1.txt");
  // The obstacle goes while the report is up, so the second conversion succeeds, settle_fault
  // leaves its loop without noting a fault, and one answer is enough.
  screen_.on_alert([](const console::FakeConsole::AlertCall&) { fs::remove("p1.txt"); });
  screen_.choose(kRetry);
  EXPECT_EQ(read_pages(), (std::vector<std::string>{"one|"}));
  EXPECT_EQ(read_file("p1.txt"), "one\r\n");
  EXPECT_TRUE(summary::run_record().facts().page_texts_not_written.empty());
}

TEST_F(PageTextsTest, QuitEndsTheLoopAtThatPage) {
  write_file("p1.htm", "one\n");
  fs::create_directory("p1.txt");
  screen_.choose(kQuit);
  // The exception leaves through load and read_pages, so no page text is returned.
  EXPECT_THROW(read_pages(), tables::QuitRun);
  EXPECT_EQ(screen_.error_bytes(),
            "\r\nError BASE/2012  Create error: p1.txt " + dos_error(os_codes().file_over_directory));
}

// One page: its open, the create of its text file, its read, the write and
// the close are the calls 1 to 5, whichever thread makes them.
TEST_F(PageTextsTest, FailedReadAndWriteOfAPageAreReported) {
  struct Case {
    std::uint64_t failing_call;
    std::vector<std::string> alert;
    std::vector<std::string> not_readable;
  };
  // Calls 1 and 3 touch the page file and give a read error; 2, 4 and 5 touch the text file, and a
  // failed close counts as a write error.
  const Case cases[] = {
      {1, {"Error BASE/2011  Read error: p1.htm", dos_error(os_codes().io_error)}, {"p1.htm"}},
      {2, {"Error BASE/2012  Create error: p1.txt", dos_error(os_codes().disk_full)}, {}},
      {3, {"Error BASE/2011  Read error: p1.htm", dos_error(os_codes().io_error)}, {"p1.htm"}},
      {4, {"Error BASE/2016  Write error: p1.txt", dos_error(os_codes().disk_full)}, {}},
      {5, {"Error BASE/2016  Write error: p1.txt", dos_error(os_codes().disk_full)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing_call);
    summary::run_record().clear();
    // A new console for each case keeps the alert count at 1; it hides nothing of the fixture's
    // own screen_, which stays unused here.
    console::FakeConsole screen;
    tables::set_report_console(&screen);
    write_file("p1.htm", "one\n");
    tables::fail_io_call(c.failing_call);
    screen.choose(kDefault);
    const std::vector<std::string> read = read_pages();
    ASSERT_EQ(screen.alerts().size(), 1U);
    EXPECT_EQ(screen.alerts()[0].lines, c.alert);
    const summary::RunFacts facts = summary::run_record().facts();
    EXPECT_EQ(facts.pages_not_readable, c.not_readable);
    // The text file is named in all five cases, since note_fault records it even when the fault
    // was in reading the page.
    EXPECT_EQ(facts.page_texts_not_written, (std::vector<std::string>{"p1.txt"}));
    // A page read whole is read from memory, whatever became of its file.
    if (c.not_readable.empty()) {
      EXPECT_EQ(read, (std::vector<std::string>{"one|"}));
    }
    // The next case must start without a text file; fs::remove only returns false if there is
    // none.
    tables::fail_io_call(0);
    fs::remove("p1.txt");
  }
}

// Nothing that is not a regular file is read, written through or waited on.
TEST_F(PageTextsTest, OddFilesEndTheLoopAndLinksAreNotWrittenThrough) {
  if (!testing_support::make_fifo("p3.htm")) GTEST_SKIP() << "no FIFOs in the file system of this platform";
  fs::create_directory("outside");
  write_file("outside/kept.txt", "the user's file");
  write_file("p1.htm", "one\n");
  // The conversion has to replace this link with a file of its own; writing through it would
  // change kept.txt.
  fs::create_symlink("outside/kept.txt", "p1.txt");
  write_file("outside/page2.htm", "two\n");
  // A page that is a link to a regular file is read like any other, unlike the FIFO p3.htm.
  fs::create_symlink("outside/page2.htm", "p2.htm");
  write_file("p4.htm", "four\n");

  EXPECT_EQ(read_pages(), (std::vector<std::string>{"one|", "two|"}));
  EXPECT_EQ(read_file("outside/kept.txt"), "the user's file");
  EXPECT_FALSE(fs::is_symlink("p1.txt"));
  EXPECT_EQ(read_file("p1.txt"), "one\r\n");
  EXPECT_EQ(read_file("p2.txt"), "two\r\n");
  EXPECT_FALSE(fs::exists("p3.txt"));
  // p4.htm lies past the break at page 3, so not even the end of PageTexts converts it.
  EXPECT_FALSE(fs::exists("p4.txt"));
  EXPECT_EQ(summary::run_record().facts().pages_not_readable, (std::vector<std::string>{"p3.htm"}));
  EXPECT_TRUE(screen_.alerts().empty());
}

TEST_F(PageTextsTest, TextFileLinkedToADeviceIsNotRead) {
  if (!fs::is_character_file("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  write_file("p1.txt", "one\r\n");
  fs::create_symlink("/dev/zero", "p2.txt");
  // With no .htm pages, load takes the text files as they stand. It must stop at p2.txt, so this
  // FIFO is never reached and the record names p2.txt alone.
  ASSERT_TRUE(testing_support::make_fifo("p3.txt"));
  EXPECT_EQ(read_pages(), (std::vector<std::string>{"one|"}));
  EXPECT_EQ(summary::run_record().facts().pages_not_readable, (std::vector<std::string>{"p2.txt"}));
}

}  // namespace
}  // namespace intake
