/*
 * Checks the links at three levels: the text of a single link, the group rule on rows built in
 * memory, and the finished list2.txt made from a real citing.dbf. The first two need no files; the
 * last runs in a scratch directory with a fake console.
 */
#include "citations/search_links.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "citations/citation_page.h"
#include "citations/citation_tables.h"
#include "console/fake_console.h"
#include "tables/table_engine.h"
#include "testing/scratch_dir.h"

namespace citations {
namespace {

// Spelled out in full instead of built from kServiceAddress, so that a change to the address or
// the path makes these tests fail.
const std::string kLinkStart =
    "http://patft.uspto.gov/netacgi/nph-Parser?Sect1=PTO2&Sect2=HITOFF"
    "&u=%2Fnetahtml%2FPTO%2Fsearch-adv.htm&r=1&p=1&f=G&l=50&d=PTXT&S1=";

TEST(SearchLinkTest, TheTwoForms) {
  EXPECT_EQ(cited_number_link("RE41234        "),
            kLinkStart + "RE41234.UREF.&OS=ref/RE41234&RS=REF/RE41234");
  EXPECT_EQ(citing_number_link("RE42345        "),
            kLinkStart + "RE42345.PN.&OS=pn/RE42345&RS=PN/RE42345");
  // An all-blank number is trimmed to nothing, which leaves just the fixed parts of the link.
  EXPECT_EQ(citing_number_link("               "), kLinkStart + ".PN.&OS=pn/&RS=PN/");
  // Leading blanks stay: only the padding is dropped.
  EXPECT_EQ(cited_number_link(" 5"), kLinkStart + " 5.UREF.&OS=ref/ 5&RS=REF/ 5");
}

// Gives test rows the width that the character fields of citing.dbf have when read.
std::string padded15(std::string s) {
  s.resize(15, ' ');
  return s;
}

LinkRow row(const std::string& patnr, double count, const std::string& citing) {
  return LinkRow{padded15(patnr), count, padded15(citing)};
}

std::string cited(const std::string& n) { return cited_number_link(n); }
std::string citing(const std::string& n) { return citing_number_link(n); }

// One set of rows and the links expected from it, in order. The name also becomes part of the
// test's name, so it must be unique and hold no blanks or punctuation.
struct GroupCase {
  const char* name;
  std::vector<LinkRow> rows;
  std::vector<std::string> links;
};

// GoogleTest calls this to show a parameter, which would otherwise be printed as raw bytes.
void PrintTo(const GroupCase& c, std::ostream* out) { *out << c.name; }

class SearchLinkGroupTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(SearchLinkGroupTest, GivesItsLinks) {
  std::vector<std::string> links;
  for_each_search_link(GetParam().rows,
                       [&links](const std::string& link) { links.push_back(link); });
  EXPECT_EQ(links, GetParam().links);
}

// The two cases with a single hit of the same number differ in the limit: 40 leaves room, so the
// last row is taken into the group and gives a link with no number, while 2 is used up and the
// last row stands alone. In the case of another number, a leading blank or a missing last digit is
// enough to end a group.
INSTANTIATE_TEST_SUITE_P(
    Rows, SearchLinkGroupTest,
    ::testing::Values(
        GroupCase{"NoRows", {}, {}},
        GroupCase{"SingleHitRow", {row("RE41234", 1, "")}, {cited("RE41234")}},
        GroupCase{"ResultsRowsInOrder",
                  {row("RE41234", 3, "5234567"), row("RE41234", 3, "RE42345"),
                   row("RE41234", 3, "D654321")},
                  {citing("5234567"), citing("RE42345"), citing("D654321")}},
        GroupCase{
            "ShortGroupFollowedBySingleHitOfTheSameNumber",
            {row("RE41234", 40, "5234567"), row("RE41234", 40, "5234568"), row("RE41234", 1, "")},
            {citing("5234567"), citing("5234568"), citing("")}},
        GroupCase{
            "FullGroupFollowedBySingleHitOfTheSameNumber",
            {row("RE41234", 2, "5234567"), row("RE41234", 2, "5234568"), row("RE41234", 1, "")},
            {citing("5234567"), citing("5234568"), cited("RE41234")}},
        GroupCase{"GroupEndsAtAnotherNumber",
                  {row("RE41234", 5, "5234567"), row(" RE41234", 1, ""), row("RE4123", 1, "")},
                  {citing("5234567"), cited(" RE41234"), cited("RE4123")}},
        // A count below 1 still moves the walk on, with a citing-number link.
        GroupCase{"CountBelowOne",
                  {row("RE41234", 0, "5234567"), row("RE41234", 0, "5234568"), row("PP12", 1, "")},
                  {citing("5234567"), citing("5234568"), cited("PP12")}}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return std::string(info.param.name); });

class SearchLinkListTest : public ::testing::Test {
 protected:
  // Creating the tables anew leaves citing.dbf open in slot 2 without an index, as
  // write_search_links needs it. The tables are closed before the test reads its results.
  void write_links(const std::vector<CitingRow>& rows) {
    create_citation_tables(engine_);
    append_citing_rows(engine_, rows);
    write_search_links(engine_, console_);
    engine_.close_all();
  }

  testing_support::ScratchDir dir_;
  tables::Engine engine_;
  console::FakeConsole console_;
};

// With no rows there is no link, but the closing "x" is still printed and copied.
TEST_F(SearchLinkListTest, EmptyCitingTableGivesOnlyTheClosingLine) {
  write_links({});
  EXPECT_EQ(testing_support::read_file("list2.txt"), "x\x1a");
  EXPECT_EQ(console_.printed(), std::vector<std::string>{"x"});
}

// The first row has tc 1 and links by its cited number; the next two form a group of two and link
// by their citing numbers. Commas in a number pass into the link unchanged.
TEST_F(SearchLinkListTest, LinksArriveWholeSeparatedByCrCrLf) {
  write_links({{"RE41234", 1, ""}, {"RE41235", 2, "5,234,567"}, {"RE41235", 2, "D654321"}});
  const std::string expected = cited("RE41234") + "\r\r\n" + citing("5,234,567") + "\r\r\n" +
                               citing("D654321") + "\r\r\nx\x1a";
  EXPECT_EQ(testing_support::read_file("list2.txt"), expected);
  // Three links and the closing "x".
  EXPECT_EQ(console_.printed().size(), 4u);
}

}  // namespace
}  // namespace citations
