/*
 * Checks how an engine error is worded, which buttons it offers and what each answer leads to.
 * Most tests hand the fake console its keys first, then call report_error() and look at the
 * returned Choice or thrown QuitRun, the recorded boxes and the error bytes. The console, the
 * preset answer and the chosen "Quit" are state shared by the whole program, so each test has to
 * leave them as the next one expects. Two of the tests do without the fixture's console: one for
 * the standard error stream and one for the procedure list.
 */
#include "tables/error_report.h"

#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

#include "console/fake_console.h"

namespace tables {
namespace {

// Both choices are allowed, so the box has three buttons, and code 2 is not the sharing violation
// that would skip the box. Tests change single members from here.
RunError open_error_ti() {
  RunError error;
  error.subsystem = "DBFNTX";
  error.subcode = 1001;
  error.description = "Open error";
  error.file_name = "ti.dbf";
  error.os_code = 2;
  error.can_retry = true;
  error.can_default = true;
  return error;
}

// Shows reports on a fake console for the length of a test.
class ErrorReportTest : public testing::Test {
 protected:
  // Setting the console also forgets an earlier "Quit"; without that, a test running after one
  // that quit would throw before any box is shown. TearDown() clears the pointer before screen_ is
  // destroyed.
  void SetUp() override { set_report_console(&screen_); }
  void TearDown() override { set_report_console(nullptr); }
  console::FakeConsole screen_;
};

TEST(ErrorMessageTest, Format) {
  RunError error = open_error_ti();
  EXPECT_EQ(error_message(error), "Error DBFNTX/1001  Open error: ti.dbf");
  EXPECT_EQ(os_code_text(error), "(DOS Error 2)");

  error.operation = "DBUSEAREA";
  EXPECT_EQ(error_message(error), "Error DBFNTX/1001  Open error: ti.dbf") << "the file name comes first";
  error.file_name.clear();
  EXPECT_EQ(error_message(error), "Error DBFNTX/1001  Open error: DBUSEAREA");
  error.operation.clear();
  EXPECT_EQ(error_message(error), "Error DBFNTX/1001  Open error");
  error.subsystem.clear();
  error.subcode = 0;
  EXPECT_EQ(error_message(error), "Error \?\?\?/\?\?\?  Open error");
  error.os_code = 0;
  EXPECT_EQ(os_code_text(error), "");
}

TEST_F(ErrorReportTest, QuitWritesTheReportInnermostProcedureFirst) {
  // Frames are listed in order of construction and the report walks the list backwards, so
  // DBUSEAREA comes out above MAIN.
  ProcedureFrame main_frame("MAIN", 57);
  ProcedureFrame open_frame("DBUSEAREA", 0);
  screen_.type("q");
  EXPECT_THROW(report_error(open_error_ti()), QuitRun);
  EXPECT_EQ(screen_.error_bytes(),
            "\r\nError DBFNTX/1001  Open error: ti.dbf (DOS Error 2)"
            "\r\nCalled from DBUSEAREA(0)  "
            "\r\nCalled from MAIN(57)  ");
  ASSERT_EQ(screen_.alerts().size(), 1u);
  // The box shows the code as a line of its own, whereas the report joins it to the message with a
  // blank.
  EXPECT_EQ(screen_.alerts()[0].lines, (std::vector<std::string>{"Error DBFNTX/1001  Open error: ti.dbf", "(DOS Error 2)"}));
  EXPECT_EQ(screen_.alerts()[0].buttons, (std::vector<std::string>{"Quit", "Retry", "Default"}));
}

TEST_F(ErrorReportTest, QuitExitsWithStatusOne) {
  try {
    report_error(open_error_ti());
    FAIL() << "no QuitRun";
  } catch (const QuitRun& quit) {
    EXPECT_EQ(quit.status, 1);
  }
  EXPECT_EQ(screen_.error_bytes(), "\r\nError DBFNTX/1001  Open error: ti.dbf (DOS Error 2)");
}

// A RunError allows neither Retry nor Default unless told to, which leaves "Quit" alone. With
// os_code 0 the box has one line and the report no bracketed code.
TEST_F(ErrorReportTest, WithoutCodeOrProceduresOnlyTheMessage) {
  RunError error;
  error.subsystem = "DBCMD";
  error.subcode = 2001;
  error.description = "Workarea not in use";
  error.operation = "DBAPPEND";
  EXPECT_THROW(report_error(error), QuitRun);
  EXPECT_EQ(screen_.error_bytes(), "\r\nError DBCMD/2001  Workarea not in use: DBAPPEND");
  EXPECT_EQ(screen_.alerts()[0].buttons, std::vector<std::string>{"Quit"});
  EXPECT_EQ(screen_.alerts()[0].lines.size(), 1u);
}

TEST_F(ErrorReportTest, RetryAndDefaultAreReturned) {
  screen_.type("r");
  EXPECT_EQ(report_error(open_error_ti()), Choice::Retry);
  // A capital letter chooses a button as well as a small one. Neither answer writes to the error
  // stream.
  screen_.type("D");
  EXPECT_EQ(report_error(open_error_ti()), Choice::Default);
  EXPECT_EQ(screen_.error_bytes(), "");
}

// --on-error: the run answers every report itself, without a box; "Default"
// where it is offered and "Quit" where not.
TEST_F(ErrorReportTest, AnswerGivenBeforehandChoosesWithoutTheBox) {
  const struct {
    ErrorAnswer answer;
    bool can_default;
    bool quits;
  } cases[] = {
      {ErrorAnswer::Default, true, false},
      {ErrorAnswer::Default, false, true},
      {ErrorAnswer::Quit, true, true},
  };
  for (const auto& c : cases) {
    console::FakeConsole screen;
    // A fresh console per case also clears the "Quit" of the case before; otherwise the third
    // would quit before its own answer is consulted.
    set_report_console(&screen);
    set_error_answer(c.answer);
    RunError error = open_error_ti();
    error.can_default = c.can_default;
    if (c.quits) {
      EXPECT_THROW(report_error(error), QuitRun);
      EXPECT_EQ(screen.error_bytes(), "\r\nError DBFNTX/1001  Open error: ti.dbf (DOS Error 2)");
    } else {
      EXPECT_EQ(report_error(error), Choice::Default);
      EXPECT_EQ(screen.error_bytes(), "");
    }
    EXPECT_TRUE(screen.alerts().empty());
  }
  // set_report_console() does not reset the answer, so it must be put back here or later tests
  // would get no box. The fixture's console is restored because the last local one no longer
  // exists.
  set_error_answer(ErrorAnswer::Ask);
  set_report_console(&screen_);
}

// Button positions shift with what is offered: index 1 is "Default" when Retry is missing and
// "Retry" when it is there. The result must therefore follow the button's text, not its index.
TEST_F(ErrorReportTest, ButtonsFollowTheAllowedChoices) {
  RunError error = open_error_ti();
  error.can_retry = false;
  screen_.choose(1);
  EXPECT_EQ(report_error(error), Choice::Default);
  EXPECT_EQ(screen_.alerts()[0].buttons, (std::vector<std::string>{"Quit", "Default"}));
  error.can_retry = true;
  error.can_default = false;
  screen_.choose(1);
  EXPECT_EQ(report_error(error), Choice::Retry);
  EXPECT_EQ(screen_.alerts()[1].buttons, (std::vector<std::string>{"Quit", "Retry"}));
}

TEST_F(ErrorReportTest, EscShowsTheBoxAgainUntilAButtonIsChosen) {
  screen_.press(console::Key::Escape);
  screen_.press(console::Key::Escape);
  // Escape chooses nothing, so the move starts from "Quit" and Enter takes the button next to it.
  screen_.press(console::Key::Right);
  screen_.press(console::Key::Enter);
  EXPECT_EQ(report_error(open_error_ti()), Choice::Retry);
  EXPECT_EQ(screen_.alerts()[0].shows, 4);  // first showing, two Esc, one move
}

TEST_F(ErrorReportTest, SharingViolationOnOpenFailsQuietly) {
  RunError error = open_error_ti();
  // The quiet path needs all three: code 32, the description "Open error" and a permitted Default.
  // It returns before the console is used.
  error.os_code = 32;
  EXPECT_EQ(report_error(error), Choice::Default);
  EXPECT_TRUE(screen_.alerts().empty());
}

TEST(ErrorReportWithoutConsoleTest, QuitsOnTheStandardErrorStream) {
  std::ostringstream captured;
  // The stream buffer must be put back before captured is destroyed, or std::cerr would keep a
  // dangling pointer. EXPECT_THROW catches QuitRun, so the line that restores it is reached.
  std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
  ProcedureFrame frame("MAIN", 3);
  EXPECT_THROW(report_error(open_error_ti()), QuitRun);
  std::cerr.rdbuf(old);
  EXPECT_EQ(captured.str(), "\r\nError DBFNTX/1001  Open error: ti.dbf (DOS Error 2)\r\nCalled from MAIN(3)  ");
}

TEST(ProcedureFrameTest, FramesComeAndGoWithTheirScope) {
  // Counting from the current size keeps the test independent of frames that are already active.
  const std::size_t before = active_procedures().size();
  {
    ProcedureFrame frame("KORDEL4", 12);
    ASSERT_EQ(active_procedures().size(), before + 1);
    EXPECT_STREQ(active_procedures().back().name, "KORDEL4");
    EXPECT_EQ(active_procedures().back().line, 12);
  }
  EXPECT_EQ(active_procedures().size(), before);
}

}  // namespace
}  // namespace tables
