/*
 * Runs both list writers and the reset against small tables in a scratch directory and compares
 * the files byte for byte. A fake console records the printed lines, so a test can tell what was
 * printed from what the copy step made of it. Each test builds its tables first, because the
 * writers open them by name.
 */
#include "lists/patent_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/fake_console.h"
#include "lists/list_file.h"
#include "lists/test_tables.h"
#include "tables/error_report.h"
#include "tables/table_engine.h"
#include "testing/scratch_dir.h"

namespace lists {
namespace {

using testing_support::from_hex;
using testing_support::read_file;
using testing_support::to_hex;

class PatentListsTest : public ::testing::Test {
 protected:
  void SetUp() override { tables::set_report_console(&screen_); }
  void TearDown() override {
    // Tables are closed while the report console is still set; the pointer is cleared afterwards
    // because screen_ dies with the fixture.
    engine_.close_all();
    tables::set_report_console(nullptr);
  }

  // Members are destroyed in reverse order, so the engine goes first and the directory last.
  testing_support::ScratchDir dir_;
  console::FakeConsole screen_;
  tables::Engine engine_;
};

TEST_F(PatentListsTest, PatentNumbersInRecordOrder) {
  test_tables::make_run_tables(engine_, {.patents = {{"n1", "RE41234"}, {"n2", "RE41235"}, {"n10", "PP12345"}}});
  write_patent_number_list(engine_, screen_);

  // Compared as hex so that control bytes show in a failure: each number ends in 0d 0d 0a, and the
  // closing "x" (78) is followed directly by 1a.
  EXPECT_EQ(to_hex(read_file("list.txt")),
            to_hex(from_hex("52 45 34 31 32 33 34 0d0d0a 52 45 34 31 32 33 35 0d0d0a"
                            "50 50 31 32 33 34 35 0d0d0a 78 1a")));
  // The echo file differs from its copy: here the line break stands before each line, so the file
  // begins with one.
  EXPECT_EQ(read_file("list0.txt"), "\r\nRE41234\r\nRE41235\r\nPP12345\r\nx\x1a");
  EXPECT_EQ(screen_.printed(), (std::vector<std::string>{"RE41234", "RE41235", "PP12345", "x"}));
  EXPECT_EQ(engine_.current_slot(), 1);
  ASSERT_NE(engine_.table_in(1), nullptr);
  EXPECT_EQ(engine_.table_in(1)->file_name(), "ti.dbf");
}

TEST_F(PatentListsTest, EmptyPatentTableGivesOnlyTheClosingLine) {
  test_tables::make_run_tables(engine_, {});
  write_patent_number_list(engine_, screen_);
  EXPECT_EQ(to_hex(read_file("list.txt")), "78 1a");
}

// An empty patent number still takes its line, so line i of list.txt stays
// the patent of record i.
TEST_F(PatentListsTest, ShortAndEmptyFirstNumbersKeepTheirLines) {
  test_tables::make_run_tables(engine_, {.patents = {{"n1", ""}, {"n2", "5"}, {"n3", "RE41234"}}});
  write_patent_number_list(engine_, screen_);
  EXPECT_EQ(read_file("list.txt"), "\r\r\n5\r\r\nRE41234\r\r\nx\x1a");
}

TEST_F(PatentListsTest, CitedUsPatentsFrom1976WithoutSlashes) {
  // Five of the nine rows pass. "Dec. 1975" fails on the year, 4100000 on its "N", and "n.d." and
  // the empty date yield no year above 1975. "1976" has no blank and is read whole. The repeated
  // 12/345 comes out twice, as duplicates are kept.
  test_tables::make_run_tables(engine_, {.cited = {
                                             {"5", "Mar. 1980", "Y"},
                                             {"12/345", "Jan. 1976", "Y"},
                                             {"4000000", "Dec. 1975", "Y"},
                                             {"4100000", "Jan. 1978", "N"},
                                             {"4200000", "n.d.", "Y"},
                                             {"4300000", "", "Y"},
                                             {"  777", "1999", "Y"},
                                             {"4400000", "1976", "Y"},
                                             {"12/345", "Feb. 1990", "Y"},
                                         }});
  // A slot other than 1 shows that this writer works in the slot it finds, while the patent list
  // selects slot 1 itself.
  engine_.select(4);
  write_cited_patent_list(engine_, screen_);

  EXPECT_EQ(screen_.printed(), (std::vector<std::string>{"5", "12345", "  777", "4400000", "12345", "x"}));
  EXPECT_EQ(read_file("cited.txt"), "5\r\r\n12345\r\r\n  777\r\r\n4400000\r\r\n12345\r\r\nx\x1a");
  EXPECT_EQ(engine_.current_slot(), 4);
}

TEST_F(PatentListsTest, NoQualifyingCitedDocumentGivesOnlyTheClosingLine) {
  test_tables::make_run_tables(engine_, {.cited = {{"4000000", "1975", "Y"}, {"4100000", "1990", "N"}}});
  write_cited_patent_list(engine_, screen_);
  EXPECT_EQ(to_hex(read_file("cited.txt")), "78 1a");
}

TEST_F(PatentListsTest, PhaseResetClosesTablesAndTheEchoFileButKeepsTheSlot) {
  test_tables::make_run_tables(engine_, {});
  engine_.select(2);
  engine_.open_table("ti");
  engine_.select(3);
  engine_.open_table("kordel");
  open_echo_file(screen_, "list0.txt");
  screen_.print_line("a");

  phase_reset(engine_, screen_);

  EXPECT_EQ(engine_.current_slot(), 3);
  EXPECT_EQ(engine_.table_in(2), nullptr);
  EXPECT_EQ(engine_.table_in(3), nullptr);
  EXPECT_EQ(screen_.echo_file(), nullptr);
  // The final 1a is present although only the reset closed the file.
  EXPECT_EQ(read_file("list0.txt"), "\r\na\x1a");
}

}  // namespace
}  // namespace lists
