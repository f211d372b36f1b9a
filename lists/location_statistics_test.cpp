/*
 * These tests build small patent, inventor and assignee tables, run the location statistics over
 * them and check what is left on disk. run_lists makes the tables, writes the patent number list,
 * runs the statistics and closes everything, after which the helpers reopen the files to read them
 * back. Number columns are compared as field text, so width, blanks and rounding all count. The
 * last tests leave out the page index and answer the error report through the fake console.
 */
#include "lists/location_statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/fake_console.h"
#include "lists/patent_lists.h"
#include "lists/test_tables.h"
#include "tables/error_report.h"
#include "tables/table_engine.h"
#include "testing/scratch_dir.h"

namespace lists {
namespace {

using test_tables::Patent;
using test_tables::Place;
using test_tables::WordRow;
using testing_support::read_file;

// Holds the scratch directory, the console and the table engine that the steps of a test share.
// TearDown closes the tables itself because a test ended by QuitRun never reaches the close in
// run_lists.
class LocationStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override { tables::set_report_console(&screen_); }
  void TearDown() override {
    engine_.close_all();
    tables::set_report_console(nullptr);
  }

  // The driver's steps 5 and 6 over tables made from `run`.
  void run_lists(const test_tables::Run& run, const std::string& map_choice) {
    test_tables::make_run_tables(engine_, run);
    write_patent_number_list(engine_, screen_);
    location_statistics(engine_, screen_, map_choice);
    // The last pass leaves its tables open; closing them here lets the checks open the same files
    // afresh.
    engine_.close_all();
  }

  std::vector<WordRow> words() { return test_tables::read_words(engine_); }

