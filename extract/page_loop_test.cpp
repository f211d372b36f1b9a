/*
 * Runs the page loop on small pages written into a scratch directory and checks the files it
 * leaves. The PageLoopRun fixture creates the tables, runs the loop and closes everything before a
 * test body starts, so its tests look only at the results on disk: one reads ti.dbf through a new
 * engine against expected_records, the other through Python's dbfread. A separate test needs no
 * fixture; it compares conversion followed by the page loop with the combined loop, file by file.
 */
#include "extract/page_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "extract/line_table_file.h"
#include "extract/page_context.h"
#include "intake/page_normalizer.h"
#include "tables/table_engine.h"
#include "tables/text_rules.h"
#include "testing/host_tools.h"
#include "testing/program_run.h"
#include "testing/scratch_dir.h"

namespace extract {
namespace {

std::string crlf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Three pages, the middle one empty, then a gap before p5.
void write_pages() {
  // The title and the abstract are each spread over two lines, which must come back joined by one
  // blank, with the bold tags dropped from the title.
  testing_support::write_file(
      "p1.txt", crlf({
                    "<HTML><HEAD><TITLE>United States Patent: 6,543,210</TITLE></HEAD>",
                    "<TABLE><TR><TD align=\"right\"> <b>",
                    "     September 12, 2000",
                    "</b></TD>",
                    "</TR>",
                    "</TABLE>",
                    "<HR>",
                    "       <FONT size=\"+1\"> Method for",
                    "     cleaning <B>widgets</B>",
                    "</FONT><BR>",
                    "       <BR><CENTER><b>Abstract</b></CENTER>",
                    "       <p>A cleaning device",
                    "     works.",
                    "</p>",
                    "       <TR><TH scope=\"row\" nowrap>Appl. No.:",
                    "       </TH><TD align=\"left\" width=\"90%\">",
                    "       <b> 09/072,274</b></TD></TR>",
                    "       <TR><TH scope=\"row\">Filed:",
                    "       </TH><TD align=\"left\" width=\"90%\">",
                    "       <b>May 4, 1998</b></TD></TR>",
                    "<CENTER><b>Foreign Application Priority Data</b></CENTER> <TR><TD align=\"center\">",
                    "Feb 27, 1997",
                    "[JP]</TD><TD></TD><TD></TD><TD align='left'>",
                    "9-043210</TD></TR><TR><TD align=center>",
                    "       <TR><TD valign=\"top\"><b>Field of Search: </b></TD>",
                    "       <TD align=\"right\" valign=\"top\" width=\"70%\">",
                    "       ",
                    " ;707/201 ;707/203",
                    "       </TD></TR>",
                    "       <i>Primary Examiner:</i>  Doe; Jane",
                    "       <i>Assistant Examiner:</i>  Roe; Richard",
                    "       <i>Attorney, Agent or Firm:</i> <coma>Smith, Jones & Partners",
                }));
  // An empty file is still a regular file, so the loop goes on and n2 gets a record with blank
  // fields.
  testing_support::write_file("p2.txt", "");
  testing_support::write_file("p3.txt", crlf({"<TITLE>United States Patent: 5,000,003</TITLE>", "June 1, 1991",
                                              "a", "b", "c", "d", "<FONT size=\"+1\">Third", "</FONT>"}));
  // With p4.txt missing the loop ends before this page, so it must leave no record.
  testing_support::write_file("p5.txt", crlf({"<TITLE>United States Patent: 5,000,005</TITLE>"}));
}

struct Expected {
  const char* nr;
  const char* patnr;
  const char* date;
  int year;
  const char* ti;
  // The ten bytes are a right-aligned block number in ti.dbt, not the abstract's text.
  const char* abs_block;  // the memo field's bytes
  const char* applnr;
  const char* filed;
  const char* priority;
  const char* prior_cy;
  const char* prior_nr;
  const char* fields;
  const char* primex;
  const char* assex;
  const char* attorn;
};

const std::vector<Expected>& expected_records() {
  static const std::vector<Expected> records = {
      {"n1", "6,543,210", "September 12, 2000", 2000, "Method for cleaning widgets", "         1", "09/072,274",
       "May 4, 1998", "Feb 27, 1997", "JP", "9-043210", ";707/201 ;707/203", "Doe; Jane", "Roe; Richard",
       "Smith, Jones & Partners"},
      {"n2", "", "", 0, "", "", "", "", "", "", "", "", "", "", ""},
      {"n3", "5,000,003", "June 1, 1991", 1991, "Third", "", "", "", "", "", "", "", "", "", ""},
  };
  return records;
}

class PageLoopRun : public ::testing::Test {
 protected:
  void SetUp() override {
    write_pages();
    tables::Engine engine;
    create_tables(engine);
    run_page_loop(engine, 1);
    // Each round of the loop ends by selecting the line slot again, whatever slot the extractors
    // left current.
    EXPECT_EQ(engine.current_slot(), kLineSlot);
    // run_page_loop leaves the tables open, so they are closed before the files are examined.
    engine.close_all();
    // The line table's file is complete, valid and empty when it is closed.
    EXPECT_EQ(testing_support::read_file("data.dbf").size(), 67u);
    // Comes after the size check, which needs the file; the first test then expects data.dbf to be
    // gone.
    delete_line_table_file();
  }

