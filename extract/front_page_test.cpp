/*
 * Runs the four front-page slices over small hand-made pages and checks the patent records they
 * leave on disk. FrontPageRun feeds pages through the slices in order, then closes the tables and
 * reads the records back as maps of field name to text. Tests of single pages go through
 * front_page_of or check_cases, which give each page its own scratch directory and tables, so no
 * case sees another's records. Tests of the index, or of several pages sharing one table, drive a
 * FrontPageRun themselves and must look at the open tables before they call records(), which
 * closes them.
 */
#include "extract/front_page.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "extract/line_table_file.h"
#include "extract/output_tables.h"
#include "intake/line_table.h"
#include "tables/table_engine.h"
#include "tables/text_rules.h"
#include "testing/scratch_dir.h"

namespace extract {
namespace {

using Lines = std::vector<std::string>;
// Field name (lower case) to its value with trailing blanks removed; "abs"
// holds the memo text itself.
using Record = std::map<std::string, std::string>;

// The tables of a page loop in a scratch directory, fed page by page with
// the four front-page slices.
struct FrontPageRun {
  // Declared first, so the directory is there before the constructor creates tables in it and is
  // removed only after the engine has been destroyed.
  testing_support::ScratchDir dir;
  tables::Engine engine;
  intake::LineTable lines{intake::kMainLineWidth};

  // Ends with the line slot selected, the state that page() restores after its slices, so the
  // first page starts like the later ones. The line table file and the line table in memory take
  // the same width.
  FrontPageRun() {
    create_line_table(engine, intake::kMainLineWidth);
    create_output_tables(engine);
    engine.select(kLineSlot);
  }

  // Slice 1 has to run first: it appends the record and builds the index through which the later
  // slices find that record by its key. An empty list of lines gives empty bytes, a page without
  // lines.
  void page(long long number, const Lines& page_lines) {
    std::string bytes;
    for (const std::string& line : page_lines) bytes += line + "\r\n";
    lines.load_bytes(bytes);
    lines.go_first();
    PageContext context{engine, lines, page_key(number)};
    front_page_slice1(context);
    front_page_slice2(context);
    front_page_slice3(context);
    front_page_slice4(context);
    // The slices can end in either slot: a marker that is not found leaves the line slot selected,
    // while a stored value leaves the patent slot selected.
    engine.select(kLineSlot);
  }