  // Declared before engine_ and therefore destroyed after it, when the engine no longer holds
  // files in the directory.
  testing_support::ScratchDir dir_;
  console::FakeConsole screen_;
  tables::Engine engine_;
};

// Every row gets `nr`, so callers leave the first member of `place` empty.
std::vector<Place> same_place(const std::string& nr, int count, const Place& place) {
  std::vector<Place> rows(static_cast<std::size_t>(count), place);
  for (Place& row : rows) row.nr = nr;
  return rows;
}

TEST_F(LocationStatisticsTest, FractionalCountIsRoundedToFiveDecimalsAtEveryStep) {
  struct Case {
    int inventors;
    const char* fwordcount;
  };
  // The sum is rounded each time it is stored. Three inventors give 0.33333, 0.66666 and 0.99999;
  // six start from 0.16667 and pass 0.33334, 0.50001, 0.66668 and 0.83335 to end at 1.00002.
  // Adding first and rounding once would give 1.00000 in every case.
  for (const Case c : {Case{1, "   1.00000"}, Case{2, "   1.00000"}, Case{3, "   0.99999"},
                       Case{6, "   1.00002"}, Case{7, "   1.00002"}}) {
    SCOPED_TRACE(c.inventors);
    run_lists({.patents = {{"n1", "P1", c.inventors}},
               .inventors = same_place("n1", c.inventors, {"", "Springfield", "IL", "US"})},
              "inv");
    // Right-aligned in a field of six, which works with five blanks because each count here has
    // one digit.
    const std::string count = std::string(5, ' ') + std::to_string(c.inventors);
    // However many inventors share the place, it is one patent, so patcount stays 1, and the
    // unique index gives the place a single row.
    EXPECT_EQ(words(), (std::vector<WordRow>{{"Springfield IL, US", "     1", count, c.fwordcount}}));
    EXPECT_EQ(read_file("cit_inv.txt"), "Springfield IL, US\r\n\x1a");
  }
}

// The tables of one run and the two results expected from it: the bytes of the place list, SUB
// included, and the rows of words.dbf.
struct Scenario {
  const char* name;
  std::vector<Patent> patents;
  std::vector<Place> inventors;
  std::string place_list;
  std::vector<WordRow> words;
};

// The place list and the words table can name a place differently: "Haifa, Israel" in the list is
// "Haifa, IL" in the table. A row with no usable place gets neither a line nor a words row, but
// still counts in its patent's total, so the Texas row of "empty cities" gets 1/2 and not 1. A
// blank inventor count reads as 0; the division is then skipped and fwordcount keeps its ten
// blanks.
TEST_F(LocationStatisticsTest, CountsOfSmallRuns) {
  // Order follows the bytes of city, state and country: a leading blank first, capitals before
  // small letters. "Springfield, FR" comes after the IL and MA rows because non-U.S. rows carry
  // the state "XX" while the index is built; with a blank state it would come before them.
  const Scenario scenarios[] = {
      {"two patents in Paris",
       {{"n1", "P1", 1}, {"n2", "P2", 1}},
       {{"n1", "Paris", "", "FR"}, {"n2", "Paris", "", "FR"}},
       "Paris, FR\r\n\x1a",
       {{"Paris, FR", "     2", "     2", "   2.00000"}}},
      {"two inventors in Haifa",
       {{"n1", "P1", 2}},
       {{"n1", "Haifa", "", "IL"}, {"n1", "Haifa", "", "IL"}},
       "Haifa, Israel\r\n\x1a",
       {{"Haifa, IL", "     1", "     2", "   1.00000"}}},
      {"empty cities",
       {{"n1", "P1", 2}},
       {{"n1", "", "", "FR"}, {"n1", "", "TX", "US"}},
       " TX, US\r\n\x1a",
       {{" TX, US", "     1", "     1", "   0.50000"}}},
      {"city beginning with a tab",
       {{"n1", "P1", 2}},
       {{"n1", "\tLyon", "", "FR"}, {"n1", "Lyon", "", "FR"}},
       "Lyon, FR\r\n\x1a",
       {{"Lyon, FR", "     1", "     1", "   0.50000"}}},
      {"Springfield IL and MA",
       {{"n1", "P1", 2}},
       {{"n1", "Springfield", "MA", "US"}, {"n1", "Springfield", "IL", "US"}},
       "Springfield IL, US\r\nSpringfield MA, US\r\n\x1a",
       {{"Springfield IL, US", "     1", "     1", "   0.50000"},
        {"Springfield MA, US", "     1", "     1", "   0.50000"}}},
      // A page key is sought with its blanks: n1 does not take the rows of n10.
      {"page keys n1 and n10",
       {{"n1", "P1", 1}, {"n10", "P10", 1}},
       {{"n10", "Paris", "", "FR"}, {"n1", "Rome", "", "IT"}},
       "Paris, FR\r\nRome, IT\r\n\x1a",
       {{"Paris, FR", "     1", "     1", "   1.00000"}, {"Rome, IT", "     1", "     1", "   1.00000"}}},
      // Rows of a page without a patent record are counted as rows only.
      {"row without its patent",
       {{"n1", "P1", 1}},
       {{"n1", "Oslo", "", "NO"}, {"n9", "Oslo", "", "NO"}},
       "Oslo, NO\r\n\x1a",
       {{"Oslo, NO", "     1", "     2", "   1.00000"}}},
      {"blank inventor count",
       {{"n1", "P1", 0}},
       {{"n1", "Oslo", "", "NO"}},
       "Oslo, NO\r\n\x1a",
       {{"Oslo, NO", "     1", "     1", "          "}}},
      {"place list order",
       {{"n1", "P1", 7}},
       {{"n1", "Zurich", "", "CH"},
        {"n1", "aachen", "", "DE"},
        {"n1", "Springfield", "", "FR"},
        {"n1", "Springfield", "MA", "US"},
        {"n1", "Aachen", "", "DE"},
        {"n1", " Bonn", "", "DE"},
        {"n1", "Springfield", "IL", "US"}},
       " Bonn, DE\r\nAachen, DE\r\nSpringfield IL, US\r\nSpringfield MA, US\r\nSpringfield, FR\r\n"
       "Zurich, CH\r\naachen, DE\r\n\x1a",
       {{" Bonn, DE", "     1", "     1", "   0.14286"},
        {"Aachen, DE", "     1", "     1", "   0.14286"},
        {"Springfield IL, US", "     1", "     1", "   0.14286"},
        {"Springfield MA, US", "     1", "     1", "   0.14286"},
        {"Springfield, FR", "     1", "     1", "   0.14286"},
        {"Zurich, CH", "     1", "     1", "   0.14286"},
        {"aachen, DE", "     1", "     1", "   0.14286"}}},
  };
  // All scenarios run in one directory, so each also shows that a run replaces the tables, indexes
  // and list of the run before.
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    run_lists({.patents = s.patents, .inventors = s.inventors}, "inv");
    EXPECT_EQ(read_file("cit_inv.txt"), s.place_list);
    EXPECT_EQ(words(), s.words);
  }
}

// The share of a row is taken from the count stored in ti.dbf, not from the rows found: nrass is 2
// and one row exists, so the fraction is 0.50000 while wordcount is 1.
TEST_F(LocationStatisticsTest, AssigneeMapUsesAssTableAndNrass) {
  // nrass counts an assignee group that was not stored.
  run_lists({.patents = {{"n1", "P1", 1, 2}},
             .inventors = {{"n1", "Paris", "", "FR"}},
             .assignees = {{"n1", "Armonk", "NY", "US"}}},
            "ass");
  EXPECT_EQ(read_file("cit_ass.txt"), "Armonk NY, US\r\n\x1a");
  EXPECT_FALSE(std::filesystem::exists("cit_inv.txt"));
  EXPECT_EQ(words(), (std::vector<WordRow>{{"Armonk NY, US", "     1", "     1", "   0.50000"}}));
}

