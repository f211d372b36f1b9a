// The detail tables after a page loop over three pages: one with many
// inventors, assignees, classes and references, one with a filler assignee
// group and only foreign documents, one without any section.

#include <gtest/gtest.h>

#include <string>

#include "extract/extractor_fixture.h"
#include "extract/page_loop.h"

namespace extract {
namespace {

// Literals with no comma between them join into one list element, so the commas decide where a
// page line ends; moving one changes what the extractors see. The inventors' places reach
// different mappings in fix_place_name: a hyphenated Korean city, a Dutch and a five-digit postal
// code, and the .ANG. spelling.
const std::string kFullPage = page_bytes({
    "<HTML><HEAD><TITLE>United States Patent: 7111111</TITLE></HEAD>",
    "<BODY>",
    "<TABLE WIDTH=\"100%\"> <TR><TD VALIGN=\"TOP\" ALIGN=\"LEFT\" WIDTH=\"10%\">Inventors: </TD>"
    "<TD ALIGN=\"LEFT\" WIDTH=\"90%\"> ",
    " <B>Doe; Jane</B> (Springfield, IL)<B>, Kim; Min-Ho</B> (Suwon-Si, <B>KR</B>)"
    "<B>, Jansen; Piet</B> (2595 AA Den Haag, <B>NL</B>)<B>, Li; Wei</B> (Beijing, <B>CN</B>)"
    "<B>, Dupont; Luc</B> (75008 Paris, <B><I>FR</I></B>)<B>, Berg; Ola</B> (.ANG.lesund, <B>NO</B>) "
    "</TD></TR><TR> <TD VALIGN=\"TOP\" ALIGN=\"LEFT\" WIDTH=\"10%\">Assignee:</TD>",
    "<TD ALIGN=\"LEFT\" WIDTH=\"90%\"> ",
    " ",
    "<B>Acme Corp.</B> ",
    " (Springfield, ",
    "IL)",
    "<BR> ",
    "<B>Widget GmbH</B> ",
    " (Gottingen, ",
    "<B>DE</B>)",
    "<BR> ",
    " ",
    "</TD> ",
    "     <TR><TD VALIGN=TOP ALIGN=\"LEFT\" WIDTH=\"30%\"><B>Current U.S. Class:</B></TD>",
    "     <TD VALIGN=TOP ALIGN=\"RIGHT\" WIDTH=\"70%\"><B>514/44R</B>      ; 514/300; 424/9.1</TD></TR>",
    "     <TR><TD VALIGN=TOP ALIGN=\"LEFT\" WIDTH=\"30%\"><B>Current CPC Class: </B></TD>",
    "     <TD VALIGN=TOP ALIGN=\"RIGHT\" WIDTH=\"70%\">A61K 9/0053&nbsp(20130101); A61P 1/00&nbsp(20180101); "
    "C07D 401/04&nbsp(20130101)</TD></TR>",
    "     <TR><TD VALIGN=TOP ALIGN=\"LEFT\" WIDTH=\"30%\"><B>Current International Class: </B></TD>",
    "     <TD VALIGN=TOP ALIGN=\"RIGHT\" WIDTH=\"70%\">A61K 9/00&nbsp(20060101); A61P 1/00&nbsp(20060101)</TD></TR>",
    "         <CENTER><b>U.S. Patent Documents</b></CENTER>",
    "<TABLE WIDTH=\"100%\"> <TR><TH scope=\"col\" WIDTH=\"33%\"></TH></TR> <TR> <TD ALIGN=\"left\">",
    "<a href=\"/netacgi/nph-Parser?Query=PN%2F4123456\">4123456</a></TD><TD align =left>",
    "December 1986</TD><TD align=left>",
    "Doe</TD></TR><TR><TD align=left>",
    "<a href=\"/netacgi/nph-Parser?Query=PN%2F5999999\">5999999</a></TD><TD align =left>",
    "March 1999</TD><TD align=left>",
    "Roe et al.</TD></TR><TR><TD align=left>",
    "<a href=\"/netacgi/nph-Parser?Query=PN%2F6000001\">6000001</a></TD><TD align =left>",
    "December 1999</TD><TD align=left>",
    "Poe</TD></TR>",
    "</TABLE>",
    "",
    "</TR> </TABLE>         <CENTER><b>Foreign Patent Documents</b></CENTER>",
    "<TABLE WIDTH=\"100%\"> <TR><TD></TD><TH scope=\"col\"></TH></TR> <TR> <TD ALIGN=\"left\">",
    "</TD><TD align=left>WO 97/43869</TD><TD></TD><TD align=left>",
    "Nov 1997</TD><TD></TD><TD align=left>",
    "WO</TD></TR><TR><TD align=left>",
    "</TD><TD align=left>EP 0456789</TD><TD></TD><TD align=left>",
    "Jan 1990</TD><TD></TD><TD align=left>",
    "EP</TD></TR>",
    "</TABLE>",
    "",
    "</TR> </TABLE> <TABLE WIDTH=\"90%\"> <BR> <CENTER><B>Other References</B></CENTER> <TR><TD><ALIGN=LEFT>"
    "<BR>Smith et al., \"Widgets and Their Uses,\" J. Widg., vol. 3, pp. ",
    "1-5 (1999). cited by other",
    ".<BR>Jones, \"Gadgets,\" Gadget Review, 2001. cited by other",
    ".<BR>Brown, \"Gizmos,\" 2003. cited by applicant",
    "</TD></TR> </TABLE>",
    "</BODY></HTML>",
});

// The first assignee group is the "N/A" filler and the second a real one; the foreign documents
// have no U.S. list before them. With no class section and no other references, n2 must not turn
// up in usclass, intclass, cpcclass or litref.
const std::string kSmallPage = page_bytes({
    "<HTML><HEAD><TITLE>United States Patent: 7222222</TITLE></HEAD>",
    "<TR><TD>Inventors:</TD><TD>",
    " <B>Tanaka; Yuki</B> (Tokyo, <B>JP</B>) </TD></TR>",
    "<TR><TD>Assignee:</TD>",
    "<TD>",
    " ",
    "<B>N/A</B>",
    "<BR>",
    "<B>Sony Corporation</B> ",
    " (Tokyo, ",
    "<B>JP</B>)",
    "<BR> ",
    " ",
    "<CENTER><b>Foreign Patent Documents</b></CENTER>",
    "<TR><TD align=left>JP 2001-123456</TD><TD></TD><TD align=left>",
    "Mar 2001</TD><TD></TD><TD align=left>",
    "JP</TD></TR>",
    "",
});

// Still gets a record in ti, since the loop runs the extractors on any regular file, but no row in
// the detail tables.
const std::string kBarePage = page_bytes({"<HTML><BODY>No sections</BODY></HTML>"});

class PageDetails : public ExtractorTest {
 protected:
  // The table's rows as its file holds them after the run.
  Rows table_rows(const char* table, std::initializer_list<std::string_view> fields) {
    // Each table is read back through slot 1, after the run's own tables have been closed.
    engine_.select(kLineSlot);
    engine_.open_table(table);
    return rows(kLineSlot, fields);
  }
};

TEST_F(PageDetails, APageLoopFillsEveryDetailTable) {
  testing_support::write_file("p1.txt", kFullPage);
  testing_support::write_file("p2.txt", kSmallPage);
  testing_support::write_file("p3.txt", kBarePage);
  // Starts at p1.txt and ends at the missing p4.txt.
  run_page_loop(engine_, 1);
  engine_.close_all();

  // On page 2 nrass is 2 although ass gets one row, because the N/A group is counted. Page 3 has
  // neither section, and its counts stay blank instead of becoming 0.
  EXPECT_EQ(table_rows("ti", {"nr", "nrinv", "nrass"}), (Rows{{"n1", "6", "2"}, {"n2", "1", "2"}, {"n3", "", ""}}));
  // Only the first mapping that applies is used: "2595 AA Den Haag" loses its first eight
  // characters to the Dutch postal code rule and stays "Den Haag", without going on to become "The
  // Hague". "75008 Paris" is cut from character 7, and ".ANG.lesund" becomes "A" plus "lesund".
  EXPECT_EQ(table_rows("inv", {"nr", "invnr", "inv", "city", "state", "country"}),
            (Rows{
                {"n1", "1", "Doe; Jane", "Springfield", "IL", "US"},
                {"n1", "2", "Kim; Min-Ho", "Suwon-si", "", "KR"},
                {"n1", "3", "Jansen; Piet", "Den Haag", "", "NL"},
                {"n1", "4", "Li; Wei", "Beijing", "", "CN"},
                {"n1", "5", "Dupont; Luc", "Paris", "", "FR"},
                {"n1", "6", "Berg; Ola", "Alesund", "", "NO"},
                {"n2", "1", "Tanaka; Yuki", "Tokyo", "", "JP"},
            }));
  // assnr is the group's position on the page, not a count of rows: page 2's N/A group takes
  // number 1 and writes nothing, so the real assignee stands as 2.
  EXPECT_EQ(table_rows("ass", {"nr", "assnr", "ass", "city", "state", "country"}),
            (Rows{
                {"n1", "1", "Acme Corp.", "Springfield", "IL", "US"},
                {"n1", "2", "Widget GmbH", "Goettingen", "", "DE"},
                {"n2", "2", "Sony Corporation", "Tokyo", "", "JP"},
            }));
  // classnr follows the order on the page from 1; the bold tags and the blanks before the
  // semicolon are gone.
  EXPECT_EQ(table_rows("usclass", {"nr", "usclass", "classnr"}),
            (Rows{{"n1", "514/44R", "1"}, {"n1", "514/300", "2"}, {"n1", "424/9.1", "3"}}));
  // The page's "&nbsp" becomes one blank before the bracketed date. This section stands after the
  // CPC one on the page, and each table must take only its own classes.
  EXPECT_EQ(table_rows("intclass", {"nr", "intclass", "classnr"}),
            (Rows{{"n1", "A61K 9/00 (20060101)", "1"}, {"n1", "A61P 1/00 (20060101)", "2"}}));
  EXPECT_EQ(table_rows("cpcclass", {"nr", "cpcclass", "classnr"}),
            (Rows{{"n1", "A61K 9/0053 (20130101)", "1"},
                  {"n1", "A61P 1/00 (20180101)", "2"},
                  {"n1", "C07D 401/04 (20130101)", "3"}}));
  // U.S. documents count refnr from 1, foreign ones from 1001. Both counts start again on each
  // page: page 2 begins at 1001, not at 1003, and does so without any U.S. documents.
  EXPECT_EQ(table_rows("kordel", {"nr", "us", "refnr", "patnr", "date", "name"}),
            (Rows{
                {"n1", "Y", "1", "4123456", "December 1986", "Doe"},
                {"n1", "Y", "2", "5999999", "March 1999", "Roe et al."},
                {"n1", "Y", "3", "6000001", "December 1999", "Poe"},
                {"n1", "N", "1001", "WO 97/43869", "Nov 1997", "WO"},
                {"n1", "N", "1002", "EP 0456789", "Jan 1990", "EP"},
                {"n2", "N", "1001", "JP 2001-123456", "Mar 2001", "JP"},
            }));
  // The first reference is spread over two page lines and comes back as one text. The full stop
  // before each break tag is dropped, so each reference ends with its "cited by" words.
  EXPECT_EQ(table_rows("litref", {"nr", "refnr", "ref", "fullref"}),
            (Rows{
                {"n1", "1",
                 "Smith et al., \"Widgets and Their Uses,\" J. Widg., vol. 3, pp. 1-5 (1999). cited by other", ""},
                {"n1", "2", "Jones, \"Gadgets,\" Gadget Review, 2001. cited by other", ""},
                {"n1", "3", "Brown, \"Gizmos,\" 2003. cited by applicant", ""},
            }));
  // Neither the N/A group nor a page without sections may raise an alert.
  EXPECT_TRUE(screen_.alerts().empty());
}

}  // namespace
}  // namespace extract