  // A member, so the directory exists before SetUp writes into it and lasts until the test body
  // has run.
  testing_support::ScratchDir dir_;
};

TEST_F(PageLoopRun, FillsThePatentTableFieldByField) {
  EXPECT_FALSE(std::filesystem::exists("data.dbf"));
  EXPECT_TRUE(std::filesystem::exists("nr.ntx"));
  tables::Engine engine;
  engine.open_table("ti");
  tables::Table& ti = engine.table();
  // One record each for p1 to p3. ASSERT stops the test here on any other count, before at(r)
  // could run past the expected list.
  ASSERT_EQ(ti.record_count(), 3u);
  // Trims only on the right, so leading blanks count in the comparison, as in the abs value.
  auto text_of = [&](const char* field) { return std::string(text::trim_right(ti.read_raw(ti.field_index(field)))); };
  std::size_t r = 0;
  for (ti.go_first(); !ti.at_end(); ti.skip(), ++r) {
    const Expected& e = expected_records().at(r);
    SCOPED_TRACE(e.nr);
    // Compared untrimmed: "n1" must be filled with eight blanks to the field's ten characters.
    EXPECT_EQ(ti.read_text(ti.field_index("nr")), std::string(e.nr) + std::string(10 - std::string(e.nr).size(), ' '));
    EXPECT_EQ(text_of("patnr"), e.patnr);
    EXPECT_EQ(text_of("date"), e.date);
    EXPECT_EQ(ti.read_number(ti.field_index("year")), e.year);
    EXPECT_EQ(text_of("ti"), e.ti);
    EXPECT_EQ(text_of("abs"), std::string(e.abs_block));
    EXPECT_EQ(text_of("applnr"), e.applnr);
    EXPECT_EQ(text_of("filed"), e.filed);
    EXPECT_EQ(text_of("priority"), e.priority);
    EXPECT_EQ(text_of("prior_cy"), e.prior_cy);
    EXPECT_EQ(text_of("prior_nr"), e.prior_nr);
    EXPECT_EQ(text_of("fields"), e.fields);
    EXPECT_EQ(text_of("primex"), e.primex);
    EXPECT_EQ(text_of("assex"), e.assex);
    EXPECT_EQ(text_of("attorn"), e.attorn);
    EXPECT_EQ(text_of("tc"), "");
  }
  engine.close_all();
  const std::string memo = testing_support::read_file("ti.dbt");
  // Memo blocks are 512 bytes and block 0 is the header, so the text of block 1, the number in
  // abs, starts at byte 512. Taking the rest of the file also shows that only page 1 wrote a memo.
  // The closing p tag is kept, and two 1A bytes end the text.
  EXPECT_EQ(memo.substr(512), std::string("A cleaning device works. </p>\x1A\x1A"));
}

TEST_F(PageLoopRun, ReadsBackWithDbfread) {
  // Missing dbfread is reported as a line of output with exit code 0, which the test turns into a
  // skip. None prints as empty text, so a blank number and a stored zero look different.
  testing_support::write_file("read_ti.py",
                              "import sys\n"
                              "try:\n"
                              "    import dbfread\n"
                              "except ImportError:\n"
                              "    print('no dbfread')\n"
                              "    sys.exit(0)\n"
                              "for r in dbfread.DBF('ti.dbf', encoding='latin-1', lowernames=True):\n"
                              "    print('|'.join(str(r[f] if r[f] is not None else '') for f in\n"
                              "        ('nr', 'patnr', 'date', 'year', 'ti', 'abs', 'applnr', 'priority', 'prior_cy',\n"
                              "         'fields', 'attorn')))\n");
  if (!testing_support::host_tools_runnable()) GTEST_SKIP() << "python3 runs on the build machine, not under Windows";
  const std::string out = testing_support::run_program("/usr/bin/python3", {"read_ti.py"}, "").out;
  if (out.empty() || out.find("no dbfread") != std::string::npos)
    GTEST_SKIP() << "python3 with dbfread is not installed (apt-get install python3-dbfread)";
  // dbfread follows the block number into ti.dbt, so abs shows the text here. The 0 for n2 means
  // that year holds a zero, not blanks.
  EXPECT_EQ(out,
            "n1|6,543,210|September 12, 2000|2000|Method for cleaning widgets|A cleaning device works. </p>|"
            "09/072,274|Feb 27, 1997|JP|;707/201 ;707/203|Smith, Jones & Partners\n"
            "n2|||0|||||||\n"
            "n3|5,000,003|June 1, 1991|1991|Third||||||\n");
}

// Every file of the current directory and its bytes.
std::map<std::string, std::string> files_here() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    // Keyed by name without a directory, so that the maps of two scratch directories can be
    // compared.
    if (entry.is_regular_file()) files[entry.path().filename().string()] = testing_support::read_file(entry.path());
  }
  return files;
}