// The key expression and unique flag stored in an index file's header.
std::string key_expression(const std::string& index_file) {
  const std::string bytes = read_file(index_file);
  // Keeps the read below inside the string and turns a missing or cut-off index into a readable
  // mismatch.
  if (bytes.size() < 1024) return "<no index>";
  // Building the string from a char pointer stops at the first zero byte, which ends the
  // expression in the header.
  return std::string(bytes.c_str() + 22);
}
// 1 for an index built while the engine's unique setting was on, 0 otherwise; at() throws if the
// file is too short to hold the flag.
int unique_flag(const std::string& index_file) { return read_file(index_file).at(278); }

// One row of temp2.dbf. State and country keep their blanks, so that a blank state can be told
// from "XX".
struct CopyRow {
  std::string nr, city, state, country;
  bool operator==(const CopyRow&) const = default;
};

// Opens the table without an index, so the rows come in stored order, which is the order of the
// inventors given to the run.
std::vector<CopyRow> read_copy(tables::Engine& engine) {
  engine.close_all();
  engine.open_table("temp2");
  tables::Table& t = engine.table();
  std::vector<CopyRow> rows;
  for (t.go_first(); !t.at_end(); t.skip()) {
    rows.push_back({test_tables::trimmed(t.read_text(t.field_index("nr"))),
                    test_tables::trimmed(t.read_text(t.field_index("city"))), t.read_text(t.field_index("state")),
                    t.read_text(t.field_index("country"))});
  }
  engine.close_all();
  return rows;
}

// Reads temp.dbf, which still holds the field list that words.dbf was created from. Length and
// decimals are joined untrimmed, three characters each, so a text field with no decimals ends in
// three blanks: "word c 80   ".
std::vector<std::string> structure_rows(tables::Engine& engine) {
  engine.close_all();
  engine.open_table("temp");
  tables::Table& t = engine.table();
  std::vector<std::string> rows;
  for (t.go_first(); !t.at_end(); t.skip()) {
    rows.push_back(test_tables::trimmed(t.read_text(t.field_index("FIELD_NAME"))) + " " +
                   t.read_text(t.field_index("FIELD_TYPE")) + t.read_text(t.field_index("FIELD_LEN")) +
                   t.read_text(t.field_index("FIELD_DEC")));
  }
  engine.close_all();
  return rows;
}

// Follows one run through all its files. Springfield has two of the three rows of n1, so it gets
// one patent, two rows and 0.33333 + 0.33333 = 0.66666. The German row without a city is in no
// list, yet it stays in temp2.dbf and halves the share of Paris.
TEST_F(LocationStatisticsTest, RunOfTwoPagesLeavesEveryFile) {
  run_lists({.patents = {{"n1", "RE41234", 3}, {"n2", "5", 2}},
             .inventors = {{"n1", "Springfield", "IL", "US"},
                           {"n1", "Haifa", "", "IL"},
                           {"n1", "Springfield", "IL", "US"},
                           {"n2", "Paris", "", "FR"},
                           {"n2", "", "", "DE"}}},
            "inv");

  EXPECT_EQ(read_file("list.txt"), "RE41234\r\r\n5\r\r\nx\x1a");
  // The list file stays beside its copy; cit_inv.txt differs from it only by the missing first CR
  // LF, as the place list is not widened.
  EXPECT_EQ(read_file("temp.txt"), "\r\nHaifa, Israel\r\nParis, FR\r\nSpringfield IL, US\r\n\x1a");
  EXPECT_EQ(read_file("cit_inv.txt"), "Haifa, Israel\r\nParis, FR\r\nSpringfield IL, US\r\n\x1a");
  EXPECT_EQ(words(), (std::vector<WordRow>{{"Haifa, IL", "     1", "     1", "   0.33333"},
                                           {"Paris, FR", "     1", "     1", "   0.50000"},
                                           {"Springfield IL, US", "     1", "     2", "   0.66666"}}));
  // The non-U.S. rows have blank states again, so no "XX" outlives the run.
  EXPECT_EQ(read_copy(engine_), (std::vector<CopyRow>{{"n1", "Springfield", "IL", "US"},
                                                      {"n1", "Haifa", "  ", "IL"},
                                                      {"n1", "Springfield", "IL", "US"},
                                                      {"n2", "Paris", "  ", "FR"},
                                                      {"n2", "", "  ", "DE"}}));
  EXPECT_EQ(key_expression("city2.ntx"), "city + state + country");
  EXPECT_EQ(unique_flag("city2.ntx"), 1);
  EXPECT_EQ(key_expression("word.ntx"), "word");
  EXPECT_EQ(unique_flag("word.ntx"), 0);
  // This name belonged to the page index of ti.dbf until the last pass rebuilt it over temp2.dbf,
  // so the page index must not be needed after that.
  EXPECT_EQ(key_expression("nr.ntx"), "nr + city + state + country");
  EXPECT_EQ(unique_flag("nr.ntx"), 0);
  EXPECT_EQ(structure_rows(engine_), (std::vector<std::string>{"word c 80   ", "varname c 10   ",
                                                               "patcount n  6  0", "wordcount n  6  0",
                                                               "fwordcount n 10  5"}));
  // Both lists go through the same console: the first closes with "x", the second with an empty
  // line.
  EXPECT_EQ(screen_.printed(), (std::vector<std::string>{"RE41234", "5", "x", "Haifa, Israel", "Paris, FR",
                                                         "Springfield IL, US", ""}));
  EXPECT_TRUE(screen_.alerts().empty());
}

