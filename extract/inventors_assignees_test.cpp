/*
 * Checks how page text becomes inventor and assignee records, first through the parsers alone and
 * then through inventors_and_assignees() with its tables. The inventor cases pass a raw line
 * through inventor_text() and then read_inventor_entries(), as the page code does; the assignee
 * cases load lines into an intake::LineTable and read groups from its current line. Entries and
 * groups are compared by their defaulted operator==, which takes in every field. The tests on the
 * fixture store a page and read the rows back, to see numbering, counts and what happens when a
 * number is too wide for its field.
 */
#include "extract/inventors_assignees.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "extract/extractor_fixture.h"

namespace extract {

// GoogleTest finds these printers by argument-dependent lookup, so they must stand in extract
// beside the types and not in the unnamed namespace below. Without them a mismatch would be shown
// as raw bytes.
void PrintTo(const PersonEntry& e, std::ostream* os) {
  *os << "{«" << e.name << "», «" << e.city << "», «" << e.state << "», «" << e.country << "»}";
}
void PrintTo(const AssigneeGroup& g, std::ostream* os) {
  PrintTo(g.entry, os);
  *os << (g.stored ? " stored" : " not stored");
}

namespace {

using Entries = std::vector<PersonEntry>;

TEST(InventorText, RunsFromTheSecondCharacterThroughTheStartOfTheFirstCellEnd) {
  struct Case {
    const char* line;
    const char* expected;
  };
  // Positions count from 1, and the cut takes the tag's position minus one characters, from the
  // second on. In «x</TD>» the tag is at 2, so one character is taken, the «<» itself; a tag at 1
  // gives a length of 0.
  const std::vector<Case> cases = {
      {" <B>A</B> (X, NY)</TD></TR>", "<B>A</B> (X, NY)<"},
      {"<B>A</B> (X, NY)</TD>", "B>A</B> (X, NY)<"},  // the first character is always cut
      {" <B>A</B> (X, NY)", ""},                      // no cell end
      {"</TD> <B>A</B> (X, NY)</TD>", ""},            // the first cell end starts the line
      {"x</TD>", "<"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(inventor_text(c.line), c.expected) << "line «" << c.line << "»";
}

// The line is the raw one, before inventor_text() cuts it, so a case needs a leading character to
// lose and a «</TD>», unless it tests their absence.
struct InventorCase {
  const char* what;
  const char* line;  // the line after "Inventors:"
  Entries expected;
};

TEST(InventorEntries, SplitsTheInventorLine) {
  // An entry starts after the first «<B>», and the text after its «)» is kept only if «<B>,»
  // occurs further on. In the first case that rest starts with «<B>, Roe», and without_separator()
  // drops the comma from the name. In the last case «<B>; B» is no continuation, so reading ends
  // after A. «Tokyo» has no comma: position 0 plus 2 starts the state at the second character,
  // which gives «ok».
  const std::vector<InventorCase> cases = {
      {"a U.S. and a foreign inventor",
       " <B>Doe; Jane</B> (Springfield, IL)<B>, Roe; Rick</B> (Seoul, <B>KR</B>) </TD>",
       {{"Doe; Jane", "Springfield", "IL", "US"}, {"Roe; Rick", "Seoul", "", "KR"}}},
      {"without the leading blank the first <B> is lost to the cut",
       "<B>Doe; Jane</B> (Springfield, IL)<B>, Roe; Rick</B> (Seoul, <B>KR</B>) </TD>",
       {{"Roe; Rick", "Seoul", "", "KR"}}},
      {"no cell end", " <B>Doe; Jane</B> (Springfield, IL)", {}},
      {"a parenthesis inside the bold name", " <B>Doe; John (Jr.)</B> (Austin, TX)</TD>",
       {{"Doe; John (Jr.)", "Austin", "TX", "US"}}},
      {"Chinese code", " <B>Li; Wei</B> (Beijing, <B>CN</B>)</TD>", {{"Li; Wei", "Beijing", "", "CN"}}},
      {"Chinese code split by the bold end", " <B>Li; Wei</B> (Beijing, <B>C</B>N)</TD>",
       {{"Li; Wei", "Beijing", "", "CN"}}},
      {"italic code inside the bold", " <B>Dupont; Luc</B> (Paris, <B><I>FR</I></B>)</TD>",
       {{"Dupont; Luc", "Paris", "", "FR"}}},
      {"three entries, cities fixed up after the left trim",
       " <B>A; B</B> (75008 Paris, <B>FR</B>)<B>, C; D</B> ( 1050 Brussels, <B>BE</B>)"
       "<B>, E; F</B> (Den Haag, <B>NL</B>)</TD>",
       {{"A; B", "Paris", "", "FR"}, {"C; D", "Brussels", "", "BE"}, {"E; F", "The Hague", "", "NL"}}},
      {"markup around the city", " <B>Rossi; Ada</B> (<I>Rome</I>, <B>IT</B>)</TD>",
       {{"Rossi; Ada", "Rome", "", "IT"}}},
      {"a place without a comma: no city, the state after the first character",
       " <B>Kim; Lee</B> (Tokyo)</TD>", {{"Kim; Lee", "", "ok", "US"}}},
      {"no bold at all: the entry starts at the third character, no name", " Doe (Ames, IA)</TD>",
       {{"", "Ames", "IA", "US"}}},
      {"a leading semicolon, then a leading comma", " <B>;, Smith; Al</B> (Ames, IA)</TD>",
       {{"Smith; Al", "Ames", "IA", "US"}}},
      {"a leading comma, then no second look for a semicolon", " <B>, ;Smith</B> (Ames, IA)</TD>",
       {{";Smith", "Ames", "IA", "US"}}},
      {"the last entry needs no continuation after it",
       " <B>A</B> (X, NY)<B>; B</B> (Y, CA)</TD>", {{"A", "X", "NY", "US"}}},
  };
  for (const InventorCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read_inventor_entries(inventor_text(c.line)), c.expected);
  }
}

struct AssigneeCase {
  const char* what;
  PageLines lines;  // from the first name line
  std::vector<AssigneeGroup> expected;
};

// go_first() matters here: read_assignee_groups() starts at the table's current line and does no
// positioning of its own. In a page run, assignees() does that by finding the label.
std::vector<AssigneeGroup> groups_of(const PageLines& lines) {
  intake::LineTable table(intake::kMainLineWidth);
  table.load_bytes(page_bytes(lines));
  table.go_first();
  return read_assignee_groups(table);
}

TEST(AssigneeGroups, ReadNamePlaceAndCountryLines) {
  // The country is cut late: «<B>KR</B>)» becomes «KR)», which is what fix_place_name() receives,
  // and only the stored value is cut to «KR». The city is what follows the last «(» up to the next
  // comma, so « (Big (Old) Town, Sub, » gives «Old) Town». The line after the country line is used
  // up whatever it holds, as the «x» shows.
  const std::vector<AssigneeCase> cases = {
      {"a U.S. assignee",
       {"<B>Acme Corp.</B>", " (Springfield, ", "IL)", "<BR>"},
       {{{"Acme Corp.", "Springfield", "IL", "US"}, true}}},
      {"a foreign code", {"<B>Acme Corp.</B>", " (Springfield, ", "<B>DE</B>)", "<BR>"},
       {{{"Acme Corp.", "Springfield", "", "DE"}, true}}},
      {"a leading blank stays in the state", {"<B>Acme</B>", " (Springfield, ", " IL)", "<BR>"},
       {{{"Acme", "Springfield", " I", "US"}, true}}},
      {"Chinese codes", {"<B>A</B>", " (Beijing, ", "<B>CN</B>)", "<BR>", "<B>B</B>", " (Wuhan, ", "<B>C</B>N)", "<BR>"},
       {{{"A", "Beijing", "", "CN"}, true}, {{"B", "Wuhan", "", "CN"}, true}}},
      {"an italic code", {"<B>A</B>", " (London, ", "<B><I>GB</I></B>)", "<BR>"},
       {{{"A", "London", "", "GB"}, true}}},
      {"the name trimmed and unbolded", {"  <B>Acme</B> Inc.  ", " (Ames, ", "IA)", "<BR>"},
       {{{"Acme Inc.", "Ames", "IA", "US"}, true}}},
      {"the place after the last parenthesis, before the first comma",
       {"<B>A</B>", " (Big (Old) Town, Sub, ", "TX)", "x"}, {{{"A", "Old) Town", "TX", "US"}, true}}},
      {"the city as read: leading blanks stay and block the postal-code rule",
       {"<B>A</B>", "  75008 Paris, ", "<B>FR</B>)", "<BR>"}, {{{"A", "  75008 Paris", "", "FR"}, true}}},
      {"no inventor-only rules for assignees", {"<B>A</B>", " (1050 Brussels, ", "<B>BE</B>)", "<BR>"},
       {{{"A", "1050 Brussels", "", "BE"}, true}}},
      {"the code with its parenthesis is the country the fix-ups test",
       {"<B>A</B>", " (Suwon-Si, ", "<B>KR</B>)", "<BR>"}, {{{"A", "Suwon-si", "", "KR"}, true}}},
      {"a two-character place is a country, overridden by the country line",
       {"<B>A</B>", " (JP", "<B>FR</B>)", "<BR>"}, {{{"A", "", "", "FR"}, true}}},
  };
  for (const AssigneeCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(groups_of(c.lines), c.expected);
  }
}

TEST(AssigneeGroups, EarlyEndsStoreEmptyValuesNotThoseOfTheGroupBefore) {
  // An early «<BR>» serves as the closing line, so the next group starts on the line after it.
  // «<B>DE</B>)» has 3 + 2 + 4 + 1 = 10 characters, the size read_place_line() tests for, and the
  // code is its characters 4 and 5.
  EXPECT_EQ(groups_of({
                "<B>Acme</B>", " (Springfield, ", "IL)", "<BR>",  // four lines
                "<B>Beta</B>", "<BR>",                             // ends at its place line
                "<B>Gamma</B>", " (Munich, ", "<BR>",              // ends at its country line
                "<B>Delta</B>", " (JP", "<BR>",                    // two-character place: a country
                "<B>Eps</B>", " (<B>DE</B>)", "<BR>",              // ten-character bold place: a country
                "<B>Zeta</B>", " (Austin, ", "TX)", "<BR>",
            }),
            (std::vector<AssigneeGroup>{
                {{"Acme", "Springfield", "IL", "US"}, true},
                {{"Beta", "", "", ""}, true},
                {{"Gamma", "Munich", "", ""}, true},
                {{"Delta", "", "", "JP"}, true},
                {{"Eps", "", "", "DE"}, true},
                {{"Zeta", "Austin", "TX", "US"}, true},
            }));
}

TEST(AssigneeGroups, FillerNamesAreReadButNotStored) {
  // The name is tested for «</TR>» and «N/A» after its bold tags are removed, and only once the
  // group has been read to its end. That keeps the position right, so that Bar is met as a name
  // line.
  EXPECT_EQ(groups_of({"<B>N/A</B>", " (X, ", "NY)", "<BR>", "<B>Foo</B></TR>", "<BR>", "<B>Bar</B>", " (Z, ", "TX)",
                       "<BR>"}),
            (std::vector<AssigneeGroup>{
                {{"N/A", "X", "NY", "US"}, false},
                {{"Foo</TR>", "", "", ""}, false},
                {{"Bar", "Z", "TX", "US"}, true},
            }));
}

TEST(AssigneeGroups, EndAtABlankNameLineOrAtTheEnd) {
  struct Case {
    const char* what;
    PageLines lines;
    std::size_t groups;
    std::size_t end_position;  // line the reading stops on
  };
  const std::vector<Case> cases = {
      {"empty first name line", {"", "<B>Acme</B>", " (X, ", "NY)", "<BR>"}, 0, 1},
      {"a tab is blank", {"\t", "<B>Acme</B>"}, 0, 1},
      {"a leading blank before text is not blank", {" <B>Acme</B>", " (X, ", "NY)", "<BR>", "   "}, 1, 5},
      {"blank after the first group", {"<B>A</B>", " (X, ", "NY)", "<BR>", "", "<B>B</B>"}, 1, 5},
      {"no lines at all", {}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    intake::LineTable table(intake::kMainLineWidth);
    table.load_bytes(page_bytes(c.lines));
    table.go_first();
    EXPECT_EQ(read_assignee_groups(table).size(), c.groups);
    EXPECT_EQ(table.position(), c.end_position);
  }
}

TEST(AssigneeGroups, LinesPastTheEndReadEmpty) {
  // With no «<BR>» to end the group, the missing place and country lines are both read as empty.
  // An empty country line holds no «<B>», so it takes the U.S. branch: no state, but the country
  // «US».
  EXPECT_EQ(groups_of({"<B>Acme</B>"}), (std::vector<AssigneeGroup>{{{"Acme", "", "", "US"}, true}}));
  EXPECT_EQ(groups_of({"<B>Acme</B>", " (Springfield, "}),
            (std::vector<AssigneeGroup>{{{"Acme", "Springfield", "", "US"}, true}}));
}

// --- stored records --------------------------------------------------------

using InventorsAndAssignees = ExtractorTest;

TEST_F(InventorsAndAssignees, StoresEntriesAndCountsInThePagesOwnRecord) {
  // n10 stands first and begins with n1, so a search that accepted a partial match would put the
  // counts in the wrong record.
  patent_records({"n10", "n1", "n2"});
  // Three lines on from «Assignee:» is the «N/A» name line. The group named «</TD></TR>» uses up
  // the blank line after it as its place line, so here the reading stops because the lines run
  // out.
  inventors_and_assignees(page({
      "<TR><TD>Inventors:</TD>",
      " <B>Doe; Jane</B> (Springfield, IL)<B>, Roe; Rick</B> (Seoul, <B>KR</B>) </TD>",
      "<TR><TD>Assignee:</TD>",
      "<TD>",
      "<BR>",
      "<B>N/A</B>",
      "<BR>",
      "<B>Acme Corp.</B>",
      " (Springfield, ",
      "IL)",
      "<BR>",
      "</TD></TR>",  // the end of the cell: a third group, counted, not stored
      "",
  }));
  EXPECT_EQ(rows(kInventorSlot, {"nr", "invnr", "inv", "city", "state", "country"}),
            (Rows{{"n1", "1", "Doe; Jane", "Springfield", "IL", "US"}, {"n1", "2", "Roe; Rick", "Seoul", "", "KR"}}));
  // The «N/A» group takes number 1 without a record, which is why the first stored assignee has
  // number 2.
  EXPECT_EQ(rows(kAssigneeSlot, {"nr", "assnr", "ass", "city", "state", "country"}),
            (Rows{{"n1", "2", "Acme Corp.", "Springfield", "IL", "US"}}));
  EXPECT_EQ(rows(kPatentSlot, {"nr", "nrinv", "nrass"}),
            (Rows{{"n10", "", ""}, {"n1", "2", "3"}, {"n2", "", ""}}));
}

// A missing label returns before write_page_count(), so the field stays empty, while a label with
// nothing to read still writes 0. On the second page the inventor line has no «</TD>», and the
// third line after «Assignee:» is blank.
TEST_F(InventorsAndAssignees, CountsStayEmptyWithoutLabelsAndZeroWithoutEntries) {
  patent_records({"n1", "n2"});
  inventors_and_assignees(page({"<B>Title</B>", "no labels here"}, "n1"));
  inventors_and_assignees(page({"Inventors:", " <B>Doe</B> (Ames, IA)", "Assignee:", "", "", "   "}, "n2"));
  EXPECT_EQ(rows(kInventorSlot, {"nr"}), Rows{});
  EXPECT_EQ(rows(kAssigneeSlot, {"nr"}), Rows{});
  EXPECT_EQ(rows(kPatentSlot, {"nr", "nrinv", "nrass"}), (Rows{{"n1", "", ""}, {"n2", "0", "0"}}));
}

// «  Tokyo, » has no «(», so everything before the comma is the city; read_place_line() trims only
// the right end.
TEST_F(InventorsAndAssignees, ALeadingBlankAssigneeCityIsStoredAsRead) {
  patent_records({"n1"});
  inventors_and_assignees(page({"Assignee:", "", "", "<B>Acme</B>", "  Tokyo, ", "<B>JP</B>)", "<BR>"}));
  EXPECT_EQ(rows(kAssigneeSlot, {"ass", "city", "country"}), (Rows{{"Acme", "  Tokyo", "JP"}}));
}

TEST_F(InventorsAndAssignees, AThousandthEntryOverflowsTheThreeDigitFields) {
  patent_records({"n1"});
  std::string line = " ";
  // After each «)» the next «<B>,» keeps the loop going; the 1000th entry is followed only by the
  // «<» of the cell end, which stops it.
  for (int i = 0; i < 1000; ++i) line += "<B>,)";  // the shortest entry that continues
  line += "</TD>";
  // The answers are queued before the run because the alerts come up inside it: one while the last
  // inventor is stored, one when the count is written afterwards.
  screen_.choose(1);  // "Default" for invnr 1000
  screen_.choose(1);  // "Default" for nrinv 1000
  inventors_and_assignees(page({"Inventors:", line}));

  Rows numbers = rows(kInventorSlot, {"invnr"});
  ASSERT_EQ(numbers.size(), 1000u);
  // Rows count from 0, so row 998 holds 999, the largest number that fits three digits; 1000 is
  // stored as asterisks.
  EXPECT_EQ(numbers[998], std::vector<std::string>{"999"});
  EXPECT_EQ(numbers[999], std::vector<std::string>{"***"});
  EXPECT_EQ(rows(kPatentSlot, {"nrinv"}), Rows{{"***"}});
  ASSERT_EQ(screen_.alerts().size(), 2u);
  for (const auto& alert : screen_.alerts()) {
    ASSERT_FALSE(alert.lines.empty());
    EXPECT_NE(alert.lines[0].find("Data width error"), std::string::npos) << alert.lines[0];
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Quit", "Default"}));
  }
}

}  // namespace
}  // namespace extract
