#include "intake/line_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "tables/error_report.h"
#include "tables/text_rules.h"
#include "testing/scratch_dir.h"

namespace intake {
namespace {

std::vector<std::string> all_lines(LineTable& table) {
  std::vector<std::string> lines;
  for (table.go_first(); !table.at_end(); table.move_on()) lines.emplace_back(table.raw());
  return lines;
}

LineTable& numbered(LineTable& table, int count) {
  std::string bytes;
  for (int i = 1; i <= count; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  table.load_bytes(bytes);
  return table;
}

struct SplitCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(LineTableLoad, SplitsOnlyAtCrLf) {
  const std::vector<SplitCase> cases = {
      {"last line without line end", "a\r\nb\r\nc", {"a", "b", "c"}},
      {"lone LF and empty line", "a\r\nb\nc\r\n\r\nd", {"a", "b\nc", "", "d"}},
      {"lone CR stays", "a\rb\r\n", {"a\rb"}},
      {"CR CR LF keeps one CR", "x\r\r\ny", {"x\r", "y"}},
      {"final CR LF gives no extra line", "a\r\n", {"a"}},
      {"only CR LF is one empty line", "\r\n", {""}},
      {"empty file", "", {}},
      {"final 0x1A after text", "x\x1A", {"x"}},
      {"final 0x1A after CR LF", "a\r\n\x1A", {"a"}},
      {"only 0x1A", "\x1A", {}},
      {"0x1A inside is ordinary", "\x1A" "b\r\nc\x1A\x1A", {"\x1A" "b", "c\x1A"}},
  };
  LineTable table(kMainLineWidth);
  for (const auto& c : cases) {
    table.load_bytes(c.bytes);
    EXPECT_EQ(all_lines(table), c.lines) << c.name;
    EXPECT_EQ(table.line_count(), c.lines.size()) << c.name;
  }
}

// Long pages are split many bytes at a time; the line ends fall at every
// place within those steps, with lone CRs and LFs and CR CR LF among them.
TEST(LineTableLoad, SplitsLongPagesLikeShortOnes) {
  std::string bytes;
  std::vector<std::string> expected;
  for (int length = 0; length < 70; ++length) {
    std::string line(static_cast<std::size_t>(length), 'x');
    if (length % 7 == 3) line[static_cast<std::size_t>(length / 2)] = '\n';
    if (length % 11 == 5) line.back() = '\r';
    bytes += line + "\r\n";
    expected.push_back(line);
  }
  bytes += "last\n";
  expected.push_back("last\n");
  LineTable table(kMainLineWidth);
  table.load_bytes(bytes);
  EXPECT_EQ(all_lines(table), expected);
}

TEST(LineTableLoad, CutsLongLinesAtTheWidthAndSkipsTheirRest) {
  LineTable narrow(5);
  narrow.load_bytes("abcde\r\nabcdef\r\nabcdefg\r\nxy");
  EXPECT_EQ(all_lines(narrow), (std::vector<std::string>{"abcde", "abcde", "abcde", "xy"}));

  LineTable main(kMainLineWidth);
  std::string long_line(20000, 'x');
  long_line[kMainLineWidth - 1] = 'e';
  main.load_bytes(long_line + "\r\nnext");
  ASSERT_EQ(main.line_count(), 2u);
  main.go_first();
  EXPECT_EQ(main.raw().size(), kMainLineWidth);
  EXPECT_EQ(main.raw().back(), 'e');
  main.move_on();
  EXPECT_EQ(main.raw(), "next");
}

// Answers every error report with a fixed choice, after an optional action.
class ChoosingConsole : public console::Console {
 public:
  explicit ChoosingConsole(std::string button) : button_(std::move(button)) {}
  std::function<void()> before_answer;  // runs when the box is shown
  std::vector<std::vector<std::string>> shown;  // lines of every box

  void clear() override {}
  void write_at(int, int, std::string_view) override {}
  console::KeyPress read_key() override { return {console::Key::EndOfInput, 0}; }
  int alert(const std::vector<std::string>& lines, const std::vector<std::string>& buttons) override {
    shown.push_back(lines);
    if (before_answer) before_answer();
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i] == button_) return static_cast<int>(i);
    return 0;
  }
  void write_error(std::string_view) override {}
  console::CommandStart run_command(const std::string&) override { return console::CommandStart::Started; }