  // Closes everything and reads ti.dbf back in record order.
  std::vector<Record> records() {
    // The tables are closed first, so that what is checked is what reached the files. No index is
    // opened with ti, so the records come in the order they were appended and not in key order.
    engine.close_all();
    engine.select(kPatentSlot);
    engine.open_table("ti");
    tables::Table& ti = engine.table();
    const std::string memo = testing_support::read_file("ti.dbt");
    std::vector<Record> out;
    for (ti.go_first(); !ti.at_end(); ti.skip()) {
      Record record;
      for (std::size_t i = 0; i < ti.fields().size(); ++i) {
        std::string name = text::lower(ti.fields()[i].name);
        // Only trailing blanks go, so a number keeps the blanks that align it to the right: a year
        // of 0 reads as "   0".
        std::string value(text::trim_right(ti.read_raw(static_cast<int>(i))));
        // The field itself holds just a block number as text. Times 512 it gives the byte offset
        // in ti.dbt, so block 3 starts at byte 1536, and the text runs up to the 0x1A byte that
        // ends it. This text is not trimmed, so a trailing blank in an abstract stays visible to
        // the tests.
        if (name == "abs" && !value.empty()) {
          std::size_t start = static_cast<std::size_t>(text::read_number(value)) * 512;
          value = memo.substr(start, memo.find('\x1A', start) - start);
        }
        record[name] = value;
      }
      out.push_back(record);
    }
    // Nothing is open after this call, so every page of a run has to be fed before its records are
    // read.
    engine.close_all();
    return out;
  }
};

// The default page number 7 is why the cases expect the key "n7". The count is checked with EXPECT
// because ASSERT cannot be used in a function that returns a value; the empty check then keeps
// records[0] from being read when there is none.
Record front_page_of(const Lines& page_lines, long long number = 7) {
  FrontPageRun run;
  run.page(number, page_lines);
  std::vector<Record> records = run.records();
  EXPECT_EQ(records.size(), 1u);
  return records.empty() ? Record{} : records[0];
}

// A small page with every marker of slice 1 at its usual distance.
Lines typical_page() {
  return {
      "<HTML><HEAD><TITLE>United States Patent: 6,543,210</TITLE></HEAD>",  // 1
      "<BODY>",                                                              // 2
      "<TABLE><TR><TD align=\"right\"> <b>",                                 // 3
      "     September 12, 2000",                                              // 4: date line
      "</b></TD>",                                                           // 5
      "</TR>",                                                               // 6
      "</TABLE>",                                                            // 7
      "<HR>",                                                                // 8
      "<font size=\"+1\">Method for",                                        // 9: k
      "     cleaning <B>widgets</B>",                                        // 10
      "</FONT><BR>",                                                         // 11
      "<BR><CENTER><b>Abstract</b></CENTER>",                                // 12
      "<P> The device",                                                      // 13
      "works.</p>",                                                          // 14
      "<HR>",                                                                // 15
  };
}

// One page with the field values it must give; the name appears in the failure message to tell the
// cases apart.
struct SliceCase {
  const char* name;
  Lines lines;
  Record expected;  // only the fields named here are checked
};

// Each case runs as page 7 in a fresh FrontPageRun. Field names must be in lower case as in
// Record, since looking up an unknown name in the map yields an empty string.
void check_cases(const std::vector<SliceCase>& cases) {
  for (const SliceCase& c : cases) {
    Record got = front_page_of(c.lines);
    for (const auto& [field, value] : c.expected) EXPECT_EQ(got[field], value) << c.name << ": " << field;
  }
}

// The edited pages move one boundary each: too few lines above the title, no closing tag, or a
// marker with nothing after it.
TEST(FrontPageSlice1, CutsNumberDateTitleAndAbstract) {
  Lines no_font_marker = {"a", "b", "c", "April 1, 1987", "e", "f", "g", "h"};
  Lines title_to_the_end = {"<TITLE>X: 1<", "d, 1990", "", "", "", "<FONT size=\"+1\">One", "two", "three"};
  Lines abstract_to_the_end = typical_page();
  abstract_to_the_end.resize(13);
  abstract_to_the_end.push_back("  goes on");
  Lines abstract_on_last_line = typical_page();
  abstract_on_last_line.resize(12);
  Lines abstract_without_markup = typical_page();
  abstract_without_markup[12] = "   plain text";

  check_cases({
      {"typical page",
       typical_page(),
       {{"nr", "n7"},
        {"patnr", "6,543,210"},
        {"date", "September 12, 2000"},
        {"year", "2000"},
        {"ti", "Method for cleaning widgets"},
        {"abs", " The device works.</p>"}}},
      {"marker on line 3: date from line 1, title from line 6",
       {"Date, 1999", "x", "<FONT size=\"+1\">not the title", "a", "b", "<FONT size=\"+1\">Line six", "</FONT>"},
       {{"date", "Date, 1999"}, {"year", "1999"}, {"ti", "Line six"}}},
      {"no +1 marker: date from line L-4, no title",
       no_font_marker,
       {{"date", "April 1, 1987"}, {"year", "1987"}, {"ti", ""}}},
      {"no +1 marker in three lines: date from line 1",
       {"May 2, 1977", "b", "c"},
       {{"date", "May 2, 1977"}, {"year", "1977"}, {"ti", ""}}},
      {"title without </FONT> takes every line to the end", title_to_the_end, {{"ti", "One two three"}}},
      {"no <TITLE> line", {"x"}, {{"nr", "n7"}, {"patnr", ""}}},
      {"no < after the number", {"<TITLE>United States Patent: 5,000,001"}, {{"patnr", ""}}},
      {"no colon: from the second character", {"<TITLE>Patent 5</TITLE>"}, {{"patnr", "TITLE>Patent 5"}}},
      {"number cut to 25", {"<TITLE>P: 12345678901234567890123456789</TITLE>"},
       {{"patnr", "1234567890123456789012345"}}},
      {"abstract runs to the end and ends with a blank", abstract_to_the_end, {{"abs", " The device goes on "}}},
      {"abstract marker on the last line: no abstract", abstract_on_last_line, {{"abs", ""}}},
      {"abstract line without > keeps its leading blanks", abstract_without_markup, {{"abs", "   plain text works.</p>"}}},
      {"no abstract marker", {"<TITLE>P: 1<"}, {{"abs", ""}}},
  });
}

// Without a comma the whole line is read as a number, so "2000" gives 2000 but "Sept 2000" gives
// 0. With two commas the text after the first counts: " 1999, corrected" gives 1999.
TEST(FrontPageSlice1, ReadsTheYearAfterTheFirstComma) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"September 12, 2000", "2000"}, {"2000", "2000"}, {"Sept 2000", "0"},
      {"June 3, 1999, corrected", "1999"}, {"", "0"},
  };
  for (const auto& [date_line, year] : cases) {
    Record got = front_page_of({date_line, "", "", "", "", "<FONT size=\"+1\">T", "</FONT>"});
    EXPECT_EQ(got["date"], date_line);
    EXPECT_EQ(text::trim(got["year"]), year) << date_line;
  }
}