// The page loop that converts each page right before it takes it leaves the
// same files as the conversion of every page followed by the page loop: a
// gap in the pages, text files left from before, and a text file that
// cannot be written.
TEST(ConvertAndRunPageLoop, LeavesTheFilesOfConversionThenPageLoop) {
  const std::string page = "<HTML><HEAD><TITLE>United States Patent: 7,000,001</TITLE></HEAD>\n"
                           "     June 1, 2001\na\nb\nc\nd\n       <FONT size=\"+1\"> A title\n</FONT><BR>\n";
  struct Case {
    const char* what;
    std::vector<std::string> htm;      // pages downloaded
    std::vector<std::string> old_txt;  // text files left by an earlier run
  };
  // In the second case p3.htm is missing but the old p3.txt and p4.txt exist. run_page_loop looks
  // only for text files and so goes on through them; the combined loop has to do the same.
  const Case cases[] = {
      {"pages 1 to 3", {"p1", "p2", "p3"}, {}},
      {"gap after 2, older text files go on", {"p1", "p2", "p5"}, {"p3", "p4", "p9"}},
      {"no pages at all", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto set_up = [&] {
      for (const std::string& name : c.htm) testing_support::write_file(name + ".htm", page + name + "\n");
      for (const std::string& name : c.old_txt) testing_support::write_file(name + ".txt", "old\r\n" + page);
    };
    std::map<std::string, std::string> one_after_the_other;
    {
      testing_support::ScratchDir dir;
      set_up();
      intake::convert_pages('p', 1);
      tables::Engine engine;
      create_tables(engine);
      run_page_loop(engine, 1);
      engine.close_all();
      one_after_the_other = files_here();
    }
    testing_support::ScratchDir dir;
    set_up();
    tables::Engine engine;
    create_tables(engine);
    convert_and_run_page_loop(engine, 1);
    engine.close_all();
    // Covers names and bytes of the text files, data.dbf and the output tables alike.
    EXPECT_EQ(files_here(), one_after_the_other);
  }
}

}  // namespace
}  // namespace extract
