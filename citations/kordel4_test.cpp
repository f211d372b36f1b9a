/*
 * Runs the whole citation phase in a scratch directory. Each test makes a small ti.dbf, writes the
 * input files, queues the answers on a fake console and calls kordel4, then checks the tables and
 * files left behind. Everything must be queued before the call, since the phase asks its questions
 * while it runs.
 */
#include "citations/kordel4.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "citations/search_links.h"
#include "console/fake_console.h"
#include "extract/structure_table.h"
#include "tables/error_report.h"
#include "tables/table_engine.h"
#include "testing/scratch_dir.h"

namespace citations {
namespace {

using console::Key;

// Three hits whose numbers differ in form: seven digits, eight digits, and letters before the
// digits. The page's own count agrees with its rows, so each gives a citing row with tc 3.
const std::string kResultsPage =
    "<HTML><HEAD><TITLE>Search Results</TITLE></HEAD><BODY>\n"
    "<I>Results of Search in db for:</I> <B>REF/RE41234</B>: 3 patents.\n"
    "<TABLE>\n"
    "<TR><TD valign=top>1</TD>\n"
    "<TD><A  HREF=/s?S1=5234567.PN.>5,234,567</A></TD>\n"
    "<TD valign=top><A HREF=/s?x>A widget</A></TD>\n"
    "<TR><TD valign=top>2</TD>\n"
    "<TD><A  HREF=/s?S1=10123456.PN.>10,123,456</A></TD>\n"
    "<TD valign=top><A HREF=/s?x>A gadget</A></TD>\n"
    "<TR><TD valign=top>3</TD>\n"
    "<TD><A  HREF=/s?S1=RE42345.PN.>RE42,345</A></TD>\n"
    "<TD valign=top><A HREF=/s?x>A gizmo</A></TD>\n"
    "</TABLE></BODY></HTML>\n";
// Stands for a search with a single hit. It yields the cited number PP12345 but no citing number,
// hence a row with tc 1 and a blank citing field.
const std::string kSingleHitPage =
    "<HTML><HEAD><TITLE>Single Document</TITLE>\n"
    "<META HTTP-EQUIV=\"REFRESH\" CONTENT=\"1;URL=/s?OS=ref/PP12345&RS=REF/PP12345\">\n";
const std::string kNoMatchPage = "<HTML><BODY>No patents have matched your query</BODY></HTML>\n";

// The error report is pointed at this fixture's screen_, so the destructor takes the pointer away
// again before that member is destroyed.
class Kordel4Test : public ::testing::Test {
 protected:
  Kordel4Test() { tables::set_report_console(&screen_); }
  ~Kordel4Test() override { tables::set_report_console(nullptr); }

  // Creates ti.dbf with one record per number and closes it, so that the phase starts with no
  // table open. Field indexes count from 0, so index 1 is patnr; nr and tc are left unwritten.
  void make_patent_table(const std::vector<std::string>& numbers) {
    engine_.select(1);
    extract::new_structure_table(engine_);
    extract::add_field_row(engine_, "nr", "c", 10);
    extract::add_field_row(engine_, "patnr", "c", 25);
    extract::add_field_row(engine_, "tc", "n", 5, 0);
    extract::create_table_from_structure(engine_, "ti");
    tables::Table& ti = engine_.table();
    for (const std::string& number : numbers) {
      ti.append_record();
      ti.write_text(1, number);
    }
    engine_.close_all();
  }

  // Answers "n" (no download) and takes start number `start`.
  void answer(const std::string& start) {
    // The yes/no answer is a single key with no Enter after it, while the start number is ended by
    // one.
    screen_.type("n");
    screen_.type(start);
    screen_.press(Key::Enter);
  }

  // Every record of a table, fields joined by "|".
  std::vector<std::string> records(const std::string& table_name) {
    // Closing everything first lets the table be opened afresh, whatever the phase left open. The
    // text of each field keeps its padding, so expected values need their blanks too.
    engine_.close_all();
    engine_.open_table(table_name);
    tables::Table& table = engine_.table();
    std::vector<std::string> out;
    for (table.go_first(); !table.at_end(); table.skip(1)) {
      std::string record;
      for (std::size_t f = 0; f < table.fields().size(); ++f) {
        if (f > 0) record += "|";
        record += table.read_text(static_cast<int>(f));
      }
      out.push_back(record);
    }
    engine_.close_all();
    return out;
  }

