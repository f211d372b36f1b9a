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
