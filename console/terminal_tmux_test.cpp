// Drives the ncurses terminal through tmux and checks what a person sees.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/scratch_dir.h"
#include "testing/tmux_pane.h"

namespace {

namespace fs = std::filesystem;

using testing_support::eventually;
using testing_support::have_tmux;
using testing_support::shell_quoted;
using testing_support::TmuxPane;

std::string row_text(const std::vector<std::string>& rows, std::size_t r) { return r < rows.size() ? rows[r] : ""; }

class TerminalTmuxTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed: the real terminal path is not tested";
  }
  testing_support::ScratchDir dir_;
  std::string result_ = (dir_.path() / "result.txt").string();
};

TEST_F(TerminalTmuxTest, FirstQuestionAtRow15AndEscKeepsY) {
  TmuxPane pane(std::string(PATDBF_TMUX_PROBE) + " " + shell_quoted(result_));
  const std::string question = "Run downloading of patents by dravo1.exe first? ";
  std::vector<std::string> rows;
  ASSERT_TRUE(eventually([&] {
    rows = pane.rows();
    // Waits for the field as well: under load the question may show first.
    return row_text(rows, 15).find("first?  Y") != std::string::npos;
  })) << "the question never appeared";
  const std::string row = row_text(rows, 15);
  EXPECT_EQ(row.substr(0, 2), "  ");
  EXPECT_EQ(row.substr(2, question.size()), question.substr(0, question.size()));
  ASSERT_GT(row.size(), 51u);
  EXPECT_EQ(row.substr(50, 2), " Y");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r == 15) continue;
    EXPECT_EQ(rows[r].find_first_not_of(' '), std::string::npos) << "row " << r << ": " << rows[r];
  }

  pane.send("Escape");
  ASSERT_TRUE(eventually([&] { return fs::exists(result_) && fs::file_size(result_) > 0; })) << "the form did not end";
  EXPECT_EQ(testing_support::read_file(result_), "Y");
}

TEST_F(TerminalTmuxTest, TypedAnswerEndsTheForm) {
  TmuxPane pane(std::string(PATDBF_TMUX_PROBE) + " " + shell_quoted(result_));
  ASSERT_TRUE(eventually([&] { return row_text(pane.rows(), 15).find("first?  Y") != std::string::npos; }));
  pane.send("n");
  ASSERT_TRUE(eventually([&] { return fs::exists(result_) && fs::file_size(result_) > 0; }));
  EXPECT_EQ(testing_support::read_file(result_), "n");
}

TEST_F(TerminalTmuxTest, AlertBoxIsCentredInRedAndChosenByLetter) {
  TmuxPane pane(std::string(PATDBF_TMUX_PROBE) + " " + shell_quoted(result_) + " alert");
  std::vector<std::string> rows;
  ASSERT_TRUE(eventually([&] {
    rows = pane.rows();
    for (const std::string& r : rows)
      if (r.find("Default") != std::string::npos) return true;
    return false;
  })) << "the alert never appeared";
  std::size_t message_row = rows.size();
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (rows[r].find("Error BASE/2012  Open error: p1.htm") != std::string::npos) message_row = r;
  ASSERT_LT(message_row, rows.size());
  EXPECT_NE(rows[message_row + 1].find("(DOS Error 2)"), std::string::npos);
  // Centred: the box's rows stand in the middle of the 25 rows and columns.
  EXPECT_GE(message_row, 9u);
  EXPECT_LE(message_row, 12u);
  const std::size_t left = rows[message_row].find("Error");
  const std::size_t right = left + std::string("Error BASE/2012  Open error: p1.htm").size();
  EXPECT_LE(left > 80 - right ? left - (80 - right) : (80 - right) - left, 2u);
  // Red background (41) around the text and blue (44) under the lit button.
  const std::string coloured = pane.rows_with_colours();
  EXPECT_NE(coloured.find("41m"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("44m"), std::string::npos) << coloured;

  pane.send("r");
  ASSERT_TRUE(eventually([&] { return fs::exists(result_) && fs::file_size(result_) > 0; }));
  EXPECT_EQ(testing_support::read_file(result_), "1");
}

TEST_F(TerminalTmuxTest, PrintedLinesScrollTheScreenUp) {
  TmuxPane pane(std::string(PATDBF_TMUX_PROBE) + " " + shell_quoted(result_) + " lines");
  std::vector<std::string> rows;
  ASSERT_TRUE(eventually([&] {
    rows = pane.rows();
    return row_text(rows, 24).find("line 30") != std::string::npos;
  })) << "the last line never reached the bottom row";
  for (std::size_t r = 0; r < 25; ++r) EXPECT_EQ(row_text(rows, r), "line " + std::to_string(r + 6)) << "row " << r;
  pane.send("x");
  ASSERT_TRUE(eventually([&] { return fs::exists(result_) && fs::file_size(result_) > 0; }));
}

// The status line covers the bottom row while it stands, and what it covered
// is back when it is removed; the cursor stays where the screen has it.
TEST_F(TerminalTmuxTest, StatusLineCoversTheBottomRowAndGivesItBack) {
  TmuxPane pane(std::string(PATDBF_TMUX_PROBE) + " " + shell_quoted(result_) + " status");
  std::vector<std::string> rows;
  ASSERT_TRUE(eventually([&] {
    rows = pane.rows();
    return row_text(rows, 24).find("Reading p7.htm") != std::string::npos;
  })) << "the status line never appeared";
  EXPECT_EQ(row_text(rows, 24).substr(0, 33), "Reading p7.htm, 12 pages a second");
  EXPECT_EQ(pane.cursor(), "13 10");
  pane.send("x");
  ASSERT_TRUE(eventually([&] { return row_text(pane.rows(), 24).find("Reading") == std::string::npos; }))
      << "the status line stayed";
  EXPECT_EQ(row_text(pane.rows(), 24), "  bottom row text");
  EXPECT_EQ(pane.cursor(), "13 10");
  pane.send("x");
  ASSERT_TRUE(eventually([&] { return fs::exists(result_) && fs::file_size(result_) > 0; }));
}

// A long list reaches the screen in bursts; at its end the screen must show
// it as drawn line by line, long lines wrapped, while the program goes on
// without reading a key.
TEST_F(TerminalTmuxTest, EndOfAListShowsItsLastLinesAsDrawnOneByOne) {
  TmuxPane pane(std::string(PATDBF_TMUX_PROBE) + " " + shell_quoted(result_) + " list");
  ASSERT_TRUE(eventually([&] { return fs::exists(result_) && testing_support::read_file(result_) == "listed"; }));
  std::vector<std::string> expected;
  for (int i = 4982; i <= 5000; ++i) expected.push_back("filler " + std::to_string(i));
  // 200 characters take three rows; 80 fill one, and the cursor wraps to a
  // new row of its own before the next line moves it down once more.
  for (const std::string& row : {std::string(80, 'a'), std::string(80, 'a'), std::string(40, 'a'),
                                 std::string(80, 'b'), std::string(), std::string("end")}) {
    expected.push_back(row);
  }
  std::vector<std::string> rows;
  EXPECT_TRUE(eventually([&] {
    rows = pane.rows();
    return row_text(rows, 24) == "end";
  })) << "the end of the list never reached the screen";
  for (std::size_t r = 0; r < 25; ++r) EXPECT_EQ(row_text(rows, r), expected[r]) << "row " << r;
  testing_support::write_file(result_ + ".go", "");
}

}  // namespace