  testing_support::ScratchDir dir_;
  tables::Engine engine_;
  console::FakeConsole screen_;
};

// Pads to the 15 characters of the patnr and citing fields. A longer string would be cut to 15.
std::string p15(std::string s) {
  s.resize(15, ' ');
  return s;
}

// Takes one page of each kind through the phase: q1 gives three rows, the empty q2 none, q3 one,
// and q4 none.
TEST_F(Kordel4Test, WholePhaseOverThePageKinds) {
  make_patent_table({"RE41234", "PP12345", "5234567"});
  // The lines end in CR CR LF. The import splits at CR LF, so the first CR stays in the record,
  // which is why the cited records below read "RE41234\r". The closing x has no line end and comes
  // in without one.
  testing_support::write_file("list.txt", "RE41234\r\r\nPP12345\r\r\n5234567\r\r\nx\x1a");
  testing_support::write_file("q1.htm", kResultsPage);
  testing_support::write_file("q2.htm", "");
  testing_support::write_file("q3.htm", kSingleHitPage);
  testing_support::write_file("q4.htm", kNoMatchPage);
  // There is no q5.htm, and the loop ends at that gap, so q6.htm is never converted.
  testing_support::write_file("q6.htm", kSingleHitPage);
  answer("1");

  kordel4(engine_, screen_);

  for (const char* converted : {"q1.txt", "q2.txt", "q3.txt", "q4.txt"}) {
    EXPECT_TRUE(std::filesystem::exists(converted)) << converted;
  }
  EXPECT_FALSE(std::filesystem::exists("q6.txt"));
  EXPECT_FALSE(std::filesystem::exists("data.dbf"));
  EXPECT_TRUE(std::filesystem::exists("patnr.ntx"));

  EXPECT_EQ(records("citing"), (std::vector<std::string>{
                                   p15("RE41234") + "|    3|" + p15("5234567"),
                                   p15("RE41234") + "|    3|" + p15("10123456"),
                                   p15("RE41234") + "|    3|" + p15("RE42345"),
                                   p15("PP12345") + "|    1|" + p15(""),
                               }));
  EXPECT_EQ(records("cited"), (std::vector<std::string>{p15("RE41234\r"), p15("PP12345\r"),
                                                        p15("5234567\r"), p15("x")}));
  // temp.dbf is left describing cited.dbf.
  const std::vector<std::string> structure = records("temp");
  // cited.dbf has one field, so its description is a single record.
  ASSERT_EQ(structure.size(), 1u);
  EXPECT_EQ(structure[0].substr(0, 6), "patnr ");
  // The three rows with tc 3 form one group and give links to their citing patents; the row with
  // tc 1 gives a link built on its cited number.
  EXPECT_EQ(testing_support::read_file("list2.txt"),
            citing_number_link("5234567") + "\r\r\n" + citing_number_link("10123456") + "\r\r\n" +
                citing_number_link("RE42345") + "\r\r\n" + cited_number_link("PP12345") +
                "\r\r\nx\x1a");
  const std::vector<std::string> ti = records("ti");
  ASSERT_EQ(ti.size(), 3u);
  // tc is the last field of ti.dbf and five wide, so the last five characters of a joined record
  // are the right-aligned count. 5234567 occurs as a citing number but has no citing row under
  // patnr, so its count is 0.
  EXPECT_EQ(ti[0].substr(ti[0].size() - 5), "    3");
  EXPECT_EQ(ti[1].substr(ti[1].size() - 5), "    1");
  EXPECT_EQ(ti[2].substr(ti[2].size() - 5), "    0");
}

// No page is supplied, so citing.dbf gets no rows, but its layout can still be checked.
TEST_F(Kordel4Test, CountFieldOfCitingIsFiveDigitsWide) {
  make_patent_table({"RE41234"});
  testing_support::write_file("list.txt", "x\x1a");
  answer("1");
  kordel4(engine_, screen_);
  engine_.open_table("citing");
  const std::vector<tables::FieldInfo>& fields = engine_.table().fields();
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[1].name, "TC");
  EXPECT_EQ(fields[1].type, 'N');
  EXPECT_EQ(fields[1].width, 5);
  EXPECT_EQ(fields[1].decimals, 0);
  engine_.close_all();
}

// Both pages would give rows. Starting at 5 leaves q1.htm unconverted, and the one row comes from
// q5.htm.
TEST_F(Kordel4Test, StartNumberSkipsEarlierPages) {
  make_patent_table({"RE41234", "PP12345"});
  testing_support::write_file("list.txt", "x\x1a");
  testing_support::write_file("q1.htm", kResultsPage);
  testing_support::write_file("q5.htm", kSingleHitPage);
  answer("5");
  kordel4(engine_, screen_);
  EXPECT_FALSE(std::filesystem::exists("q1.txt"));
  EXPECT_EQ(records("citing"), std::vector<std::string>{p15("PP12345") + "|    1|" + p15("")});
}

// There is a q2.txt but no q2.htm, and its row still arrives, so the loop goes by the text file.
// The q1 page adds no row; it gives the loop a page 1 to start from.
TEST_F(Kordel4Test, PageTextLeftFromAnEarlierRunIsRead) {
  make_patent_table({"PP12345"});
  testing_support::write_file("list.txt", "x\x1a");
  testing_support::write_file("q1.htm", kNoMatchPage);
  testing_support::write_file("q2.txt", "<TITLE>Single Document</TITLE>\r\nRS=REF/PP12345\">\r\n");
  answer("1");
  kordel4(engine_, screen_);
  EXPECT_EQ(records("citing"), std::vector<std::string>{p15("PP12345") + "|    1|" + p15("")});
}

TEST_F(Kordel4Test, MissingListRaisesTheImportOpenError) {
  make_patent_table({"PP12345"});
  testing_support::write_file("q1.htm", kSingleHitPage);
  answer("1");
  // The choice is queued ahead of the alert. Index 2 carries on after the error, so cited.dbf
  // stays empty while the page still adds its row to citing.dbf.
  screen_.choose(2);  // "Default"
  kordel4(engine_, screen_);
  ASSERT_EQ(screen_.alerts().size(), 1u);
  std::string message;
  for (const std::string& line : screen_.alerts()[0].lines) message += line + "\n";
  EXPECT_NE(message.find("SDF/1001"), std::string::npos) << message;
  EXPECT_NE(message.find("Open error"), std::string::npos) << message;
  EXPECT_EQ(screen_.alerts()[0].buttons, (std::vector<std::string>{"Quit", "Retry", "Default"}));
  EXPECT_TRUE(records("cited").empty());
  EXPECT_EQ(records("citing").size(), 1u);
}

}  // namespace
}  // namespace citations
