/*
 * Checks that the citation count pass copies the count of a matching citing.dbf row into the tc
 * field of each ti.dbf record. Each test builds both tables on disk through the fixture, which
 * closes them again, then runs the pass and reads tc back in record order. The expected lists
 * therefore follow the order in which the patent numbers were given.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "citations/citation_page.h"
#include "citations/citation_tables.h"
#include "citations/kordel4.h"
#include "extract/structure_table.h"
#include "tables/table_engine.h"
#include "testing/scratch_dir.h"

namespace citations {
namespace {

// `dir_` is declared before `engine_`, so it is constructed first and destroyed last, and outlives
// the engine that works on the tables.
class CitationCountTest : public ::testing::Test {
 protected:
  // ti.dbf with the patent numbers, every tc set to 7 beforehand so that a
  // written 0 shows.
  void make_patent_table(const std::vector<std::string>& numbers) {
    engine_.select(1);
    extract::new_structure_table(engine_);
    // Wider than the 15 characters the pass compares, so that a longer number can be stored whole
    // and the cut happens in the pass.
    extract::add_field_row(engine_, "patnr", "c", 25);
    extract::add_field_row(engine_, "tc", "n", 5, 0);
    extract::create_table_from_structure(engine_, "ti");
    tables::Table& ti = engine_.table();
    for (const std::string& number : numbers) {
      ti.append_record();
      ti.write_text(0, number);
      ti.write_number(1, 7);
    }
    engine_.close_all();
  }

  // The rows are appended in the order given, which matters where a patent number occurs more than
  // once.
  void make_citing_table(const std::vector<CitingRow>& rows) {
    create_citation_tables(engine_);
    append_citing_rows(engine_, rows);
    engine_.close_all();
  }

  std::vector<double> counts() {
    // The pass leaves its tables open, so they are closed before ti.dbf is opened again for
    // reading.
    engine_.close_all();
    engine_.open_table("ti");
    tables::Table& ti = engine_.table();
    std::vector<double> tc;
    for (ti.go_first(); !ti.at_end(); ti.skip(1)) tc.push_back(ti.read_number(1));
    engine_.close_all();
    return tc;
  }

  testing_support::ScratchDir dir_;
  tables::Engine engine_;
};

// RE41234 has rows with 5, 5 and 3 and gets 5, neither the last value nor the sum 13. 5234567 has
// no row and gets 0, and the row for X1 belongs to no patent and changes nothing.
TEST_F(CitationCountTest, FirstAppendedRowGivesTheCount) {
  make_patent_table({"RE41234", "5234567", "PP12"});
  make_citing_table({{"X1", 2, "1"},
                     {"RE41234", 5, "9000001"},
                     {"RE41234", 5, "9000002"},
                     {"PP12", 1, ""},
                     {"RE41234", 3, "9000003"}});
  citation_count_pass(engine_);
  EXPECT_EQ(counts(), (std::vector<double>{5, 0, 1}));
}

// A leading blank makes a different key, and RE4123 doesn't match as a mere prefix of RE41234, so
// both get 0. The 18-character number is cut to 123456789012345 and finds 9, while trailing blanks
// equal the field's padding and give 4.
TEST_F(CitationCountTest, MatchesTheFirstFifteenCharactersBlanksIncluded) {
  make_patent_table({"RE41234", " RE41234", "RE4123", "123456789012345XYZ", "RE41234  "});
  make_citing_table({{"RE41234", 4, "1"}, {"123456789012345", 9, "2"}});
  citation_count_pass(engine_);
  EXPECT_EQ(counts(), (std::vector<double>{4, 0, 0, 9, 4}));
}

TEST_F(CitationCountTest, CountsAboveNineHundredNinetyNineFit) {
  make_patent_table({"RE41234"});
  make_citing_table({{"RE41234", 12345, "1"}});
  citation_count_pass(engine_);
  EXPECT_EQ(counts(), std::vector<double>{12345});
}

// No seek can succeed here, so the zeros show that the pass overwrites the earlier 7 instead of
// skipping patents without a match.
TEST_F(CitationCountTest, EmptyCitingTableGivesZeroEverywhere) {
  make_patent_table({"RE41234", "5234567"});
  make_citing_table({});
  citation_count_pass(engine_);
  EXPECT_EQ(counts(), (std::vector<double>{0, 0}));
}

TEST_F(CitationCountTest, SecondPassChangesNothing) {
  make_patent_table({"RE41234", "5234567"});
  make_citing_table({{"5234567", 2, "1"}, {"5234567", 2, "2"}});
  citation_count_pass(engine_);
  // Closing before each read makes sure the files hold everything the pass wrote. The comparison
  // is byte for byte, so the rebuilt index must come out identical too.
  engine_.close_all();
  const std::string ti_after_first = testing_support::read_file("ti.dbf");
  const std::string index_after_first = testing_support::read_file("patnr.ntx");
  citation_count_pass(engine_);
  engine_.close_all();
  EXPECT_EQ(testing_support::read_file("ti.dbf"), ti_after_first);
  EXPECT_EQ(testing_support::read_file("patnr.ntx"), index_after_first);
  EXPECT_EQ(counts(), (std::vector<double>{0, 2}));
}

}  // namespace
}  // namespace citations