// The nr.ntx built for the place run of pass 4 holds "XX" for no row: the
// blank states reached it through the open index.
TEST_F(LocationStatisticsTest, BlankStatesAreWrittenThroughTheOpenIndex) {
  run_lists({.patents = {{"n1", "P1", 2}},
             .inventors = {{"n1", "Paris", "", "FR"}, {"n1", "Paris", "TX", "US"}}},
            "inv");
  engine_.open_table("temp2");
  tables::Table& copy = engine_.table();
  copy.open_index("nr");
  std::vector<std::string> states;
  for (copy.go_first(); !copy.at_end(); copy.skip()) states.push_back(copy.read_text(copy.field_index("state")));
  // The blank state sorts before "TX". An index entry still holding "XX" would put the French row
  // last.
  EXPECT_EQ(states, (std::vector<std::string>{"  ", "TX"}));
  // The full key of 74 bytes: page key padded to 10, city to 60, then two blanks for the state and
  // two letters for the country.
  copy.seek(std::string("n1        Paris") + std::string(55, ' ') + "  FR");
  EXPECT_TRUE(copy.found());
}

TEST_F(LocationStatisticsTest, RunWithoutPagesReportsTheMissingPageIndex) {
  screen_.choose(2);  // Default
  run_lists({.page_index = false}, "inv");

  ASSERT_EQ(screen_.alerts().size(), 1u);
  EXPECT_EQ(screen_.alerts()[0].lines.at(0), "Error DBFNTX/1003  Open error: nr.ntx");
  EXPECT_EQ(screen_.alerts()[0].buttons, (std::vector<std::string>{"Quit", "Retry", "Default"}));
  // With no patents both lists shrink to their closing line and SUB, which for the place list is
  // SUB alone.
  EXPECT_EQ(read_file("list.txt"), "x\x1a");
  EXPECT_EQ(read_file("cit_inv.txt"), "\x1a");
  EXPECT_TRUE(words().empty());
  // The missing index was only reported, not created; this file comes from the last pass, which
  // builds its own nr.ntx.
  EXPECT_EQ(key_expression("nr.ntx"), "nr + city + state + country");
}

// Without the page index no patent is found: the rows count, the fractions do not.
TEST_F(LocationStatisticsTest, AfterDefaultRowCountsRunWithoutThePageIndex) {
  screen_.choose(2);  // Default
  run_lists({.patents = {{"n1", "P1", 2}},
             .inventors = same_place("n1", 2, {"", "Paris", "", "FR"}),
             .page_index = false},
            "inv");
  ASSERT_EQ(screen_.alerts().size(), 1u);
  // patcount is still 1 because the last pass walks ti.dbf record by record and seeks in the index
  // it has just built, not in the page index.
  EXPECT_EQ(words(), (std::vector<WordRow>{{"Paris, FR", "     1", "     2", "          "}}));
}

TEST_F(LocationStatisticsTest, QuitOnTheMissingPageIndexEndsTheRun) {
  // The steps of run_lists are called one by one, so that only the statistics can satisfy the
  // expected exception.
  test_tables::make_run_tables(engine_, {.page_index = false});
  write_patent_number_list(engine_, screen_);
  EXPECT_THROW(location_statistics(engine_, screen_, "inv"), tables::QuitRun);
  EXPECT_NE(screen_.error_bytes().find("Error DBFNTX/1003  Open error: nr.ntx"), std::string::npos);
}

}  // namespace
}  // namespace lists
