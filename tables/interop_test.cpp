// The files this engine writes, read by independent readers (Python dbfread,
// Perl XBase), and a table written by one of them read and extended by this
// engine. A test skips itself when its reader is not installed (always in the
// Windows build: the readers are programs of the build machine).

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

#include "tables/engine_test_support.h"
#include "testing/host_tools.h"
#include "testing/program_run.h"

namespace tables_test {
namespace {

using testing_support::read_file;
using testing_support::write_file;

constexpr const char* kPython = "/usr/bin/python3";

constexpr const char* kPerl = "/usr/bin/perl";

// The && keeps the interpreter from being started where host tools cannot run; otherwise a
// successful import shows that the module is there.
bool have_dbfread() {
  return testing_support::host_tools_runnable() &&
         testing_support::run_program(kPython, {"-c", "import dbfread"}, "").status == 0;
}

bool have_perl_xbase() {
  return testing_support::host_tools_runnable() &&
         testing_support::run_program(kPerl, {"-MXBase", "-MXBase::Index", "-e", "1"}, "").status == 0;
}

// Runs a reader script written to the scratch directory; returns its output.
std::string run_script(const std::string& interpreter, const std::string& file, const std::string& script) {
  // The script is run by its bare file name, so it must lie in the working directory, where it
  // also finds the tables by their bare names.
  write_file(file, script);
  const testing_support::ProgramRun run = testing_support::run_program(interpreter, {file}, "");
  // A failed run does not stop here: its output is still returned, and the caller's comparison
  // fails as well.
  EXPECT_EQ(run.status, 0) << run.err;
  return run.out;
}

// Repeats 23 successive characters, so from 'd' the text runs up to 'z' and starts again. The
// letters used as starts never lead to a blank, quote or backslash, so py() needs no escapes and
// trimming of trailing blanks cannot shorten the text.
std::string pattern(std::size_t n, char first) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(first + static_cast<char>(i % 23));
  return s;
}

// Python's repr of a plain ASCII text without quotes or backslashes.
std::string py(const std::string& s) { return "'" + s + "'"; }

class Interop : public EngineTest {};

TEST_F(Interop, DbfreadReadsEveryFieldType) {
  if (!have_dbfread()) GTEST_SKIP() << "python3-dbfread is not installed (/usr/bin/python3 -c 'import dbfread')";
  tables::Table& t = make_table("ti", {{"nr", "c", 10, 0},
                                       {"line", "c", 10, 60},
                                       {"nine", "c", 999, 0},
                                       {"frac", "n", 10, 5},
                                       {"year", "n", 4, 0},
                                       {"abs", "m", 10, 0}});
  const std::string line = pattern(15370, 'a'), nine = pattern(999, 'A');
  // The lengths lie around the 512-byte block: 511 characters still fit one block with their end
  // mark, 512 need a second one, and 5000 run over many.
  const std::string m511 = pattern(511, 'b'), m512 = pattern(512, 'c'), m5000 = pattern(5000, 'd');
  t.append_record();
  t.write_text(0, "n1");
  t.write_text(1, line);
  t.write_text(2, nine);
  // The field keeps five decimals, so the reader gets 0.33333.
  t.write_number(3, 1.0 / 3);
  t.write_number(4, 1999);
  t.write_memo(5, m511);
  t.append_record();
  t.write_text(0, "n2");
  t.write_text(1, "short");
  t.write_number(3, -7.5);
  t.write_number(4, -7);
  t.write_memo(5, m512);
  t.append_record();
  t.write_text(0, "n3");
  t.write_memo(5, m5000);
  t.mark_deleted();
  // This record is left blank to show what the reader makes of unwritten fields: empty text, and
  // None for numbers and memos.
  t.append_record();
  // The readers are separate processes working on the files, so the engine closes them first.
  engine.close_all();

  std::string out = run_script(kPython, "read.py", R"(
from dbfread import DBF
t = DBF('ti.dbf', encoding='latin-1', load=True)
print(t.dbversion, len(t.records), len(t.deleted))
print([(f.name, f.type, f.length, f.decimal_count) for f in t.fields])
for r in t.records + t.deleted:
    print(list(r.values()))
)");
  std::ostringstream expected;
  expected << "FoxBASE+/dBASE III PLUS, with memo 3 1\n";
  // A character field longer than 255 keeps the high byte of its length in the decimals: LINE was
  // made with 10 and 60, and 60 * 256 + 10 = 15370, which the reader reports with no decimals.
  expected << "[('NR', 'C', 10, 0), ('LINE', 'C', 15370, 0), ('NINE', 'C', 999, 0), ('FRAC', 'N', 10, 5), "
              "('YEAR', 'N', 4, 0), ('ABS', 'M', 10, 0)]\n";
  expected << "['n1', " << py(line) << ", " << py(nine) << ", 0.33333, 1999, " << py(m511) << "]\n";
  expected << "['n2', 'short', '', -7.5, -7, " << py(m512) << "]\n";
  expected << "['', '', '', None, None, None]\n";
  // The third record comes last because the script prints the deleted records after the live ones.
  expected << "['n3', '', '', None, None, " << py(m5000) << "]\n";
  EXPECT_EQ(out, expected.str());

  // The memo texts took 1, 2 and 10 blocks; the file ends after the last 0x1A.
  std::string memo = read_file("ti.dbt");
  // One header block, then 1 and 2 blocks for the first two memos, make 2048 bytes; the last memo
  // adds its 5000 characters and two end marks, 7050 in all.
  EXPECT_EQ(memo.size(), (1 + 1 + 2) * 512u + 5000 + 2);
  // The header starts with the next free block, low byte first: 1 + 1 + 2 + 10 = 14, or 0x0e.
  EXPECT_EQ(memo.substr(0, 4), std::string("\x0e\0\0\0", 4));
}

// Lists an index with XBase::Index: one "key|record" line per key, in order.
std::string perl_index_listing(const std::string& ntx) {
  return run_script(kPerl, "list.pl", R"(
use XBase::Index;
my $index = XBase::Index->new(')" + ntx + R"(', 'type', 'C') or die XBase::Index->errstr;
$index->prepare_select;
while (my ($key, $record) = $index->fetch) { print "$key|$record\n"; }
)");
}

TEST_F(Interop, PerlIndexReaderWalksAnIndexAfterThousandsOfChanges) {
  if (!have_perl_xbase()) GTEST_SKIP() << "the Perl XBase modules (libdbd-xbase-perl) are not installed";
  tables::Table& t = make_table("pages", {{"nr", "c", 10, 0}, {"body", "c", 20, 0}});
  // The fixed seed gives the same sequence of changes on each run, so a failure can be repeated.
  std::mt19937 random(11);
  auto key = [&] { return "n" + std::to_string(random() % 3000); };
  // Mirrors the table: keys[r - 1] is the text record r should hold, and every append or rewrite
  // below must update both.
  std::vector<std::string> keys;
  for (int i = 0; i < 500; ++i) {
    keys.push_back(key());
    t.append_record();
    t.write_text(0, keys.back());
  }
  // The first 500 records are indexed in one build; the later changes go through the upkeep of the
  // open index, so both ways of filling it are tested.
  t.build_index("nr", "nr");
  // Appends insert keys; rewriting a key removes the old one and inserts the
  // new one; moving keys to "zz" empties pages and splits others.
  for (int step = 0; step < 6000; ++step) {
    if (step % 3 == 0) {
      keys.push_back(key());
      t.append_record();
      t.write_text(0, keys.back());
    } else {
      std::uint32_t r = 1 + static_cast<std::uint32_t>(random() % keys.size());
      // Keys repeat, and seek stops at the first entry with the key. Since equal keys stand
      // together in index order, skipping forward from there reaches record r.
      t.seek(keys[r - 1]);
      ASSERT_TRUE(t.found());
      while (t.record_number() != r) t.skip();
      keys[r - 1] = step > 4000 ? std::string("zz") : key();
      t.write_text(0, keys[r - 1]);
    }
  }
  engine.close_all();

  // Pairs sort by key and then by record number, so equal keys are expected in record order.
  std::set<std::pair<std::string, std::uint32_t>> sorted;
  for (std::uint32_t r = 1; r <= keys.size(); ++r) {
    std::string k = keys[r - 1];
    // The index holds the whole 10-character field, so the expected key is padded with blanks to
    // match the listing.
    k.resize(10, ' ');
    sorted.emplace(k, r);
  }
  std::string expected;
  for (const auto& [k, r] : sorted) expected += k + "|" + std::to_string(r) + "\n";
  EXPECT_EQ(perl_index_listing("nr.ntx"), expected);
}

TEST_F(Interop, PerlListsAUniqueIndex) {
  if (!have_perl_xbase()) GTEST_SKIP() << "the Perl XBase modules (libdbd-xbase-perl) are not installed";
  tables::Table& t = make_table("w", {{"city", "c", 6, 0}, {"state", "c", 2, 0}});
  const char* rows[][2] = {{"b", "x"}, {"a", "y"}, {"b", "x"}, {"c", "z"}, {"a", "y"}};
  for (auto& row : rows) {
    t.append_record();
    t.write_text(0, row[0]);
    t.write_text(1, row[1]);
  }
  // Set before the build, so that only one entry is kept for each key.
  engine.set_unique(true);
  t.build_index("cs", "city + state");
  engine.close_all();
  // Five rows give three keys, each with the first record that had it: records 3 and 5 repeat 1
  // and 2 and are left out. The city is padded to 6 characters and the state to 2 before they are
  // joined.
  EXPECT_EQ(perl_index_listing("cs.ntx"), "a     y |2\nb     x |1\nc     z |4\n");
}

TEST_F(Interop, EngineReadsAndExtendsATablePerlWrote) {
  if (!have_perl_xbase()) GTEST_SKIP() << "the Perl XBase modules (libdbd-xbase-perl) are not installed";
  if (!have_dbfread()) GTEST_SKIP() << "python3-dbfread is not installed (/usr/bin/python3 -c 'import dbfread')";
  // The Perl module counts records from 0, so delete_record(1) marks "beta", the engine's record
  // 2. Its memo of 600 characters is longer than one 512-byte block.
  run_script(kPerl, "make.pl", R"(
use XBase;
my $t = XBase->create(name => 'px.dbf', field_names => ['NAME', 'NUM', 'NOTE'],
    field_types => ['C', 'N', 'M'], field_lengths => [12, 8, 10], field_decimals => [0, 2, 0])
  or die XBase->errstr;
$t->set_record(0, 'alpha', 1.5, 'first memo');
$t->set_record(1, 'beta', -22.25, 'x' x 600);
$t->set_record(2, 'gamma', 3, '');
$t->delete_record(1);
$t->close;
)");
  engine.open_table("px");
  tables::Table& t = engine.table();
  ASSERT_EQ(t.record_count(), 3u);
  ASSERT_EQ(t.fields().size(), 3u);
  // Text comes back at the full field width: "alpha" and seven blanks make 12.
  EXPECT_EQ(t.read_text(0), "alpha       ");
  EXPECT_DOUBLE_EQ(t.read_number(1), 1.5);
  EXPECT_EQ(t.read_memo(2), "first memo");
  t.skip();
  // A deleted record is still visited by skip() and its fields can be read; only the mark tells it
  // apart.
  EXPECT_TRUE(t.is_deleted());
  EXPECT_DOUBLE_EQ(t.read_number(1), -22.25);
  EXPECT_EQ(t.read_memo(2), std::string(600, 'x'));
  t.skip();
  EXPECT_EQ(t.read_memo(2), "");
  t.append_record();
  t.write_text(0, "delta");
  // 4.125 lies exactly halfway between two values of two decimals, and the expected 4.13 shows
  // that the engine rounds it up.
  t.write_number(1, 4.125);
  t.write_memo(2, "appended memo");
  engine.close_all();

  std::string out = run_script(kPython, "read.py", R"(
from dbfread import DBF
t = DBF('px.dbf', load=True)
for r in t.records + t.deleted:
    print(list(r.values()))
)");
  // The deleted "beta" is printed last, after the appended record, and the empty memo of "gamma"
  // reads as None.
  EXPECT_EQ(out,
            "['alpha', 1.5, 'first memo']\n"
            "['gamma', 3.0, None]\n"
            "['delta', 4.13, 'appended memo']\n"
            "['beta', -22.25, '" + std::string(600, 'x') + "']\n");
}

}  // namespace
}  // namespace tables_test