 protected:
  void show_line(std::string_view) override {}
  void show_field(const console::EditField&, const std::string&, int) override {}

 private:
  std::string button_;
};

TEST(LineTableLoad, ReadsTheFileInBinary) {
  testing_support::ScratchDir dir;
  testing_support::write_file("p1.txt", "a\r\nb\nc\r\n\x1A");
  LineTable table(kMainLineWidth);
  table.load("p1.txt");
  EXPECT_EQ(all_lines(table), (std::vector<std::string>{"a", "b\nc"}));
}

TEST(LineTableLoad, MissingFileReportsOpenErrorAndDefaultLeavesItEmpty) {
  testing_support::ScratchDir dir;
  ChoosingConsole console("Default");
  tables::set_report_console(&console);
  LineTable table(kMainLineWidth);
  table.load_bytes("old line");
  table.load("p9.txt");
  tables::set_report_console(nullptr);
  EXPECT_EQ(table.line_count(), 0u);
  EXPECT_TRUE(table.at_end());
  ASSERT_EQ(console.shown.size(), 1u);
  ASSERT_FALSE(console.shown[0].empty());
  EXPECT_EQ(console.shown[0][0], "Error SDF/1001  Open error: p9.txt");
}

TEST(LineTableLoad, RetryReadsTheFileOnceItIsThere) {
  testing_support::ScratchDir dir;
  ChoosingConsole console("Retry");
  console.before_answer = [] { testing_support::write_file("p2.txt", "found"); };
  tables::set_report_console(&console);
  LineTable table(kMainLineWidth);
  table.load("p2.txt");
  tables::set_report_console(nullptr);
  EXPECT_EQ(console.shown.size(), 1u);
  EXPECT_EQ(all_lines(table), (std::vector<std::string>{"found"}));
}

TEST(LineTableText, PadsToTheWidthAndTrimsBothSides) {
  LineTable table(kCitationLineWidth);
  table.load_bytes(" \t ab  \r  \r\nx\r\r\n");
  table.go_first();
  EXPECT_EQ(table.text().size(), kCitationLineWidth);
  EXPECT_EQ(table.text().substr(0, 12), " \t ab  \r    ");
  EXPECT_EQ(table.trimmed(), "ab  \r");
  table.move_on();
  EXPECT_EQ(table.trimmed(), "x\r");  // the CR of a CR CR LF end stays
  table.move_on();
  EXPECT_TRUE(table.at_end());
  EXPECT_EQ(table.text(), std::string(kCitationLineWidth, ' '));
  EXPECT_EQ(table.trimmed(), "");
  EXPECT_EQ(table.raw(), "");
}

struct MoveCase {
  int lines;
  std::size_t start;  // position before the move; lines + 1 is past the end
  int by;             // > 0 moves on, < 0 moves back
  std::size_t expected;
};

TEST(LineTableMove, StopsAtLineOneAndPastTheLastLine) {
  const std::vector<MoveCase> cases = {
      {10, 3, -5, 1},   {10, 11, -5, 6}, {3, 4, -5, 1},   {5, 6, -5, 1},  {6, 7, -5, 2},
      {10, 8, +5, 11},  {10, 6, +5, 11}, {10, 5, +5, 10}, {10, 11, +1, 11}, {0, 1, -5, 1},
      {0, 1, +5, 1},    {10, 1, -1, 1},  {10, 10, +1, 11},
  };
  LineTable table(kMainLineWidth);
  for (const auto& c : cases) {
    numbered(table, c.lines);
    table.go_first();
    table.move_on(c.start - 1);
    ASSERT_EQ(table.position(), c.start);
    if (c.by > 0) table.move_on(static_cast<std::size_t>(c.by));
    else table.move_back(static_cast<std::size_t>(-c.by));
    EXPECT_EQ(table.position(), c.expected)
        << c.lines << " lines, from " << c.start << " by " << c.by;
    EXPECT_EQ(table.at_end(), c.expected == static_cast<std::size_t>(c.lines) + 1);
  }
}

TEST(LineTableMove, PastTheLastLineReadsBlankAndAtEnd) {
  LineTable table(kMainLineWidth);
  numbered(table, 10);
  table.go_first();
  table.move_on(7);
  table.move_on(5);
  EXPECT_TRUE(table.at_end());
  EXPECT_EQ(table.text(), std::string(kMainLineWidth, ' '));
}

TEST(LineTableFind, AlwaysStartsAtLineOne) {
  LineTable table(kMainLineWidth);
  table.load_bytes("a\r\nb\r\nc");
  EXPECT_TRUE(table.find("c"));
  EXPECT_EQ(table.position(), 3u);
  EXPECT_TRUE(table.find("a"));
  EXPECT_EQ(table.position(), 1u);
  EXPECT_FALSE(table.find("C"));  // case-sensitive
  EXPECT_TRUE(table.at_end());
  EXPECT_FALSE(table.find(""));  // an empty marker is held by no line
  EXPECT_EQ(table.position(), 4u);
  EXPECT_FALSE(table.find("b\r\nc"));
}

// The page's bytes hold more than its lines: what a long line loses at the
// width, the line ends, and a final 0x1A. A marker found only there is held
// by no line, and the search goes on at the next line.
TEST(LineTableFind, MatchesOutsideTheKeptLinesDoNotCount) {
  LineTable table(5);
  table.load_bytes("abcdeXY\r\nab\r\n\r\nXYz\r\nqq\x1a");
  EXPECT_TRUE(table.find("XY"));
  EXPECT_EQ(table.position(), 4u);
  EXPECT_TRUE(table.find("de"));
  EXPECT_EQ(table.position(), 1u);
  EXPECT_FALSE(table.find("eX"));
  EXPECT_FALSE(table.find("b\r"));
  EXPECT_FALSE(table.find("\n"));
  EXPECT_FALSE(table.find("qq\x1a"));
  EXPECT_TRUE(table.find("qq"));
  EXPECT_EQ(table.position(), 5u);
  EXPECT_TRUE(table.find("Y"));
  EXPECT_FALSE(table.find_next());
}

// A walk over the lines that tests each one, forwards, backwards and with
// several markers in turn, sees what the line's own text holds.
TEST(LineTableFind, HoldsAgreesWithTheLineTextOnEveryWalk) {
  LineTable table(8);
  table.load_bytes("<a>1</a>\r\nxx<a>xxxx<a>\r\n\r\n</TD><a>\r\nab</TD>\r\n<a><a>\x1a");
  const std::vector<std::string_view> markers = {"<a>", "</TD>", "a>", "xx<a", "ne 19", "xxx"};
  auto check_line = [&] {
    for (std::string_view marker : markers) {
      EXPECT_EQ(table.holds(marker), text::contains(table.raw(), marker))
          << "line " << table.position() << " marker " << marker;
    }
  };
  for (table.go_first(); !table.at_end(); table.move_on()) check_line();
  for (std::size_t line = table.line_count(); line >= 1; --line) {
    table.go_first();
    table.move_on(line - 1);
    check_line();
  }
  // A long page: the search looks ahead through growing windows.
  std::string page;
  for (int line = 1; line <= 2000; ++line) {
    std::string text = "line " + std::to_string(line) + std::string(20, '.');
    if (line % 397 == 0) text += "<a>";           // within the width
    if (line % 211 == 0) text = "xxxxxx" + text + "</TD>";  // past the width of 8
    page += text + "\r\n";
  }
  table.load_bytes(page);
  for (table.go_first(); !table.at_end(); table.move_on()) check_line();
  for (std::size_t start : {1500u, 20u, 1999u, 3u}) {
    table.go_first();
    table.move_on(start - 1);
    for (int i = 0; i < 300 && !table.at_end(); ++i, table.move_on()) check_line();
  }

  table.load_bytes("z\r\n<a>");  // a new page: nothing of the last one is kept
  table.go_first();
  EXPECT_FALSE(table.holds("<a>"));
  table.move_on();
  EXPECT_TRUE(table.holds("<a>"));
}

// A walk searches ahead through a window of 4096 bytes from its second line
// on; a match that starts right where that window ends is found.
TEST(LineTableFind, HoldsFindsAMatchAtTheEndOfASearchWindow) {
  for (std::size_t shift : {0u, 1u, 2u, 3u, 4u, 5u}) {
    std::string page;
    for (int line = 1; line <= 400; ++line) page += "aaaaaaaaaa\r\n";  // 12 bytes a line
    // The walk's search starts at line 2 (offset 12) and looks at the places
    // up to offset 12 + 4096, which lies in line 343 (offset 4104).
    page.replace(12 + 4096 - 2 + shift, 3, "<b>");
    LineTable table(kMainLineWidth);
    table.load_bytes(page);
    std::vector<std::size_t> holding;
    for (table.go_first(); !table.at_end(); table.move_on()) {
      if (table.holds("<b>")) holding.push_back(table.position());
    }
    EXPECT_EQ(holding, std::vector<std::size_t>{343}) << "shift " << shift;
  }
}

TEST(LineTableFind, FindNextWalksTheLaterLinesHoldingTheSameMarker) {
  LineTable table(kMainLineWidth);
  table.load_bytes("x1\r\ny\r\nx2\r\nx3\r\nz");
  ASSERT_TRUE(table.find("x"));
  std::vector<std::size_t> seen{table.position()};
  while (table.find_next()) seen.push_back(table.position());
  EXPECT_EQ(seen, (std::vector<std::size_t>{1, 3, 4}));
  EXPECT_TRUE(table.at_end());
  EXPECT_FALSE(table.find_next());  // nothing is found from past the last line
  EXPECT_TRUE(table.at_end());

  table.find("y");
  EXPECT_FALSE(table.find_next());
  EXPECT_EQ(table.position(), 6u);
}

TEST(LineTableFind, OnlyAMarkerEndingInABlankSeesThePadding) {
  LineTable table(5);
  table.load_bytes("ab\r\nabcde");
  EXPECT_TRUE(table.find("b "));
  EXPECT_EQ(table.position(), 1u);
  table.move_on();
  EXPECT_FALSE(table.holds("e "));  // a full line has no padding
  EXPECT_TRUE(table.holds("cde"));
}

TEST(LineTableJoin, JoinUpToStopsBeforeTheMarkerLine) {
  LineTable table(kMainLineWidth);
  table.load_bytes("<F>one</FONT>\r\n  two \r\nthree\r\n</FONT>\r\nafter");
  table.go_first();
  std::string value = "one";
  table.join_up_to(value, "</FONT>");  // line 1 is not tested
  EXPECT_EQ(value, "one two three");
  EXPECT_EQ(table.position(), 4u);
}

TEST(LineTableJoin, JoinUpToRunsToTheEndWhenNoLaterLineHoldsTheMarker) {
  LineTable table(kMainLineWidth);
  numbered(table, 7);
  table.go_first();
  table.move_on(3);
  std::string value = "v";
  table.join_up_to(value, "</FONT>");
  EXPECT_EQ(value, "v line 5 line 6 line 7");
  EXPECT_TRUE(table.at_end());

  std::string after = "w";
  table.join_up_to(after, "</FONT>");
  EXPECT_EQ(after, "w");
}

TEST(LineTableJoin, JoinThroughTakesTheMarkerLineLast) {
  LineTable table(kMainLineWidth);
  table.load_bytes("a\r\nb\r\nc</p>\r\nd");
  table.go_first();
  std::string value = "a";
  table.join_through(value, "</p>");
  EXPECT_EQ(value, "a b c</p>");
  EXPECT_EQ(table.position(), 3u);

  std::string unchanged = "c</p>";
  table.join_through(unchanged, "</p>");  // the current line is tested first
  EXPECT_EQ(unchanged, "c</p>");
  EXPECT_EQ(table.position(), 3u);
}

TEST(LineTableJoin, JoinThroughRunningOutEndsWithOneBlank) {
  LineTable table(kMainLineWidth);
  numbered(table, 6);
  table.go_first();
  table.move_on(3);
  std::string value = "v";
  table.join_through(value, "</p>");
  EXPECT_EQ(value, "v line 5 line 6 ");
  EXPECT_TRUE(table.at_end());

  std::string at_end = "w";
  table.join_through(at_end, "</p>");
  EXPECT_EQ(at_end, "w");
}

}  // namespace
}  // namespace intake
