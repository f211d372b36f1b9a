/*
 * Checks the cited-reference readers on small pages given as lists of lines, and then the records
 * they lead to. The reader tests load lines into a fresh line table and compare the returned
 * vectors, so they need no tables; the fixture tests run cited_references on whole pages and read
 * the stored rows back. Case tables carry a description that SCOPED_TRACE prints with a failure.
 * The expected values also pin down odd results, such as empty numbers and kept blanks, which a
 * change to the text handling would easily alter.
 */
#include "extract/cited_references.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "extract/extractor_fixture.h"

namespace extract {

// Comparing two vectors needs this operator for their elements. It stands in the namespace of the
// type, outside the unnamed one, so that argument-dependent lookup finds it from inside the
// library templates.
bool operator==(const CitedDocument& a, const CitedDocument& b) {
  return a.patnr == b.patnr && a.date == b.date && a.name == b.name;
}
// GoogleTest finds this by the same lookup and uses it in failure messages in place of a byte
// dump. The quotes around the values make leading and trailing blanks visible.
void PrintTo(const CitedDocument& d, std::ostream* os) {
  *os << "{«" << d.patnr << "», «" << d.date << "», «" << d.name << "»}";
}
bool operator==(const OtherReference& a, const OtherReference& b) {
  return a.text == b.text && a.closing == b.closing;
}
// Prints the closing flag only when it is set, so two references with equal text can still be told
// apart in a message.
void PrintTo(const OtherReference& r, std::ostream* os) {
  *os << "{«" << r.text << "»" << (r.closing ? ", closing}" : "}");
}

namespace {

using Documents = std::vector<CitedDocument>;
using References = std::vector<OtherReference>;

// Fills the caller's table and returns that same table, so the call can stand directly in a
// reader's argument list. The caller keeps ownership.
intake::LineTable& loaded(intake::LineTable& table, const PageLines& lines) {
  table.load_bytes(page_bytes(lines));
  table.go_first();
  return table;
}

struct DocumentCase {
  const char* what;
  PageLines lines;
  Documents expected;
};

void expect_documents(const DocumentSection& section, const std::vector<DocumentCase>& cases) {
  for (const DocumentCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new table for each case keeps lines and position from carrying over into the next one.
    intake::LineTable table(intake::kMainLineWidth);
    EXPECT_EQ(read_documents(loaded(table, c.lines), section), c.expected);
  }
}

// The blank-line test happens only where a new entry could start. In the case with a blank date
// and a tab as name, both are consumed as values and the next link still counts, giving two
// entries; a blank after a name line ends the section and hides the link behind it. In the last
// case the name is read past the end, where the line is blank, so it comes out empty.
TEST(UsDocuments, ReadThreeLinesPerEntryUntilABlankLine) {
  expect_documents(kUsDocuments, {
      {"one entry",
       {"<B>U.S. Patent Documents</B>", "<a href=link>123</a></TD><TD>", "December 1986</TD><TD>", "Doe</TD></TR>"},
       {{"123", "December 1986", "Doe"}}},
      {"no label", {"<a href=link>123</a>", "d<", "n<"}, {}},
      {"date and name lines untrimmed; a leading tag or no tag gives an empty value",
       {"U.S. Patent Documents", "<a href=x>1</a>", "  December 1986</TD>", "<TD>Doe</TD>",
        "<a href=x>2</a>", "December 1986", "  Roe  <"},
       {{"1", "  December 1986", ""}, {"2", "", "  Roe  "}}},
      {"the number: trimmed, from \"href\", after \">\", before \"<\"",
       {"U.S. Patent Documents", "  <TD><a href=\"/n?x=1\">4,123,456</a></TD>  ", "d<", "n<",
        "<a href=broken", "d<", "n<"},
       {{"4,123,456", "d", "n"}, {"", "d", "n"}}},
      {"a blank first line ends the section at once",
       {"U.S. Patent Documents", "   ", "<a href=x>1</a>", "d<", "n<"}, {}},
      {"the first blank line after a name line ends it",
       {"U.S. Patent Documents", "<a href=x>1</a>", "d<", "n<", "", "<a href=x>2</a>", "d<", "n<"},
       {{"1", "d", "n"}}},
      {"blank date and name lines are taken without the test",
       {"U.S. Patent Documents", "<a href=x>1</a>", "", "\t", "<a href=x>2</a>", "d<", "n<"},
       {{"1", "", ""}, {"2", "d", "n"}}},
      {"lines without a link are passed over",
       {"U.S. Patent Documents", "<TR><TD>", "<a href=x>1</a>", "d<", "n<", "</TR>", " x"},
       {{"1", "d", "n"}}},
      {"an entry may run past the last line", {"U.S. Patent Documents", "<a href=x>1</a>", "d<"},
       {{"1", "d", ""}}},
  });
}

// The label of the related documents contains the plain U.S. label, so a simple search would stop
// there. Reading from that line would find no link before the line of blanks and return nothing,
// although the references further down hold document 4000001.
TEST(UsDocuments, PassOverTheRelatedDocumentsBeforeTheReferences) {
  const PageLines related = {
      "<HR> <CENTER><b>Related U.S. Patent Documents</b></CENTER> <HR> <TABLE width=\"100%\"> <TR><TD align=\"left\">",
      "</TD><TD align=center>123456</TD><TD align=center>Jan., 2001</TD></TR>",
      "</TR> </TABLE>",
      "<TD align=\"right\" valign=\"top\" width=\"70%\">",
      "       ",
      " ;47/66.1",
      "</TD></TR>",
  };
  // Works on a copy, because the second case needs the related part alone: there the repeated
  // search finds no other label, and the result is empty.
  PageLines with_references = related;
  // The empty string at the end is the blank line that closes the section after the one entry.
  for (std::string_view line : {"<HR><CENTER><b>References Cited</b></CENTER>",
                                "       <CENTER><b>U.S. Patent Documents</b></CENTER>",
                                "<TABLE width=\"100%\"> <TR> <TD align=\"left\">",
                                "<a href=\"/x?Query=PN%2F4000001\">4000001</a></TD><TD align =left>",
                                "May 1977</TD><TD align=left>", "Doe</TD></TR><TR><TD align=left>", ""})
    with_references.push_back(line);
  expect_documents(kUsDocuments, {
      {"the documents after the references' label", with_references, {{"4000001", "May 1977", "Doe"}}},
      {"related documents only", related, {}},
  });
}

// The long number has 21 characters, so the cut at 20 drops just its "z". In the case with a blank
// before ">", that blank is the one character skipped and the ">" stays in the number. The last
// case shows that a U.S. link and the two lines after it are passed over one by one, since none of
// them holds "=left".
TEST(ForeignDocuments, ReadTheLeftAlignedCells) {
  expect_documents(kForeignDocuments, {
      {"one entry",
       {"Foreign Patent Documents", "<TD align=left>EP 456</TD>", "Jan 1990</TD>", "EPO</TD>"},
       {{"EP 456", "Jan 1990", "EPO"}}},
      {"the number keeps its first 20 characters",
       {"Foreign Patent Documents", "<TD align=left>WO 2004/123456 A1 xyz</TD>", "d<", "n<"},
       {{"WO 2004/123456 A1 xy", "d", "n"}}},
      {"exactly one character after \"=left\" is skipped",
       {"Foreign Patent Documents", "<TD align=left >EP 1</TD>", "d<", "n<"}, {{">EP 1", "d", "n"}}},
      {"U.S. links are not foreign entries",
       {"Foreign Patent Documents", "<a href=x>1</a>", "d<", "n<", "<TD align=left>DE 9</TD>", "d<", "n<"},
       {{"DE 9", "d", "n"}}},
  });
}

struct ReferenceCase {
  const char* what;
  PageLines lines;
  References expected;
};

// Two cases use the same line, «<BR>x<BR>Ref B  </TD><BR>y», in different roles. After a "." line
// it is a continuation, so it keeps its tags and closes the section by itself. After "more" has
// continued the first reference, it comes up at the top of the loop instead, and becomes the
// closing reference cut to "Ref B". The last case reads past the end twice: the blank there adds
// one space to "Ref A", and then gives the empty closing reference.
TEST(OtherReferences, ReadReferencesContinuationsAndTheClosingOne) {
  const std::vector<ReferenceCase> cases = {
      {"no label", {"<BR>Ref A</TD>"}, {}},
      {"a continuation that closes the section",
       {"<B>Other References</B><BR>First part of a reference", "second part</TD>"},
       {{"First part of a reference second part", false}}},
      {"the continuation keeps its leading blanks and the part before \"</TD>\"",
       {"<B>Other References</B><BR>Ref A  ", "   cont  </TD> rest"}, {{"Ref A    cont", false}}},
      {"a \".\" line ends the reference and is examined next; its own part is empty",
       {"<B>Other References</B><BR>a<BR>Ref A", ".", "x</TD>"}, {{"Ref A", false}, {" x", false}}},
      {"without a <BR> the reference starts at the fourth character",
       {"abcOther References: Ref A", ".", "</TD>"}, {{"Other References: Ref A", false}, {" ", false}}},
      {"a label line holding \"</TD>\" gives only the closing reference",
       {"<TD>Other References<BR>Ref A</TD>", "<BR>never read"}, {{"Ref A", true}}},
      {"a continuation holding \"</TD>\" keeps its tags and ends without a closing reference",
       {"<B>Other References</B><BR>Ref A", ".", "<BR>x<BR>Ref B  </TD><BR>y"},
       {{"Ref A", false}, {" <BR>x<BR>Ref B", false}}},
      {"the closing reference: before \"</TD>\", after its last <BR>",
       {"<B>Other References</B><BR>Ref A", "more", "<BR>x<BR>Ref B  </TD><BR>y"},
       {{"Ref A more", false}, {"Ref B", true}}},
      {"running out of lines ends with an empty closing reference",
       {"<B>Other References</B><BR>Ref A", "more"}, {{"Ref A more", false}, {"", true}}},
      {"a label on the last line continues with the blank past it",
       {"<B>Other References</B><BR>Ref A"}, {{"Ref A ", false}, {"", true}}},
  };
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.what);
    intake::LineTable table(intake::kMainLineWidth);
    EXPECT_EQ(read_other_references(loaded(table, c.lines)), c.expected);
  }
}

