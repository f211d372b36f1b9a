// The built program on a real terminal: tmux runs it in an 80x25 pane, the
// test reads the pane as a person would see it and types the answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tables/text_rules.h"
#include "testing/scratch_dir.h"
#include "testing/tmux_pane.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::write_file;

const std::string kProgram = std::string(PATDBF_BINARY_DIR) + "/patdbf";

using testing_support::eventually;
using testing_support::have_tmux;
using testing_support::TmuxPane;

using testing_support::shell_quoted;

// Every row but the `written` ones is empty: the screen was cleared before
// the form was written.
void expect_only_rows(const std::vector<std::string>& rows, const std::vector<int>& written) {
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    if (std::find(written.begin(), written.end(), r) != written.end()) continue;
    EXPECT_EQ(text::trim_right(rows[r]), "") << "row " << r;
  }
}

TEST(ProgramOnTerminal, StartupAndCitationScreensAsAPersonSeesThem) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  testing_support::ScratchDir dir;
  write_file("p1.htm", "<HTML>\n<TITLE>United States Patent: 7,123,456</TITLE>\n</HTML>\n");
  // A no-match page that the citation start number 2 passes over, and a
  // single-hit page for the patent.
  write_file("q1.htm", "<HTML>\nNo patents have matched your query\n</HTML>\n");
  write_file("q2.htm", "<TITLE>Single Document</TITLE>\n<META CONTENT=\"1;URL=x&RS=REF/7,123,456\">\n");
  fs::create_directory("empty");
  TmuxPane pane("cd " + shell_quoted(dir.path().string()) + " && TERM=xterm PATH=" + shell_quoted(fs::absolute("empty").string()) +
            " " + shell_quoted(kProgram));

  std::vector<std::string> rows;
  ASSERT_TRUE(eventually([&] {
    rows = pane.rows();
    // The whole screen is waited for: a slow start (a sanitizer build under
    // load) may show the question before its field.
    return rows[15].substr(0, 52) == "  Run downloading of patents by dravo1.exe first?  Y" && pane.cursor() == "51 15";
  })) << "the first question never appeared";
  EXPECT_EQ(rows[15].substr(0, 52), "  Run downloading of patents by dravo1.exe first? " + std::string(" Y"));
  EXPECT_EQ(pane.cursor(), "51 15") << "the answer field starts at column 51";
  expect_only_rows(rows, {15});

  // Esc keeps "Y"; with no downloader anywhere the pages stay.
  pane.send("Escape");
  ASSERT_TRUE(eventually([&] {
    rows = pane.rows();
    return text::contains(rows[16], "Begin with number") && text::contains(rows[17], "inv") &&
           text::contains(rows[22], "Any key >>");
  })) << "the second form never appeared";
  EXPECT_EQ(rows[16].substr(0, 62), "  Begin with number" + std::string(32 + 1 + 9, ' ') + "1");
  EXPECT_EQ(rows[17].substr(0, 55), "  Map addresses of (inv)entors or (ass)ignees?" + std::string(5 + 1, ' ') + "inv");
  EXPECT_EQ(text::trim_right(rows[22]), "  Any key >>");
  EXPECT_TRUE(fs::exists("p1.htm"));

  pane.send("1 Enter a s s");
  ASSERT_TRUE(eventually([&] {
    rows = pane.rows();
    return text::contains(rows[15], "data?  Y") && pane.cursor() == "56 15";
  })) << "the citation questions never appeared";
  EXPECT_EQ(rows[15].substr(0, 57), "  Run kordel3.exe first for downloading citation data? " + std::string(" Y"));
  EXPECT_EQ(pane.cursor(), "56 15") << "the answer field starts at column 56";
  expect_only_rows(rows, {15});

  pane.send("n");
  ASSERT_TRUE(eventually([&] {
    rows = pane.rows();
    return rows[15].substr(0, 31) == "  Begin with number           1" && text::contains(rows[22], "Any key >>") &&
           pane.cursor() == "21 15";
  })) << "the citation start number never appeared";
  EXPECT_EQ(rows[15].substr(0, 31), "  Begin with number " + std::string(" ") + "         1");
  EXPECT_EQ(pane.cursor(), "21 15") << "the number field starts at column 21";
  EXPECT_EQ(text::trim_right(rows[22]), "  Any key >>");
  expect_only_rows(rows, {15, 22});

  pane.send("2 Enter");
  ASSERT_TRUE(eventually([&] { return pane.ended(); })) << "the program did not end";

  EXPECT_TRUE(fs::exists("p1.txt"));
  EXPECT_TRUE(fs::exists("cit_ass.txt"));
  EXPECT_FALSE(fs::exists("q1.txt")) << "the citation phase began below its start number";
  EXPECT_TRUE(fs::exists("q2.txt"));
  const std::string links = read_file("list2.txt");
  EXPECT_NE(links.find("&RS=REF/7"), std::string::npos) << links;
  const std::string snapshot = read_file("vsave.mem");
  ASSERT_EQ(snapshot.size(), 151u);
  EXPECT_EQ(snapshot.substr(32, 3), "ass");
  EXPECT_EQ(snapshot.substr(108, 1), "Y");
}

}  // namespace

namespace {

// After the program the shell writes its exit status and waits, so that the
// screen stays as the shell left it (a pane whose command has ended gets a
// line of its own at the bottom, which can scroll the screen).
const std::string kThenTheShell = "; echo \"exit=$?\"; sleep 60";

bool shows(const TmuxPane& pane, const std::string& text) {
  for (const std::string& row : pane.rows())
    if (text::contains(row, text)) return true;
  return false;
}

// The rows of the pane from the first one that begins with `text`.
std::vector<std::string> rows_from(const std::vector<std::string>& rows, const std::string& text) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].rfind(text, 0) == 0) return std::vector<std::string>(rows.begin() + static_cast<long>(r), rows.end());
  }
  return {};
}

