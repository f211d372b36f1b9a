/*
 * Checks how classification lists are found, cleaned, split and stored. The plain tests call
 * split_class_list and cell_after_label on single lines, where blanks and empty entries can be
 * compared exactly; the fixture tests run classifications on whole pages and compare the rows of
 * the three tables. Between them they cover the three places a list can stand: the line after the
 * label, the label line's next cell, and the line after a lone opening tag.
 */
#include "extract/classifications.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "extract/extractor_fixture.h"

namespace extract {
namespace {

// These names are bound by position, so reordering kClassLists would silently run the cases with
// the settings of another list.
const ClassList& kUs = kClassLists[0];
const ClassList& kInt = kClassLists[1];
const ClassList& kCpc = kClassLists[2];

struct SplitCase {
  const char* what;
  const ClassList& list;
  const char* line;
  std::vector<std::string> expected;
};

// The same markup gives different results from list to list. Italics around a U.S. class are
// removed and leave "424/9.1"; around an international class they stay, and the text after the
// last ">" is empty. In "H01L 21/00&nbsp;(2006.01)" the first five characters of the entity become
// a blank and the ";" left behind splits the class in two. A CPC entry is cut at its first "<"
// except for the last one, which therefore comes out empty when a tag ends it.
TEST(ClassList, SplitsCleanedEntries) {
  const std::vector<SplitCase> cases = {
      {"two U.S. classes", kUs, "<TD ALIGN=RIGHT><B>514/44R</B>; 514/300</TD></TR>", {"514/44R", "514/300"}},
      {"no separator: one entry", kUs, "<TD><B>514/44R</B></TD>", {"514/44R"}},
      {"a final separator gives an empty last entry", kUs, "<TD>514/44R; 514/300;</TD>", {"514/44R", "514/300", ""}},
      {"the line is trimmed before the opening tag is dropped", kUs, "  \t<TD>514/1</TD>   ", {"514/1"}},
      {"no opening tag: the whole line", kUs, "514/1; 514/2", {"514/1", "514/2"}},
      {"an empty list line still gives one entry", kUs, "", {""}},
      {"italics removed from U.S. classes", kUs, "<TD><I>424/9.1</I>; 514/2</TD>", {"424/9.1", "514/2"}},
      {"italics kept elsewhere: the text after the last \">\"", kInt, "<TD><I>A61K 9/00</I>; A61P 1/00</TD>",
       {"", "A61P 1/00"}},
      {"U.S. entries are not cut at \"<\"", kUs, "<TD>514/1 <x>y; 514/2</TD>", {"y", "514/2"}},
      {"&nbsp becomes a blank", kInt, "<TD>A61K 9/00&nbsp(2006.01); A61P 1/00&nbsp(2006.01)</TD>",
       {"A61K 9/00 (2006.01)", "A61P 1/00 (2006.01)"}},
      {"the \";\" after &nbsp separates", kInt, "<TD>H01L 21/00&nbsp;(2006.01)</TD>", {"H01L 21/00 ", "(2006.01)"}},
      {"&nbsp only in small letters", kInt, "<TD>A61K&NBSP;9</TD>", {"A61K&NBSP", "9"}},
      {"&nbsp stays in U.S. classes", kUs, "<TD>514&nbsp1</TD>", {"514&nbsp1"}},
      {"CPC entries but the last are cut before \"<\"", kCpc,
       "<TD>G06F 21/00 (2013.01)<x>; H04L 9/32 (2013.01)<x></TD>", {"G06F 21/00 (2013.01)", ""}},
      {"CPC cut and &nbsp", kCpc, "<TD>G06F&nbsp21/00 <i>x</i>; H04L 9/32</TD>", {"G06F 21/00 ", "H04L 9/32"}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(split_class_list(c.list, c.line), c.expected);
  }
}

using Classifications = ExtractorTest;

// The second U.S. label at the end of the page has a list of its own, but 999/999 must not appear,
// since one search is made for a label. The other two labels match although "Current" stands
// before them, because a line only has to hold the label.
TEST_F(Classifications, StoresTheFirstListOfEachLabel) {
  classifications(page({
      "<TR><TD>Current U.S. Class:</TD>",
      "<TD ALIGN=RIGHT><B>514/44R</B>; 514/300</TD></TR>",
      "<TR><TD>Current International Class:</TD>",
      "<TD>A61K 9/00&nbsp(2006.01); A61P 1/00&nbsp(2006.01)</TD>",
      "<TR><TD>Current CPC Class:</TD>",
      "<TD>G06F 21/00 (2013.01)<x>; H04L 9/32 (2013.01)<x></TD>",
      "<TR><TD>Current U.S. Class:</TD>",
      "<TD>999/999</TD>",
  }));
  EXPECT_EQ(rows(kUsClassSlot, {"nr", "usclass", "classnr"}),
            (Rows{{"n1", "514/44R", "1"}, {"n1", "514/300", "2"}}));
  EXPECT_EQ(rows(kIntClassSlot, {"nr", "intclass", "classnr"}),
            (Rows{{"n1", "A61K 9/00 (2006.01)", "1"}, {"n1", "A61P 1/00 (2006.01)", "2"}}));
  EXPECT_EQ(rows(kCpcClassSlot, {"nr", "cpcclass", "classnr"}),
            (Rows{{"n1", "G06F 21/00 (2013.01)", "1"}, {"n1", "", "2"}}));
}

// The first case has a "<TD" on both sides of the label, and only the later one counts. The CPC
// line has such a cell too, but its list has no settings for the label line, so the answer is none
// before the line is looked at.
TEST(ClassList, FindsTheUsListInTheLabelLinesNextCell) {
  struct Case {
    const char* what;
    const ClassList& list;
    std::string label_line;
    std::optional<std::string> cell;
  };
  const std::vector<Case> cases = {
      {"a cell after the label", kUs,
       "<p> <TABLE> <TR><TD align=\"left\"><b>Current U.S. Class:</b></TD> <TD align=\"right\"><b>1/1</b> </TD></TR> ",
       "<TD align=\"right\"><b>1/1</b> </TD></TR>"},
      {"the label cell only", kUs, "<TR><TD ALIGN=LEFT><B>Current U.S. Class:</B></TD>", std::nullopt},
      {"a cell before the label only", kUs, "<TD>x</TD> Current U.S. Class:</B>", std::nullopt},
      {"other lists never", kCpc, "<TD>CPC Class: </TD> <TD>G06F 1/00</TD>", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<std::string_view> cell = cell_after_label(c.list, c.label_line);
    // The view is copied into a string so that both sides of the comparison have the same optional
    // type.
    EXPECT_EQ(cell ? std::optional<std::string>(*cell) : std::nullopt, c.cell);
  }
  // Lower-case bold tags go only there.
  EXPECT_EQ(split_class_list(kUsClassesInLabelLine, "<TD><b>713/173</b>; 726/9 </TD></TR>"),
            (std::vector<std::string>{"713/173", "726/9 "}));
  // With the ordinary U.S. tags the "</b>" stays and empties the first entry. The blank after
  // 726/9 remains in both results, because the line is trimmed before its tags are removed and
  // entries are trimmed only on the left.
  EXPECT_EQ(split_class_list(kUs, "<TD><b>713/173</b>; 726/9 </TD></TR>"), (std::vector<std::string>{"", "726/9 "}));
}

// Both layouts on one page: the U.S. list comes from the label line itself, while the CPC list
// still comes from the line below its label. If the U.S. list were read from below as well, the
// CPC label line would be taken for it.
TEST_F(Classifications, ReadTheUsListFromTheLabelLineOfLaterPages) {
  classifications(page({
      "<p> <TABLE width=\"100%\"> <TR><TD valign=\"top\" align=\"left\" width=\"30%\"><b>Current U.S. Class:</b></TD>"
      " <TD valign=\"top\" align=\"right\" width=\"70%\"><b>428/35.7</b>; 428/36.9; 206/524.1 </TD></TR> ",
      "       <TR><TD valign=\"top\" align=\"left\" width=\"30%\"><b>Current CPC Class: </b></TD>",
      "       <TD valign=\"top\" align=\"right\" width=\"70%\">B32B 27/08&nbsp(20130101)</TD></TR>",
  }));
  EXPECT_EQ(rows(kUsClassSlot, {"nr", "usclass", "classnr"}),
            (Rows{{"n1", "428/35.7", "1"}, {"n1", "428/36.9", "2"}, {"n1", "206/524.1", "3"}}));
  EXPECT_EQ(rows(kCpcClassSlot, {"cpcclass", "classnr"}), (Rows{{"B32B 27/08 (20130101)", "1"}}));
}

// The first list's tag stands alone, so "0701" from the next line is joined to it; dropping the
// text up to the first ">" then leaves the class and its closing tags. In the CPC part the cell is
// already closed, so the line after it is not read and one empty class is stored.
TEST_F(Classifications, ReadACellsTextFromTheLineAfterItsLoneOpeningTag) {
  classifications(page({
      "         <TR><TD valign=\"top\" align=\"left\" width=\"30%\"><b>Current International Class: </b></TD>",
      "         <TD valign=\"top\" align=\"right\" width=\"70%\">",
      "0701</TD></TR>",
      "<TR><TD>Current CPC Class:</TD>",
      "<TD></TD>",
      "G06F 1/00</TD>",
  }));
  EXPECT_EQ(rows(kIntClassSlot, {"intclass", "classnr"}), (Rows{{"0701", "1"}}));
  // A cell with its closing tag on the same line stays as the line gives it.
  EXPECT_EQ(rows(kCpcClassSlot, {"cpcclass", "classnr"}), (Rows{{"", "1"}}));
}

// "International" alone does not hold the whole label, so the first page stores nothing. On the
// second page the line after the label lies past the end and reads as empty, and splitting an
// empty line still gives one entry, numbered 1.
TEST_F(Classifications, MissingLabelsStoreNothingALabelOnTheLastLineOneEmptyClass) {
  classifications(page({"<TD>514/1</TD>", "International"}, "n1"));
  classifications(page({"x", "CPC Class:"}, "n2"));
  EXPECT_EQ(rows(kUsClassSlot, {"nr"}), Rows{});
  EXPECT_EQ(rows(kIntClassSlot, {"nr"}), Rows{});
  EXPECT_EQ(rows(kCpcClassSlot, {"nr", "cpcclass", "classnr"}), (Rows{{"n2", "", "1"}}));
}

// The class has 70 characters, and the stored field keeps the first 60.
TEST_F(Classifications, LongClassesAreCutToTheField) {
  const std::string long_class(70, 'c');
  classifications(page({"Current U.S. Class:", "<TD>" + long_class + "</TD>"}));
  EXPECT_EQ(rows(kUsClassSlot, {"usclass"}), (Rows{{long_class.substr(0, 60)}}));
}

// The 999 separators give 1000 entries. Number 999 still fits the field, while 1000 is stored as
// three asterisks and raises a single alert; the record itself is kept.
TEST_F(Classifications, AThousandthClassOverflowsClassnr) {
  std::string list = "<TD>";
  for (int i = 0; i < 999; ++i) list += "a;";
  list += "a</TD>";
  // The answer is set before the run, because the alert comes up while the records are being
  // stored.
  screen_.choose(1);  // "Default"
  classifications(page({"CPC Class:", list}));
  Rows numbers = rows(kCpcClassSlot, {"classnr"});
  ASSERT_EQ(numbers.size(), 1000u);
  EXPECT_EQ(numbers[998], std::vector<std::string>{"999"});
  EXPECT_EQ(numbers[999], std::vector<std::string>{"***"});
  ASSERT_EQ(screen_.alerts().size(), 1u);
  EXPECT_NE(screen_.alerts()[0].lines.at(0).find("Data width error"), std::string::npos);
}

}  // namespace
}  // namespace extract