// --- stored records --------------------------------------------------------

using CitedReferences = ExtractorTest;

// The date of 40 and the name of 60 characters are longer than their fields, so the stored row
// shows them cut to 30 and 50. The empty line ends the U.S. section before the foreign label.
TEST_F(CitedReferences, StoresUsAndForeignDocumentsNumberedPerSection) {
  const std::string long_name(60, 'N');
  const std::string long_date(40, 'D');
  cited_references(page({
      "<TR><TD>U.S. Patent Documents</TD></TR>",
      "<a href=x>4123456</a></TD>",
      "December 1986</TD>",
      "Doe</TD></TR>",
      "<a href=y>4999999</a></TD>",
      long_date + "</TD>",
      long_name + "</TD>",
      "",
      "<TR><TD>Foreign Patent Documents</TD></TR>",
      "<TD align=left>EP 456</TD>",
      "Jan 1990</TD>",
      "EP</TD>",
  }, "n1"));
  // A second page with foreign documents only: its number is again 1001, so the count neither
  // continues from the first page nor depends on U.S. entries being present.
  cited_references(page({
      "Foreign Patent Documents",
      "<TD align=left>DE 1</TD>",
      "d</TD>",
      "n</TD>",
  }, "n2"));
  EXPECT_EQ(rows(kCitedDocSlot, {"nr", "us", "refnr", "patnr", "date", "name"}),
            (Rows{
                {"n1", "Y", "1", "4123456", "December 1986", "Doe"},
                {"n1", "Y", "2", "4999999", long_date.substr(0, 30), long_name.substr(0, 50)},
                {"n1", "N", "1001", "EP 456", "Jan 1990", "EP"},
                {"n2", "N", "1001", "DE 1", "d", "n"},
            }));
  // Neither page holds the label of the other literature, so not even an empty closing reference
  // is stored.
  EXPECT_EQ(rows(kLitrefSlot, {"nr"}), Rows{});
}