// The slice itself cuts the date to 40 characters before storing it, while title_text sets no
// limit of its own; 254 characters of the title remain in the record.
TEST(FrontPageSlice1, CutsTheTitleAndTheDateToTheirFields) {
  std::string long_title(300, 'w');
  Record got = front_page_of({std::string(45, 'd'), "", "", "", "", "<FONT size=\"+1\">" + long_title, "</FONT>"});
  EXPECT_EQ(got["ti"], long_title.substr(0, 254));
  EXPECT_EQ(got["date"], std::string(40, 'd'));
}

// The key comes from the page number and not from the lines, so it is there even for an empty
// page. The year is written regardless of what was found, and an empty date line reads as 0, hence
// "   0" instead of an empty field.
TEST(FrontPageSlice1, APageWithoutLinesGetsARecordWithOnlyItsKey) {
  FrontPageRun run;
  run.page(2, {});
  std::vector<Record> records = run.records();
  ASSERT_EQ(records.size(), 1u);
  for (const auto& [field, value] : records[0]) {
    if (field == "nr") EXPECT_EQ(value, "n2");
    else if (field == "year") EXPECT_EQ(value, "   0");
    else EXPECT_EQ(value, "") << field;
  }
}

// The key is compared with its padding, since the index key is the full ten characters of the
// field. The tables are closed before nr.ntx is read, and the size check comes before substr,
// which throws when its start lies beyond the end.
TEST(FrontPageSlice1, BuildsThePageIndexOnNr) {
  FrontPageRun run;
  run.page(7, typical_page());
  tables::Table* ti = run.engine.table_in(kPatentSlot);
  ASSERT_NE(ti, nullptr);
  EXPECT_EQ(ti->read_text(ti->field_index("nr")), "n7        ");
  run.engine.close_all();
  const std::string index = testing_support::read_file("nr.ntx");
  ASSERT_GE(index.size(), 1024u);
  // Both numbers are 16-bit with the low byte first: 12 00 is 18 and 0a 00 is 10. An item is the
  // key plus two four-byte numbers, 10 + 8 = 18. The key expression starts at byte 22 and ends
  // with a zero byte, so the expected string needs its explicit length of 3.
  EXPECT_EQ(testing_support::to_hex(index.substr(12, 4)), "12 00 0a 00");  // item size 18, key length 10
  EXPECT_EQ(index.substr(22, 3), std::string("nr\0", 3));
}