// "Quit" in a shell: the report, then the summary with the line about the
// missing downloader, which the next screen had wiped, then what the shell
// writes next, each on rows of its own; nothing is written over the report.
TEST(ProgramOnTerminal, QuitReportStaysAboveTheShellsNextLine) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  testing_support::ScratchDir dir;
  fs::create_directory("empty");
  TmuxPane pane("cd " + shell_quoted(dir.path().string()) + " && TERM=xterm PATH=" +
                shell_quoted(fs::absolute("empty").string()) + " " + shell_quoted(kProgram) + kThenTheShell);
  ASSERT_TRUE(eventually([&] { return text::contains(pane.rows()[15], "first?  Y"); }));
  pane.send("y");
  ASSERT_TRUE(eventually([&] { return text::contains(pane.rows()[22], "Any key >>"); }));
  EXPECT_FALSE(shows(pane, "dravo1.exe was not found"));
  pane.send("1 Enter i n v");
  ASSERT_TRUE(eventually([&] { return shows(pane, "Default"); })) << "the error box never appeared";
  pane.send("q");
  ASSERT_TRUE(eventually([&] { return shows(pane, "exit="); })) << "the program did not end";

  const std::vector<std::string> rows = rows_from(pane.rows(), "Error DBFNTX/1003");
  ASSERT_GE(rows.size(), 6u) << "the report is not on the screen";
  EXPECT_EQ(text::trim_right(rows[0]), "Error DBFNTX/1003  Open error: nr.ntx (DOS Error 2)");
  EXPECT_EQ(rows[1].rfind("Called from OPEN_INDEX(", 0), 0u) << rows[1];
  EXPECT_EQ(rows[2].rfind("Called from MAIN(", 0), 0u) << rows[2];
  EXPECT_EQ(text::trim_right(rows[3]), "Summary of the run");
  std::size_t exit_row = 4;
  while (exit_row < rows.size() && rows[exit_row].rfind("Tables and lists are in ", 0) != 0) ++exit_row;
  ASSERT_LT(exit_row + 1, rows.size()) << "the summary has no end";
  EXPECT_EQ(text::trim_right(rows[exit_row - 1]),
            "  The downloader dravo1.exe was not found; the pages present are used.");
  EXPECT_EQ(text::trim_right(rows[exit_row + 1]), "exit=1");
}

// 80x24, the size most terminal programs open with: the forms fit, and the
// error box stands in the middle of the 24 rows.
TEST(ProgramOnTerminal, AScreenOf80By24Works) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  testing_support::ScratchDir dir;
  TmuxPane pane("cd " + shell_quoted(dir.path().string()) + " && TERM=xterm " + shell_quoted(kProgram), 80, 24);
  ASSERT_TRUE(eventually([&] { return text::contains(pane.rows()[15], "first?  Y"); }));
  pane.send("n");
  std::vector<std::string> rows;
  ASSERT_TRUE(eventually([&] {
    rows = pane.rows();
    return text::contains(rows[22], "Any key >>") && text::contains(rows[17], "inv");
  })) << "the second form does not fit";
  pane.send("1 Enter i n v");
  std::size_t message_row = 0;
  ASSERT_TRUE(eventually([&] {
    rows = pane.rows();
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (text::contains(rows[r], "Error DBFNTX/1003")) message_row = r;
    return message_row != 0 && text::contains(rows[message_row + 3], "Default");
  })) << "the error box never appeared";
  // The box is six rows high: its message on the second of them.
  EXPECT_EQ(message_row, (24u - 6u) / 2u + 1u);
  pane.send("d");
  ASSERT_TRUE(eventually([&] { return text::contains(pane.rows()[15], "data?  Y"); }));
  pane.send("n");
  ASSERT_TRUE(eventually([&] { return text::contains(pane.rows()[22], "Any key >>"); }));
  pane.send("Enter");
  ASSERT_TRUE(eventually([&] { return pane.ended(); })) << "the program did not end";
  EXPECT_TRUE(fs::exists("cited.txt"));
}

// A terminal narrower than 80 columns or lower than the forms: one line, exit
// status 2, and the directory as it was.
TEST(ProgramOnTerminal, ATerminalTooSmallIsRefused) {
  if (!have_tmux()) GTEST_SKIP() << "tmux is not installed";
  struct Size {
    int columns;
    int rows;
    const char* says;
  };
  for (const Size size : {Size{79, 25, "this one has 79 columns and 25 rows."},
                          Size{80, 22, "this one has 80 columns and 22 rows."}}) {
    testing_support::ScratchDir dir;
    write_file("p1.htm", "<HTML>\n</HTML>\n");
    TmuxPane pane("cd " + shell_quoted(dir.path().string()) + " && TERM=xterm " + shell_quoted(kProgram) + kThenTheShell,
                  size.columns, size.rows);
    ASSERT_TRUE(eventually([&] { return shows(pane, "exit="); })) << size.says;
    const std::vector<std::string> rows = rows_from(pane.rows(), "patdbf needs a terminal");
    ASSERT_GE(rows.size(), 3u) << size.says;
    // The line wraps at the pane's edge, where a blank may fall: compared
    // without blanks.
    auto without_blanks = [](std::string s) {
      s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
      return s;
    };
    EXPECT_EQ(without_blanks(rows[0] + rows[1]),
              without_blanks(std::string("patdbf needs a terminal of at least 80 columns and 23 rows; ") + size.says));
    EXPECT_EQ(text::trim_right(rows[2]), "exit=2");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(".")) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"p1.htm"}) << size.says;
  }
}

}  // namespace