// Lengths lie on both sides of the two limits. An ordinary reference of 254 characters stays out
// of the memo and one of 255 goes in; a closing reference of 253 stays out and one of 254 goes in,
// although the "ref" field still holds it whole. Each text repeats a letter of its own, since a
// run of 254 equal letters would also be found inside a longer run.
TEST_F(CitedReferences, LongReferencesGoIntoTheMemoAboveTheirThreshold) {
  const std::string a254(254, 'a');
  const std::string b255(255, 'b');
  const std::string c253(253, 'c');
  const std::string d254(254, 'd');
  const std::string e300(300, 'e');
  const std::string stand_alone = "<B>Other References</B><BR>";
  // The "." keeps the next line from being joined on, which would change the length under test.
  // The "." line then starts a second reference, stored as " x".
  cited_references(page({stand_alone + a254, ".", "x</TD>"}, "n1"));
  cited_references(page({stand_alone + b255, ".", "x</TD>"}, "n2"));
  // With "</TD>" on the label line the text is the closing reference, so the lower limit applies.
  cited_references(page({"<TD>Other References<BR>" + c253 + "</TD>"}, "n3"));
  cited_references(page({"<TD>Other References<BR>" + d254 + "</TD>"}, "n4"));
  // The continuation makes the text 305 characters long, 300 and then " more". The page ends
  // without "</TD>", hence the second, empty row.
  cited_references(page({stand_alone + e300, "more"}, "n5"));

  Rows stored = rows(kLitrefSlot, {"nr", "refnr", "ref", "fullref"});
  // Only whether the memo field is filled matters here; the memo texts themselves are looked up in
  // the file below.
  for (auto& row : stored) row[3] = row[3].empty() ? "" : "memo";
  EXPECT_EQ(stored, (Rows{
                        {"n1", "1", a254, ""},
                        {"n1", "2", " x", ""},
                        {"n2", "1", b255.substr(0, 254), "memo"},
                        {"n2", "2", " x", ""},
                        {"n3", "1", c253, ""},
                        {"n4", "1", d254, "memo"},
                        {"n5", "1", e300.substr(0, 254), "memo"},
                        {"n5", "2", "", ""},
                    }));
  // The memo file is read directly from disk, bypassing the engine, so the tables are closed
  // first.
  engine_.close_all();
  const std::string memos = testing_support::read_file("litref.dbt");
  EXPECT_NE(memos.find(b255), std::string::npos);
  EXPECT_NE(memos.find(d254), std::string::npos);
  // The joined continuation has to be in the memo, as the cut "ref" field ends before it.
  EXPECT_NE(memos.find(e300 + " more"), std::string::npos);
  EXPECT_EQ(memos.find(a254), std::string::npos);
  EXPECT_EQ(memos.find(c253), std::string::npos);
}

}  // namespace
}  // namespace extract