// Application number, filing date and field of search are read two lines below their marker,
// priority data from the three lines after it, and persons on the marker line itself. Without
// "</i>" a person starts at the fourth character, which turns "Primary Examiner: Doe" into "mary
// Examiner: Doe". A priority number without "<" comes out empty, because the text before a "<"
// that is not there is empty.
TEST(FrontPageSlices, CutTheLaterFieldsOutOfTheirLines) {
  check_cases({
      {"application number, tags in lower case",
       {"<TH>Appl. No.:", "</TH><TD>", "<b>08/123,456</b></td>"},
       {{"applnr", "08/123,456"}}},
      {"application number is upper-cased and cut to 10",
       {"Appl. No.:", "", "  <B> pct/us99/123456</B></TD></TR>"},
       {{"applnr", "PCT/US99/1"}}},
      {"application number lines past the end", {"x", "Appl. No.:", "y"}, {{"applnr", ""}}},
      {"filing date keeps its case",
       {"Filed:", "</TH><TD>", "  <b>May 4, 1998</b></TD></TR>"},
       {{"filed", "May 4, 1998"}}},
      {"filing date removes only the listed tags",
       {"Filed:", "", "<B>Jan. 5, 1999</B></Td>"},
       {{"filed", "Jan. 5, 1999</Td>"}}},
      {"priority data",
       {"<b>Foreign Application Priority Data</b>", "Feb 27, 2004", "[JP]</TD><TD></TD>", "2004-052835</TD></TR>"},
       {{"priority", "Feb 27, 2004"}, {"prior_cy", "JP"}, {"prior_nr", "2004-052835"}}},
      {"priority country of two characters, number without <",
       {"Priority Data", "p1", "[J", "2004-05"},
       {{"priority", "p1"}, {"prior_cy", "J"}, {"prior_nr", ""}}},
      {"priority lines past the end", {"Priority Data", "only one"},
       {{"priority", "only one"}, {"prior_cy", ""}, {"prior_nr", ""}}},
      {"field of search over two lines",
       {"<b>Field of Search: </b></TD>", "<TD align=\"right\">", ";435/6,91.2 ;536/23.1", "</TD>"},
       {{"fields", ";435/6,91.2 ;536/23.1"}}},
      {"field of search on one line keeps what follows its tags",
       {"Field of Search:", "", "<B>;435/6</B></TD>"},
       {{"fields", ";435/6</TD>"}}},
      {"field of search after a blank line",
       {"Field of Search:", "<TD>", "       ", " ;707/201 ;707/203", "       </TD></TR>"},
       {{"fields", ";707/201 ;707/203"}}},
      {"field of search without </TD> runs to the end",
       {"Field of Search:", "", "<B>;1</B>", ";2"},
       {{"fields", ";1 ;2"}}},
      {"examiner after </i>",
       {"<i>Primary Examiner:</i> Doe; Jane", "<i>Assistant Examiner:</i>  Roe; Richard "},
       {{"primex", "Doe; Jane"}, {"assex", "Roe; Richard"}}},
      {"examiner without </i> loses three characters",
       {"Primary Examiner: Doe"},
       {{"primex", "mary Examiner: Doe"}}},
      {"attorney without <coma>",
       {"<i>Attorney, Agent or Firm:</i> Smith<coma> Jones"},
       {{"attorn", "Smith Jones"}}},
      {"the first line holding Attorney is used",
       {"Attorney Docket 17", "<i>Attorney, Agent or Firm:</i> Late"},
       {{"attorn", "orney Docket 17"}}},
      {"no markers: the later fields stay empty",
       {"<TITLE>P: 1<"},
       {{"applnr", ""}, {"filed", ""}, {"priority", ""}, {"fields", ""}, {"primex", ""}, {"attorn", ""}}},
  });
}

// Pages saved up to 2014 close the title in lower case and the abstract in
// upper case.
Lines page_saved_2013() {
  return {
      "<HTML><HEAD><TITLE>United States Patent: 7123456</TITLE></HEAD>",
      "     <TD ALIGN=\"RIGHT\" WIDTH=\"50%\"> <B>",
      "     March 3, 2009",
      "</B></TD>",
      "     </TR>",
      "     </TABLE>",
      "       <HR>",
      "       <font size=\"+1\">Hinged lid for a",
      " seed tray",
      "</font><BR>",
      "       <BR><CENTER><B>Abstract</B></CENTER>",
      "       <P> A tray holds seeds",
      "     in rows.",
      "</P>",
      "       <HR>",
      "<TABLE> <TR> <TH scope=\"row\">Inventors:</TH> <TD>",
      " <B>Doe; Jane</B> (Springfield, IL) </TD> </TR>",
  };
}

