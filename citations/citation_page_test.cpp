/*
 * Checks the reading of citation pages at two levels: whole pages go through a line table into
 * read_citation_page, and single lines go straight to the functions that pick out numbers and
 * counts. Small builders make pages from lists of lines and hits, and others make the expected
 * rows, so a case states just its input and its outcome. Whole-page cases run as one parameterised
 * test; line cases run in loops that name the failing line. The last part also compares
 * citing_number with a narrower reading kept here, to show where the two agree and where they
 * part.
 */
#include "citations/citation_page.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "intake/line_table.h"
#include "tables/text_rules.h"

namespace citations {

// GoogleTest finds this printer through the namespace of CitingRow, so it must stand in citations
// itself and not in the unnamed namespace below. The quotes make an empty number visible in a
// failure message.
void PrintTo(const CitingRow& row, std::ostream* out) {
  *out << "{\"" << row.patnr << "\", " << row.count << ", \"" << row.citing << "\"}";
}

namespace {

using Lines = std::vector<std::string>;

// The same width as the page loop's line table, so lines are cut and padded here as they are
// there.
constexpr std::size_t kWidth = 999;

// Ends each line with CR LF, the last one included. An empty list gives no bytes at all, which is
// how the tests make a page without lines.
void load(intake::LineTable& table, const Lines& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  table.load_bytes(bytes);
}

// Gives a line the trailing blanks of a full-width line, so the parsers are tested with them too.
// A line longer than 999 characters would be cut, losing its end.
std::string padded(std::string line) {
  line.resize(kWidth, ' ');
  return line;
}

// The three lines of one hit on a results page: its "top>" line, the hit line
// with the citing number as link text, and a title line that holds "top>" too.
Lines hit(const std::string& number) {
  // The title line is a link as well. A walk that stopped on the wrong "top>" line would give "A
  // widget" as a citing number and fail the comparison.
  return {"<TR><TD valign=top>1</TD>",
          "<TD><A  HREF=/s?S1=" + text::remove_all(number, ",") + ".PN.>" + number + "</A></TD>",
          "<TD valign=top><A HREF=/s?x>A widget</A></TD>"};
}

// The fixed lines hold neither "top>" nor a marker of another page kind. The first "top>" is
// therefore that of the first hit, and the kind depends on results_line and the hits alone.
Lines results_page(const std::string& results_line, const std::vector<std::string>& numbers) {
  Lines page = {"<HTML><HEAD><TITLE>Search Results</TITLE></HEAD><BODY>", results_line, "<TABLE>"};
  for (const std::string& number : numbers) {
    for (std::string& line : hit(number)) page.push_back(std::move(line));
  }
  page.push_back("</TABLE></BODY></HTML>");
  return page;
}

// Gives distinct numbers in page order: n = 20 runs from "5,101,000" to "5,120,000". Being
// distinct, they show up a hit that is skipped, repeated or out of order.
std::vector<std::string> numbered(int n) {
  std::vector<std::string> numbers;
  for (int i = 1; i <= n; ++i) numbers.push_back("5," + std::to_string(100 + i) + ",000");
  return numbers;
}

// Turns the numbers as a page shows them into those expected in the rows: "5,101,000" becomes
// "5101000".
std::vector<std::string> without_commas(const std::vector<std::string>& numbers) {
  std::vector<std::string> plain;
  for (const std::string& number : numbers) plain.push_back(text::remove_all(number, ","));
  return plain;
}

// Each row repeats the cited number and the count stated on the page, even when fewer hits were
// found: 20 hits under a stated 40 give 20 rows that each say 40.
std::vector<CitingRow> rows_of(const std::string& cited, double count,
                               const std::vector<std::string>& citing) {
  std::vector<CitingRow> rows;
  for (const std::string& c : citing) rows.push_back(CitingRow{cited, count, c});
  return rows;
}

// Gives the cited number RE41234, ended by the "<" of "</B>", and the count 3, read after "</B>:".
const std::string kResults3 = "<I>Results of Search in db for:</I> <B>REF/RE41234</B>: 3 patents.";

// One page with the rows it must give. The name becomes part of the test's name, so it must be
// unique and hold only letters and digits.
struct PageCase {
  const char* name;
  Lines lines;
  std::vector<CitingRow> rows;
};

// Without this, GoogleTest would print the whole parameter for a failed case; the name is enough
// to find it.
void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }

class CitationPageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(CitationPageTest, GivesItsRows) {
  intake::LineTable lines(kWidth);
  load(lines, GetParam().lines);
  // Compares whole vectors, so order, number of rows and all three fields must match.
  EXPECT_EQ(read_citation_page(lines), GetParam().rows);
}

// The two cases with "top>" in odd places fix how the walk steps. In HitLineHoldingTopIsPassedOver
// it takes 1,111, passes the title line, stops at the "2" line and takes 2,222; after that just
// one "top>" line is left, so 3,333 is not reached although the count is 3. In
// LastLineHoldingTopGivesEmptyCitingNumber the second hit's "top>" line ends the page, so the step
// past it reads a blank line and adds a row without a citing number.
INSTANTIATE_TEST_SUITE_P(
    Pages, CitationPageTest,
    ::testing::Values(
        PageCase{"EmptyPage", {}, {}},
        PageCase{"NoMatchComesBeforeSingleHit",
                 {"<TITLE>Single Document</TITLE>", "<META URL=/s?RS=REF/RE41234\">",
                  "No patents have matched your query"},
                 {}},
        PageCase{"NoMatchBeforeResults",
                 results_page("No patents have matched " + kResults3, {"5,234,567"}),
                 {}},
        PageCase{"SingleHitTakesTextAfterLastRef",
                 {"<HTML><HEAD><TITLE>Single Document</TITLE>",
                  "<META URL=/s?OS=REF/X&RS=REF/RE41234\"><x \"y\">"},
                 {{"RE41234", 1, ""}}},
        PageCase{"SingleHitCitedNumberLosesItsCommas",
                 {"<TITLE>Single Document</TITLE>", "<META URL=/s?OS=ref/6,103,599&RS=REF/6,103,599\">"},
                 {{"6103599", 1, ""}}},
        // A title search has no cited patent: the row stays, without a number.
        PageCase{"SingleHitOfATitleSearchHasNoCitedNumber",
                 {"<HTML>", "<HEAD>", "<TITLE>Single Document</TITLE>",
                  "<META HTTP-EQUIV=\"REFRESH\" CONTENT=\"1;URL=/s?S1=(tennis.TI.)&OS=TTL/tennis&RS=(TTL/tennis)\">",
                  "</HEAD>", "</HTML>"},
                 {{"", 1, ""}}},
        PageCase{"SingleHitWithoutQuoteGivesEmptyNumber",
                 {"<TITLE>Single Document</TITLE>", "<META URL=/s?RS=REF/RE41234>"},
                 {{"", 1, ""}}},
        PageCase{"SingleHitMarkerOnLastLine",
                 {"<HTML>", "<TITLE>Single Document</TITLE>"},
                 {{"", 1, ""}}},
        PageCase{"ResultsGiveOneRowPerHit",
                 results_page(kResults3, {"5,234,567", "RE42,345", "D654,321"}),
                 rows_of("RE41234", 3, {"5234567", "RE42345", "D654321"})},
        PageCase{"ResultsStopAtTheEndOfThePage",
                 results_page("Results of Search <B>REF/RE41234</B>: 40 patents.", numbered(20)),
                 rows_of("RE41234", 40, without_commas(numbered(20)))},
        PageCase{"ResultsStopAtTheCount",
                 results_page("Results of Search <B>REF/RE41234</B>: 2 patents.",
                              {"5,234,567", "5,234,568", "5,234,569"}),
                 rows_of("RE41234", 2, {"5234567", "5234568"})},
        // Without its separator the count would read 1 and keep one row.
        PageCase{"CountWithThousandsSeparator",
                 results_page("Results of Search <B>REF/RE41234</B>: 1,234 patents.",
                              {"5,234,567", "5,234,568", "5,234,569"}),
                 rows_of("RE41234", 1234, {"5234567", "5234568", "5234569"})},
        // So does a class search; its hits are still the patents found.
        PageCase{"ResultsOfAClassSearchHaveNoCitedNumber",
                 results_page("<B>Results of Search in US Patent Collection db for:<BR> <span id=\"srchtext\">"
                              "(CCL/166/308.1 AND APD/19000101-&gt;20121005)</span></B>: 2 patents.",
                              {"8,281,853", "8,276,662"}),
                 rows_of("", 2, {"8281853", "8276662"})},
        PageCase{"NoResultsLineGivesNoRow",
                 results_page("<B>REF/RE41234</B>: 3 patents.", {"5,234,567"}),
                 {}},
        PageCase{"ResultsLineWithoutPatentGivesNoRow",
                 results_page("Results of Search <B>REF/RE41234</B>: 3 hits.", {"5,234,567"}),
                 {}},
        // The hit line is never tested for "top>": the walk goes on from the
        // line after it and passes over exactly one further "top>" line.
        PageCase{"HitLineHoldingTopIsPassedOver",
                 {kResults3, "<TD valign=top>1</TD>", "<TD valign=top><A HREF=x>1,111</A>",
                  "<TD valign=top>title</TD>", "<TD valign=top>2</TD>", "<A HREF=x>2,222</A>",
                  "<TD valign=top>3</TD>", "<A HREF=x>3,333</A>"},
                 rows_of("RE41234", 3, {"1111", "2222"})},
        PageCase{"LastLineHoldingTopGivesEmptyCitingNumber",
                 {kResults3, "<TD valign=top>1</TD>", "<A HREF=x>1,111</A>",
                  "<TD valign=top>t</TD>", "<TD valign=top>2</TD>"},
                 rows_of("RE41234", 3, {"1111", ""})}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

// The order of the tests in page_kind shows here: the second page holds both markers and must
// count as NoMatch. Results is what remains when no marker is found, so even "anything else" gets
// that kind, and a page without lines has to be caught first.
TEST(CitationPageKindTest, TellsTheKindsApart) {
  intake::LineTable lines(kWidth);
  load(lines, {});
  EXPECT_EQ(page_kind(lines), PageKind::Empty);
  load(lines, {"<TITLE>Single Document</TITLE>", "No patents have matched"});
  EXPECT_EQ(page_kind(lines), PageKind::NoMatch);
  load(lines, {"x", "<TITLE>Single Document</TITLE>"});
  EXPECT_EQ(page_kind(lines), PageKind::SingleHit);
  load(lines, {"anything else"});
  EXPECT_EQ(page_kind(lines), PageKind::Results);
}

struct ResultsLineCase {
  std::string line;
  std::string cited;
  double count;
};

// Both functions read the same line independently: a missing cited number leaves the count intact,
// and a missing count leaves the number. In "1234 7 patents REF/PP12<" the absent "</B>:" counts
// as position 0 with length 5, so reading starts at the blank before 7 and gives 7. In the last
// case no "<" follows the number, so it comes out empty.
TEST(ResultsLineTest, CitedNumberAndCount) {
  const std::vector<ResultsLineCase> cases = {
      {"Results of Search <B>REF/RE41234</B>: 40 patents.", "RE41234", 40},
      {"Results of Search <B>REF/RE41234</B>: 1,234 patents.", "RE41234", 1234},
      {"Results of Search <B>REF/RE41234</B>: 12,345,678 patents.", "RE41234", 12345678},
      {"Results of Search <B>REF/RE41234</B>: 3 hits", "RE41234", 0},
      // Searched with commas, the number is stated with them.
      {"<B>Results of Search in US Patent Collection db for:<BR> <span id=\"srchtext\">REF/6,103,599</span></B>: "
       "135 patents.",
       "6103599", 135},
      // "patent" before "</B>:" leaves nothing to read.
      {"patent Results <B>REF/D45</B>: 5 patents", "D45", 0},
      // Without "</B>:" the count starts at the fifth character.
      {"1234 7 patents REF/PP12<", "PP12", 7},
      // Without "REF/" there is no cited number.
      {"abcRE9<x: 2 patents", "", 0},
      {"<B>Results of Search in US Patent Collection db for:<BR> (TTL/tennis)</B>: 12 patents.", "", 12},
      {"Results <B>REF/RE41234 no markup after it", "", 0},
  };
  for (const ResultsLineCase& c : cases) {
    EXPECT_EQ(results_cited_number(padded(c.line)), c.cited) << c.line;
    EXPECT_EQ(results_count(padded(c.line)), c.count) << c.line;
  }
}

// The citing number as the ten-character window before the last "</A>" gives
// it; the whole-link reading must agree with it wherever the link text has at
// most nine characters.
std::string window_citing_number(std::string_view line) {
  // The window starts ten characters before "</A>" and runs on to the line's end. For "5,234,567"
  // it begins with the ">" that opens the link text, so the number is whole. For "10,123,456" it
  // begins with the text itself; the first ">" is then the one in "</A>", and nothing is left
  // before the next "<".
  const long end_at = static_cast<long>(text::find_last(line, "</A>"));
  std::string_view window = text::from(line, end_at - 10);
  return text::remove_all(text::before_first(text::after_first(window, ">"), "<"), ",");
}

// The link texts run from one to nine characters. Each is set in three kinds of line: inside a
// table cell, as a bare link, and after another link, where the last one must be taken.
TEST(CitingNumberTest, AgreesWithTheWindowForLinkTextsUpToNineCharacters) {
  const std::vector<std::string> link_texts = {"5",         "D45",       "PP12",     "H1,234",
                                               "RE44,222",  "5,234,567", "D654,321", "RE41,234",
                                               "9,123,456", "PP12,345",  "T9,999,99"};
  for (const std::string& link_text : link_texts) {
    // Guards the list above: a text of ten characters would break the agreement by the window's
    // limit, not through a fault in citing_number.
    ASSERT_LE(link_text.size(), 9u);
    for (const std::string& line :
         {"<TD valign=top><A  HREF=/netacgi/nph-Parser?Sect1=PTO1&s1=X.PN.>" + link_text +
              "</A></TD>",
          "<A  HREF=/x>" + link_text + "</A>",
          "<A HREF=/x>1</A> <A HREF=/y>" + link_text + "</A>"}) {
      EXPECT_EQ(citing_number(padded(line)), window_citing_number(padded(line))) << line;
      // Checks against the text itself too, since two readings that agree could both be wrong.
      EXPECT_EQ(citing_number(padded(line)), text::remove_all(link_text, ",")) << line;
    }
  }
}

// Covers what the window cannot: long link texts, and lines where a marker is missing or stands
// first. With "</A>" at position 1 the text before it has length 0, so the number is empty.
TEST(CitingNumberTest, TakesTheWholeLinkText) {
  struct Case {
    std::string line;
    std::string citing;
  };
  const std::vector<Case> cases = {
      // Ten characters and more: the window lost these.
      {"<TD><A  HREF=/x>10,123,456</A></TD>", "10123456"},
      {"<TD><A  HREF=/x>RE12,345,678</A></TD>", "RE12345678"},
      {"<A HREF=/x>1,111</A> and <A HREF=/y>2,222</A></TD>", "2222"},
      // No ">" before the "</A>": the text from the line's start.
      {"12,345</A></TD>", "12345"},
      {"</A> at the start", ""},
      // No "</A>" at all, as on the blank line past the last one.
      {"<A HREF=/x>5,234,567</TD>", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(citing_number(padded(c.line)), c.citing) << c.line;
  // Shows that the window does lose a ten-character text, so the first case above really tells the
  // two readings apart.
  EXPECT_EQ(window_citing_number(padded("<TD><A  HREF=/x>10,123,456</A></TD>")), "");
}

}  // namespace
}  // namespace citations