// A notice box between the header table and the title, as pages saved 2013
// and from 2016 on show it.
Lines page_with_notice_box() {
  return {
      "<HTML><HEAD><TITLE>United States Patent: 9,000,001</TITLE></HEAD>",
      "     <TD align=\"right\" width=\"50%\"> <b>",
      "     March 3, 2015",
      "</b></TD>",
      "     </TR>",
      "     </TABLE>",
      "       <TABLE width=\"100%\">",
      "       <TR>",
      "       <TD align=\"center\" width=\"100%\"><FONT size=\"-2\"><b>**Please see images for: </b>",
      "         <FONT size=\"-2\"><b>( Certificate of Correction ) </b>",
      "       <FONT size=\"-2\"><b> **</b>",
      "       </TD>",
      "       </TR>",
      "       </TABLE>",
      "       <HR>",
      "       <FONT size=\"+1\"> Seed tray",
      "</FONT><BR>",
      "       <BR><CENTER><b>Abstract</b></CENTER>",
      "       <p> A tray.",
      "</p>",
  };
}

// The second page adds an upper-case end tag far below the title. Whichever spelling comes first
// must end the join, or the abstract and the inventors would run into the title.
TEST(FrontPageOlderLayouts, EndTheTitleAndTheAbstractInEitherCase) {
  Lines title_then_upper_end = page_saved_2013();
  title_then_upper_end.push_back("<FONT size=-1>x</FONT>");
  check_cases({
      {"title up to </font>, abstract through </P>",
       page_saved_2013(),
       {{"date", "March 3, 2009"},
        {"year", "2009"},
        {"ti", "Hinged lid for a seed tray"},
        {"abs", " A tray holds seeds in rows. </P>"}}},
      {"a later </FONT> does not lengthen the title", title_then_upper_end, {{"ti", "Hinged lid for a seed tray"}}},
  });
}

// The box counts only when a +1 line is found and the notice stands above it. In either case the
// title is still counted from five lines above the +1 line.
TEST(FrontPageOlderLayouts, TakeTheDateFromAboveANoticeBox) {
  Lines notice_after_title = typical_page();
  notice_after_title.push_back("<b>**Please see images for: </b>");
  Lines notice_without_title = page_with_notice_box();
  // Keeps the first 15 lines and so drops the +1 line. The failed search stands at 16, and 16 - 5
  // = 11 is the line inside the box that the last case expects as its date.
  notice_without_title.erase(notice_without_title.begin() + 15, notice_without_title.end());
  check_cases({
      {"date line six above the notice line, title still from the +1 line",
       page_with_notice_box(),
       {{"date", "March 3, 2015"}, {"year", "2015"}, {"ti", "Seed tray"}, {"abs", " A tray. </p>"}}},
      {"a notice after the title changes nothing",
       notice_after_title,
       {{"date", "September 12, 2000"}, {"year", "2000"}, {"ti", "Method for cleaning widgets"}}},
      {"without the +1 line the date stays on line L-4",
       notice_without_title,
       {{"date", "<FONT size=\"-2\"><b> **</b>"}, {"year", "   0"}, {"ti", ""}}},
  });
}

// The first page has an "</I>" from the references table ahead of the marker, so the search for
// the label's end must begin at the marker. When the only "</I>" lies before it, the text starts
// at the fourth character of the whole line, just after "<I>".
TEST(FrontPageOlderLayouts, ReadExaminersAndAttorneysAfterAnUpperCaseLabel) {
  check_cases({
      {"labels closed by </I>, the primary examiner after the references table",
       {".<BR>Roe, <I>Trays</I>, Garden J., 1999. </TD></TR></TABLE> <BR>  <I>Primary Examiner:</I>  Poe; Ann",
        "<BR>", "  <I>Assistant Examiner:</I>  Loe; Ben", "<BR>",
        "  <I>Attorney, Agent or Firm:</I> <coma>Moe & Partners", "<BR>"},
       {{"primex", "Poe; Ann"}, {"assex", "Loe; Ben"}, {"attorn", "Moe & Partners"}}},
      {"</i> wins over a later </I>",
       {"<i>Primary Examiner:</i> Doe</I> x"},
       {{"primex", "Doe</I> x"}}},
      {"an </I> only before the marker is not the label's",
       {"<I>Trays</I> Primary Examiner: Doe"},
       {{"primex", "Trays</I> Primary Examiner: Doe"}}},
  });
}

// Further lines are joined only when the part begins with two "<coma>"; a single one, or some
// between names, keeps to the marker line. In the cut case 78 letters, the joining blank and the
// "B" of "Bo" fill the 80 characters.
TEST(FrontPageOlderLayouts, JoinSeveralAttorneysUpToTheirBr) {
  const std::string long_name(78, 'a');
  check_cases({
      {"one <coma> for each attorney, one attorney a line",
       {"       <i>Attorney, Agent or Firm:</i> <coma><coma><coma>Doe; Jane", "Roe; Rick", "Doe & Roe LLP",
        "<BR>", "         <HR>"},
       {{"attorn", "Doe; Jane Roe; Rick Doe & Roe LLP"}}},
      {"older labels, lines with trailing blanks",
       {"  <I>Attorney, Agent or Firm:</I> <coma><coma>Hill; Ann ", "Dale; Bo ", "<BR> "},
       {{"attorn", "Hill; Ann Dale; Bo"}}},
      {"cut to 80", {"<i>Attorney:</i> <coma><coma>" + long_name, "Bo", "<BR>"},
       {{"attorn", long_name + " B"}}},
      {"one attorney: the next line is not read",
       {"<i>Attorney, Agent or Firm:</i> <coma>Moe LLP", "Not an attorney", "<BR>"},
       {{"attorn", "Moe LLP"}}},
      {"<coma> between names keeps the line to itself",
       {"<i>Attorney, Agent or Firm:</i> Smith<coma> Jones<coma> Brown", "Not an attorney", "<BR>"},
       {{"attorn", "Smith Jones Brown"}}},
  });
}

Lines page_with_application(const std::string& number) { return {"<TITLE>P: " + number + "<", "Appl. No.:", "", number}; }

// Keys sort as text padded with blanks, and a blank comes before "0", so n1 precedes n10 and n10
// precedes n2. The lookup of n1 must land on record 1 and not on n10, which begins with the same
// characters.
TEST(FrontPageRecords, ThePageIndexOrdersKeysAsTextAndFindsEachPage) {
  FrontPageRun run;
  run.page(1, page_with_application("111"));
  run.page(2, page_with_application("222"));
  run.page(10, page_with_application("1010"));

  tables::Table& ti = *run.engine.table_in(kPatentSlot);
  std::vector<std::string> order;
  for (ti.go_first(); !ti.at_end(); ti.skip()) order.emplace_back(text::trim_right(ti.read_raw(ti.field_index("nr"))));
  EXPECT_EQ(order, (Lines{"n1", "n10", "n2"}));

  PageContext first{run.engine, run.lines, "n1"};
  go_to_page_record(first);
  EXPECT_EQ(run.engine.current_slot(), kPatentSlot);
  EXPECT_EQ(ti.record_number(), 1u);

  // Read back without the index, the records stand in page order again. Each has its own number,
  // so the writes found the right record although the index was rebuilt for each page.
  std::vector<Record> records = run.records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]["applnr"], "111");
  EXPECT_EQ(records[1]["applnr"], "222");
  EXPECT_EQ(records[2]["applnr"], "1010");
}

// Page 10 goes first so that a record whose key begins with "n1" is already there when page 1
// looks up its own. Page 2 has none of the later markers and must not pick up values from page 1.
TEST(FrontPageRecords, LaterSlicesWriteOnlyIntoThePagesOwnRecord) {
  FrontPageRun run;
  run.page(10, {"<TITLE>P: 10<"});
  run.page(1, {"<TITLE>P: 1<", "Appl. No.:", "", "08/1", "Filed:", "", "May 1, 1990", "Primary Examiner", "Pat"});
  run.page(2, {"<TITLE>P: 2<"});
  std::vector<Record> records = run.records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0]["nr"], "n10");
  EXPECT_EQ(records[0]["applnr"], "");
  EXPECT_EQ(records[0]["primex"], "");
  EXPECT_EQ(records[1]["nr"], "n1");
  EXPECT_EQ(records[1]["applnr"], "08/1");
  EXPECT_EQ(records[1]["filed"], "May 1, 1990");
  EXPECT_EQ(records[1]["primex"], "mary Examiner");
  EXPECT_EQ(records[2]["applnr"], "");
}

// The number is not padded with zeros, which is why n10 sorts before n2 in the page index.
TEST(FrontPageRecords, PageKeyIsTheNumberTextAfterN) {
  EXPECT_EQ(page_key(7), "n7");
  EXPECT_EQ(page_key(20000), "n20000");
  EXPECT_EQ(page_key(-3), "n-3");
}

}  // namespace
}  // namespace extract
