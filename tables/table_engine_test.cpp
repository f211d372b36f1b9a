/*
 * Runs the table engine through its public face and checks each result twice over: in the open
 * table's state, and in the bytes the table, memo and index files hold on disk. A typical test
 * makes a table, adds records, closes the engine so that buffered records and the header reach the
 * files, and then reads those files or opens the table again. Error tests set the answer on the
 * fake screen before the call that raises the report, because the report is answered inside that
 * call. An answer is the position of the button, counted from 0, so "Default" is 1 or 2 depending
 * on whether "Retry" is offered.
 */
#include "tables/table_engine.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <random>

#include "tables/engine_test_support.h"
#include "testing/file_size_limit.h"
#include "testing/platform_answers.h"

namespace tables_test {
namespace {

using testing_support::from_hex;
using testing_support::os_codes;
using testing_support::read_file;
using testing_support::to_hex;
using testing_support::write_file;

// The three date bytes of a table header, in file order: years since 1900, month from 1, day.
// tm_mon counts from 0, hence the added 1; 2 January 1999 gives 99, 1, 2.
std::string header_date_today() {
  std::time_t now = std::time(nullptr);
  std::tm* t = std::localtime(&now);
  std::string d(3, '\0');
  d[0] = static_cast<char>(t->tm_year);
  d[1] = static_cast<char>(t->tm_mon + 1);
  d[2] = static_cast<char>(t->tm_mday);
  return d;
}

// ---- creating tables from rows

TEST_F(EngineTest, CreateFromRowsAppliesTheWidthRules) {
  // A character field takes its second number as the high byte of its width, so 10 and 60 give 10
  // + 256 * 60 = 15370 and no decimals are left. A numeric field keeps the number as decimals, and
  // a memo field given width 0 gets 10.
  tables::Table& t = make_table("wide", {{" line ", "c", 10, 60},
                                         {"nine", "c", 999, 0},
                                         {"abs", "m", 0, 0},
                                         {"year", "n", 4, 0},
                                         {"frac", "N", 10, 5}});
  ASSERT_EQ(t.fields().size(), 5u);
  EXPECT_EQ(t.fields()[0].name, "LINE");
  EXPECT_EQ(t.fields()[0].type, 'C');
  EXPECT_EQ(t.fields()[0].width, 15370);
  EXPECT_EQ(t.fields()[0].decimals, 0);
  EXPECT_EQ(t.fields()[1].width, 999);
  EXPECT_EQ(t.fields()[2].type, 'M');
  EXPECT_EQ(t.fields()[2].width, 10);
  EXPECT_EQ(t.fields()[3].width, 4);
  EXPECT_EQ(t.fields()[4].decimals, 5);
  // Offsets start at 1 because byte 0 of a record is the deleted flag.
  EXPECT_EQ(t.fields()[1].offset, 1 + 15370);
  EXPECT_TRUE(t.at_end());
  EXPECT_EQ(t.record_count(), 0u);

  std::string bytes = read_file("wide.dbf");
  // 32 bytes of header, 32 for each of the five fields, then the bytes 0d 00 that close the header
  // and the end mark 1a; there are no records yet.
  ASSERT_EQ(bytes.size(), 32u + 32 * 5 + 3);
  // In a field's 32 bytes the width is at 16 and the decimals at 17. For a character field the two
  // together are one low-byte-first number.
  EXPECT_EQ(to_hex(bytes.substr(32 + 16, 2)), "0a 3c");       // 15370 = 10 + 256 * 60
  EXPECT_EQ(to_hex(bytes.substr(64 + 16, 2)), "e7 03");       // 999 = 231 + 256 * 3
  EXPECT_EQ(bytes.substr(bytes.size() - 3), from_hex("0d 00 1a"));
  // 0x83 marks a table that has a memo file; the memo file itself starts as a single 512-byte
  // header block.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x83);
  EXPECT_EQ(read_file("wide.dbt").size(), 512u);
}

TEST_F(EngineTest, StructureTableHasItsFourFields) {
  engine.create_structure_table("s");
  engine.close_all();
  std::string bytes = read_file("s.dbf");
  // 32 + 4 * 32 + 2 = 162 bytes of header, plus the end mark.
  ASSERT_EQ(bytes.size(), 163u);
  EXPECT_EQ(to_hex(bytes.substr(8, 4)), "a2 00 12 00");  // header 162, record 18
  // A name fills 11 bytes, padded with zeros. The explicit length keeps those zeros in the
  // expected string, which would otherwise end at the first one.
  EXPECT_EQ(bytes.substr(32, 11), std::string("FIELD_NAME\0", 11));
  EXPECT_EQ(bytes.substr(32 + 3 * 32, 11), std::string("FIELD_DEC\0\0", 11));
  EXPECT_EQ(bytes[32 + 3 * 32 + 11], 'N');
  EXPECT_EQ(bytes[32 + 3 * 32 + 16], 3);
}

// Field names are found in any case, also when one text buffer holds one
// name after another.
TEST_F(EngineTest, FieldIndexByNameInAnyCase) {
  tables::Table& t = make_table("t", {{"nr", "c", 3, 0}, {"city", "c", 5, 0}, {"state", "c", 2, 0}});
  // One string is reused on purpose: the table remembers names by the address of their text, and
  // here that address stays the same while the text changes.
  std::string name = "city";
  EXPECT_EQ(t.field_index(name), 1);
  name = "NR";
  EXPECT_EQ(t.field_index(name), 0);
  // Same address and same length as "city" before it, so a remembered answer may be used only
  // after the text itself is compared; otherwise this would give 1.
  name = "Stat";
  EXPECT_EQ(t.field_index(name), -1);
  name = "sTATE";
  EXPECT_EQ(t.field_index(name), 2);
  EXPECT_EQ(t.field_index("state"), 2);
  EXPECT_EQ(t.field_index("states"), -1);
  EXPECT_EQ(t.field_index(""), -1);
}

// A numeric width has one byte in the field's entry, since the next one holds the decimals, so 256
// is refused just as an unknown type is. After "Default" nothing is created and the slot stays
// empty.
TEST_F(EngineTest, UnknownTypeOrWideNumberIsAnArgumentError) {
  screen.choose(1);  // Default
  create_from_rows("bad", {{"a", "x", 3, 0}});
  ASSERT_EQ(screen.alerts().size(), 1u);
  EXPECT_EQ(screen.alerts()[0].lines[0], "Error DBCMD/1014  Argument error: CREATE_TABLE_FROM_ROWS");
  EXPECT_EQ(engine.table_in(1), nullptr);
  screen.choose(1);
  create_from_rows("bad", {{"a", "n", 256, 0}});
  EXPECT_EQ(screen.alerts().size(), 2u);
}

// ---- records and fields

TEST_F(EngineTest, AppendWriteReadBackAndHeaderAtClose) {
  tables::Table& t = make_table("t", {{"nr", "c", 5, 0}, {"n", "n", 6, 2}, {"abs", "m", 10, 0}});
  t.append_record();
  EXPECT_EQ(t.read_raw(0), "     ");
  t.write_text(0, "n1");
  // Stored with two decimals and right-aligned in six characters: "  2.35".
  t.write_number(1, 2.345);
  t.write_memo(2, "hello");
  // Moving on to a new record must first save the one just filled in.
  t.append_record();
  t.write_text(0, "toolongtext");
  EXPECT_EQ(t.record_count(), 2u);
  engine.close_all();

  std::string bytes = read_file("t.dbf");
  // The header is 32 + 96 + 2 = 130 bytes and a record 22, its deleted flag included, so the two
  // records and the end mark make 175 bytes.
  std::uint32_t header = 32 + 3 * 32 + 2, reclen = 1 + 5 + 6 + 10;
  ASSERT_EQ(bytes.size(), header + 2 * reclen + 1);
  EXPECT_EQ(bytes.substr(1, 3), header_date_today());
  EXPECT_EQ(to_hex(bytes.substr(4, 4)), "02 00 00 00");
  // Flag, "n1" padded to five, the number, then the memo's block number right-aligned in ten
  // characters.
  EXPECT_EQ(bytes.substr(header, reclen), " n1     2.35         1");
  EXPECT_EQ(bytes.substr(header + reclen, reclen), " toolo                ");
  EXPECT_EQ(bytes.back(), '\x1a');
  std::string memo = read_file("t.dbt");
  // The text takes block 1 and is followed by two end marks; the last block is not padded to 512
  // bytes.
  EXPECT_EQ(memo.size(), 512u + 7);
  EXPECT_EQ(memo.substr(512), "hello\x1a\x1a");
  // The memo file's header begins with the next free block: 0 is the header, 1 holds "hello", so
  // 2.
  EXPECT_EQ(to_hex(memo.substr(0, 4)), "02 00 00 00");

  engine.open_table("t");
  tables::Table& again = engine.table();
  EXPECT_EQ(again.record_number(), 1u);
  EXPECT_EQ(again.read_text(0), "n1   ");
  EXPECT_DOUBLE_EQ(again.read_number(1), 2.35);
  EXPECT_EQ(again.read_memo(2), "hello");
  again.skip();
  // A memo field that was never written is ten blanks, not a zero, and reads back as an empty
  // text.
  EXPECT_EQ(again.read_raw(2), "          ");
  EXPECT_EQ(again.read_memo(2), "");
}

// Only added records make the header due for rewriting. A change to an existing record writes that
// record alone, so a date planted in the header must survive the close.
TEST_F(EngineTest, ChangeInPlaceKeepsTheHeader) {
  tables::Table& t = make_table("t", {{"nr", "c", 3, 0}});
  append_texts(t, {"a", "b"});
  engine.close_all();
  std::string bytes = read_file("t.dbf");
  bytes[1] = 99;  // an old date: 1999-01-02
  bytes[2] = 1;
  bytes[3] = 2;
  write_file("t.dbf", bytes);

  engine.open_table("t");
  engine.table().skip();
  engine.table().write_text(0, "xyz");
  engine.table().go_first();  // leaving record 2 writes it
  engine.table().skip();
  EXPECT_EQ(engine.table().read_raw(0), "xyz");
  engine.close_all();
  std::string after = read_file("t.dbf");
  // The header is 66 bytes and a record 4, so record 2 starts at 70 and its field, after the
  // deleted flag, at 71.
  EXPECT_EQ(after.substr(66 + 4 + 1, 3), "xyz");
  EXPECT_EQ(after.substr(0, 32), bytes.substr(0, 32));
  EXPECT_EQ(after.size(), bytes.size());
}

TEST_F(EngineTest, AddingAThirdThreeTimesGivesPointNines) {
  tables::Table& t = make_table("t", {{"c", "n", 10, 5}});
  t.append_record();
  // Each write rounds to five decimals and the next read starts from the rounded value: 0.33333,
  // then 0.66666, then 0.99999. A sum held at full precision would give 1.00000.
  for (int i = 0; i < 3; ++i) t.write_number(0, t.read_number(0) + 1.0 / 3);
  EXPECT_EQ(t.read_raw(0), "   0.99999");
}

TEST_F(EngineTest, NumberTooWideLeavesAsterisksAfterDefault) {
  tables::Table& t = make_table("t", {{"num", "n", 3, 0}, {"d", "n", 5, 2}});
  t.append_record();
  screen.choose(1);  // Default
  // Four digits do not fit in three. The field is filled with asterisks rather than cut, since
  // "100" would pass for a real value; asterisks read back as 0.
  t.write_number(0, 1000);
  ASSERT_EQ(screen.alerts().size(), 1u);
  EXPECT_EQ(screen.alerts()[0].lines[0], "Error DBFNTX/1021  Data width error: NUM");
  EXPECT_EQ(screen.alerts()[0].buttons, (std::vector<std::string>{"Quit", "Default"}));
  EXPECT_EQ(t.read_raw(0), "***");
  EXPECT_EQ(t.read_number(0), 0);
  screen.choose(1);
  t.write_number(1, 999.995);  // rounds to 1000.00, one too many
  EXPECT_EQ(t.read_raw(1), "*****");
}

// "Quit" leaves the engine as a QuitRun exception, and the error output names the operation that
// was running.
TEST_F(EngineTest, NumberTooWideQuitEndsTheRun) {
  tables::Table& t = make_table("t", {{"num", "n", 3, 0}});
  t.append_record();
  screen.choose(0);
  EXPECT_THROW(t.write_number(0, 1000), tables::QuitRun);
  EXPECT_NE(screen.error_bytes().find("Called from WRITE_FIELD("), std::string::npos);
}

// A number sent to a character field, or text to a numeric one, is refused whole: after "Default"
// the field keeps what it held, even when the text looks like a number.
TEST_F(EngineTest, WrongKindOfValueLeavesTheField) {
  tables::Table& t = make_table("t", {{"c", "c", 3, 0}, {"n", "n", 3, 0}});
  t.append_record();
  t.write_text(0, "abc");
  screen.choose(1);
  t.write_number(0, 5);
  screen.choose(1);
  t.write_text(1, "12");
  ASSERT_EQ(screen.alerts().size(), 2u);
  EXPECT_EQ(screen.alerts()[0].lines[0], "Error DBFNTX/1020  Data type error: C");
  EXPECT_EQ(t.read_raw(0), "abc");
  EXPECT_EQ(t.read_raw(1), "   ");
}

// A new table stands at the end, where there is no record to change. The write raises no record
// and the end position goes on reading as blanks.
TEST_F(EngineTest, WritesAtTheEndPositionChangeNothing) {
  tables::Table& t = make_table("t", {{"c", "c", 3, 0}});
  t.write_text(0, "abc");
  EXPECT_EQ(t.read_raw(0), "   ");
  EXPECT_EQ(t.record_count(), 0u);
}

// ---- moving

TEST_F(EngineTest, SkipCases) {
  tables::Table& t = make_table("t", {{"c", "c", 3, 0}});
  append_texts(t, {"a", "b", "c"});
  t.go_first();
  // Moves past the last record stop at the end position, whose number is the record count plus
  // one: 4 here. A further forward skip stays there.
  t.skip(5);
  EXPECT_TRUE(t.at_end());
  EXPECT_EQ(t.record_number(), 4u);
  EXPECT_EQ(t.read_raw(0), "   ");
  t.skip(1);
  EXPECT_EQ(t.record_number(), 4u);
  // A backward move that runs out of records stays on record 1 and sets the start flag; the next
  // forward move clears it.
  t.skip(-5);
  EXPECT_EQ(t.record_number(), 1u);
  EXPECT_TRUE(t.at_start());
  EXPECT_FALSE(t.at_end());
  t.skip(1);
  EXPECT_FALSE(t.at_start());
  t.skip(10);
  // From the end position one step back is the last record, so the end counts as a place of its
  // own: 4 - 1 = 3.
  t.skip(-1);
  EXPECT_EQ(t.record_number(), 3u);
  EXPECT_FALSE(t.at_end());
  t.skip(-1);
  EXPECT_EQ(t.record_number(), 2u);
  t.skip(0);
  EXPECT_EQ(t.record_number(), 2u);
}

TEST_F(EngineTest, BackwardSkipFromTheEndOfForty) {
  tables::Table& t = make_table("t", {{"c", "c", 3, 0}});
  for (int i = 0; i < 40; ++i) t.append_record();
  // The last append leaves the table on record 40, so one step reaches the end at 41, and five
  // back from there is 36.
  t.skip(1);
  ASSERT_TRUE(t.at_end());
  t.skip(-5);
  EXPECT_EQ(t.record_number(), 36u);
}

TEST_F(EngineTest, BackwardSkipInAnEmptyTable) {
  tables::Table& t = make_table("t", {{"c", "c", 3, 0}});
  t.go_first();
  EXPECT_TRUE(t.at_end());
  // With no record to land on, a backward skip still clears the end flag and sets the start flag.
  // Code that loops backward until the start therefore ends on an empty table, with or without an
  // index.
  t.skip(-1);
  EXPECT_FALSE(t.at_end());
  EXPECT_TRUE(t.at_start());
  EXPECT_EQ(t.read_raw(0), "   ");
  t.build_index("ix", "c");
  t.skip(-1);
  EXPECT_FALSE(t.at_end());
  EXPECT_TRUE(t.at_start());
}

TEST_F(EngineTest, FindFirstAndNext) {
  tables::Table& t = make_table("t", {{"c", "c", 3, 0}});
  t.find_first([](const tables::Table&) { return true; });
  EXPECT_TRUE(t.at_end());
  EXPECT_FALSE(t.found());
  // Repeating a search that found nothing must leave the table at the end, not start over.
  t.find_next();
  EXPECT_TRUE(t.at_end());
  EXPECT_FALSE(t.found());

  append_texts(t, {"x", "y", "x", "z", "x"});
  std::vector<std::uint32_t> hits;
  // The first call starts at the first record, though the appends left the table on record 5. Each
  // later call reuses the stored condition and starts after the last hit; a miss ends at the end
  // position.
  for (t.find_first([](const tables::Table& r) { return r.read_raw(0) == "x  "; }); t.found(); t.find_next()) {
    hits.push_back(t.record_number());
  }
  EXPECT_EQ(hits, (std::vector<std::uint32_t>{1, 3, 5}));
  EXPECT_TRUE(t.at_end());
}

TEST_F(EngineTest, ApplyWhereEndsAtTheEnd) {
  tables::Table& t = make_table("t", {{"c", "c", 3, 0}});
  append_texts(t, {"a", "b", "a"});
  // The action changes the very field the condition tests. Records 1 and 3 match and become "q",
  // record 2 is left alone, and the pass still goes on past each changed record.
  t.apply_where([](tables::Table& r) { r.write_text(0, "q"); },
                [](const tables::Table& r) { return r.read_raw(0) == "a  "; });
  EXPECT_TRUE(t.at_end());
  t.go_first();
  EXPECT_EQ(t.read_raw(0), "q  ");
  t.skip();
  EXPECT_EQ(t.read_raw(0), "b  ");
  t.skip();
  EXPECT_EQ(t.read_raw(0), "q  ");
}

// ---- indexes

TEST_F(EngineTest, UniqueIndexKeepsTheLowestRecord) {
  tables::Table& t = make_table("t", {{"c", "c", 1, 0}});
  append_texts(t, {"b", "a", "b", "c", "a"});
  // The setting counts when the index is built and is kept in its file, so switching it off
  // afterwards does not bring back the dropped keys.
  engine.set_unique(true);
  t.build_index("u", "c");
  engine.set_unique(false);
  EXPECT_EQ(t.record_number(), 2u);
  // Keys b, a, b, c, a: "a" is first seen in record 2, "b" in 1 and "c" in 4; records 3 and 5
  // repeat a key and are left out.
  EXPECT_EQ(order_of(t), (std::vector<std::uint32_t>{2, 1, 4}));
  engine.close_all();
  // Byte 278, right after the 256 bytes for the key expression that start at 22, is the unique
  // flag.
  EXPECT_EQ(read_file("u.ntx")[278], 1);
}

TEST_F(EngineTest, NonUniqueIndexOrdersEqualKeysByRecord) {
  tables::Table& t = make_table("t", {{"c", "c", 1, 0}});
  append_texts(t, {"b", "a", "b", "c", "a"});
  t.build_index("n", "c");
  EXPECT_EQ(order_of(t), (std::vector<std::uint32_t>{2, 5, 1, 3, 4}));
  // The walk has already ended at the end position, so this step changes nothing; two steps back
  // in index order pass record 4 and land on 3.
  t.skip(1);
  t.skip(-2);
  EXPECT_EQ(t.record_number(), 3u);
  t.skip(-10);
  EXPECT_EQ(t.record_number(), 2u);
  EXPECT_TRUE(t.at_start());
}

TEST_F(EngineTest, BuildIndexOnEmptyTableIsAtTheEnd) {
  tables::Table& t = make_table("t", {{"c", "c", 4, 0}});
  t.build_index("e", "c");
  EXPECT_TRUE(t.at_end());
  engine.close_all();
  std::string ntx = read_file("e.ntx");
  // One header page and one empty root page of 1024 bytes each. The root's offset, stored at byte
  // 4 with the low byte first, is 1024, and the page's key count is 0.
  ASSERT_EQ(ntx.size(), 2048u);
  EXPECT_EQ(to_hex(ntx.substr(4, 8)), "00 04 00 00 00 00 00 00");
  EXPECT_EQ(to_hex(ntx.substr(1024, 2)), "00 00");
}

TEST_F(EngineTest, SeekWithShorterKeys) {
  tables::Table& t = make_table("t", {{"nr", "c", 10, 0}});
  append_texts(t, {"n10", "n1", "n11"});
  t.build_index("nr", "nr");
  // A shorter key matches any key that begins with it and stops at the first in index order. "n1"
  // padded with blanks sorts before "n10" and "n11", so record 2 is found and not record 1, which
  // was added earlier.
  t.seek("n1");
  EXPECT_TRUE(t.found());
  EXPECT_EQ(t.record_number(), 2u);
  t.seek("n2");
  EXPECT_FALSE(t.found());
  EXPECT_TRUE(t.at_end());
  t.seek("n1 ");
  EXPECT_EQ(t.record_number(), 2u);
  t.seek("n11");
  EXPECT_EQ(t.record_number(), 3u);
  // A longer key is cut to the index's ten characters, leaving "n10" and seven blanks, an exact
  // match.
  t.seek("n10       overlong");
  EXPECT_TRUE(t.found());
  EXPECT_EQ(t.record_number(), 1u);
}

TEST_F(EngineTest, OpenIndexFollowsAppendsAndChanges) {
  tables::Table& t = make_table("t", {{"nr", "c", 10, 0}, {"v", "n", 3, 0}});
  append_texts(t, {"n3", "n1"});
  t.build_index("nr", "nr");
  // These records arrive while the index is open, so their keys must be put into it as they are
  // added.
  append_texts(t, {"n2", "n0"});
  t.seek("n3");
  t.write_text(0, "n9");
  t.skip(-1);  // from the record's new place: n9 comes after n2
  EXPECT_EQ(t.record_number(), 3u);
  EXPECT_EQ(order_of(t), (std::vector<std::uint32_t>{4, 2, 3, 1}));
  engine.close_all();

  // Opening the files anew shows that the changed key was written to the index file and the old
  // one removed from it.
  engine.open_table("t");
  engine.table().open_index("nr");
  EXPECT_EQ(order_of(engine.table()), (std::vector<std::uint32_t>{4, 2, 3, 1}));
  engine.table().seek("n9");
  EXPECT_EQ(engine.table().record_number(), 1u);
}

// An index whose keys no longer match the records (record 1 was changed
// while the index was closed): a walk in index order goes through each key
// the index holds once and ends, instead of starting again from the
// record's own key "a0", which sorts before them all.
TEST_F(EngineTest, WalkOverAnIndexWithStaleKeysEnds) {
  tables::Table& t = make_table("t", {{"nr", "c", 10, 0}});
  append_texts(t, {"b", "a"});
  t.build_index("nr", "nr");
  // With the index closed, the change below reaches only the table; the index keeps "b" for record
  // 1.
  t.close_indexes();
  t.go_first();
  t.write_text(0, "a0");
  t.open_index("nr");
  std::vector<std::uint32_t> order;
  // The walk has to go on from the key as the index holds it. Continuing from "a0" at record 1
  // would find "b" next, which is record 1 again. The limit of 5 turns such a loop into a failed
  // check instead of a hang.
  for (t.go_first(); !t.at_end() && order.size() < 5; t.skip()) order.push_back(t.record_number());
  EXPECT_EQ(order, (std::vector<std::uint32_t>{2, 1}));
  // The copy walks the table in index order too, so it must also end after two records.
  t.copy_to("c");
  engine.open_table("c");
  EXPECT_EQ(engine.table().record_count(), 2u);
}

TEST_F(EngineTest, RebuildingTheOpenIndexGivesTheSameKeys) {
  tables::Table& t = make_table("t", {{"nr", "c", 10, 0}});
  append_texts(t, {"n2", "n1"});
  t.build_index("nr", "nr");
  append_texts(t, {"n3"});
  // The rebuild replaces the file of the index that is open at that moment, and then stands on the
  // first record in key order.
  t.build_index("nr", "nr");
  EXPECT_EQ(t.record_number(), 2u);
  EXPECT_EQ(order_of(t), (std::vector<std::uint32_t>{2, 1, 3}));
  engine.close_all();
  std::string incremental = read_file("nr.ntx");

  engine.open_table("t");
  engine.table().build_index("fresh", "nr");
  EXPECT_EQ(order_of(engine.table()), (std::vector<std::uint32_t>{2, 1, 3}));
  engine.close_all();
  // The comparison begins at byte 12, past the root page's offset, which can depend on how the
  // index was built, and covers the rest of the header page.
  EXPECT_EQ(incremental.substr(12, 1024 - 12), read_file("fresh.ntx").substr(12, 1024 - 12));
}

TEST_F(EngineTest, IndexOverSeveralFields) {
  tables::Table& t = make_table("t", {{"city", "c", 3, 0}, {"st", "c", 2, 0}});
  t.append_record();
  t.write_text(0, "b");
  t.write_text(1, "x");
  t.append_record();
  t.write_text(0, "b");
  t.write_text(1, "a");
  t.build_index("cs", "city + st");
  EXPECT_EQ(order_of(t), (std::vector<std::uint32_t>{2, 1}));
  // The key joins the fields at full width, "b  " and "a ", so the blanks inside it must be given
  // while trailing ones may be left off.
  t.seek("b  a");
  EXPECT_EQ(t.record_number(), 2u);
  engine.close_all();
  std::string ntx = read_file("cs.ntx");
  EXPECT_EQ(ntx.substr(22, 10), std::string("city + st\0", 10));
  // Each index entry takes the 5 key bytes plus two 4-byte numbers, a page offset and a record
  // number: 13, or 0d.
  EXPECT_EQ(to_hex(ntx.substr(12, 2)), "0d 00");
}

// ---- whole-table operations

TEST_F(EngineTest, EmptyTableRewritesTheHeaderAtOnce) {
  tables::Table& t = make_table("t", {{"c", "c", 3, 0}});
  append_texts(t, {"a", "b"});
  t.build_index("ix", "c");
  t.empty_table();
  EXPECT_EQ(t.record_count(), 0u);
  EXPECT_TRUE(t.at_end());
  // Read without closing first: emptying must bring the file down to its header and end mark, with
  // a count of 0, before it returns.
  std::string bytes = read_file("t.dbf");
  EXPECT_EQ(bytes.size(), 32u + 32 + 3);
  EXPECT_EQ(to_hex(bytes.substr(4, 4)), "00 00 00 00");
  // Emptying must clear the open index as well; keys left behind would lead the walk to records
  // that are gone. The new record is number 1 again.
  append_texts(t, {"z"});
  t.seek("z");
  EXPECT_TRUE(t.found());
  EXPECT_EQ(order_of(t), (std::vector<std::uint32_t>{1}));
}

TEST_F(EngineTest, CopyKeepsDeletedFlagsAndOrder) {
  tables::Table& t = make_table("t", {{"c", "c", 3, 0}, {"m", "m", 10, 0}});
  append_texts(t, {"b", "a", "c"});
  // The memo goes to "c", since the appends leave the table on the last record.
  t.write_memo(1, "memo of c");
  t.go_first();
  t.skip();
  t.mark_deleted();
  t.build_index("ix", "c");
  t.copy_to("copy");
  EXPECT_TRUE(t.at_end());
  // Another slot is used so that the source table stays open beside its copy.
  engine.select(2);
  engine.open_table("copy");
  tables::Table& c = engine.table();
  ASSERT_EQ(c.record_count(), 3u);
  EXPECT_EQ(c.read_raw(0), "a  ");
  EXPECT_TRUE(c.is_deleted());
  c.skip();
  EXPECT_EQ(c.read_raw(0), "b  ");
  EXPECT_FALSE(c.is_deleted());
  c.skip();
  // The memo text has to be carried into the copy's own memo file, as the block number alone would
  // point into the source's.
  EXPECT_EQ(c.read_memo(1), "memo of c");
}

// Tables the copy must not write past: a memo field narrower than the ten
// characters of a block number, and a header whose record length is two
// bytes more than the fields take (the copy's records are the fields only).
TEST_F(EngineTest, CopyOfNarrowMemoFieldsAndOverlongRecords) {
  tables::Table& t = make_table("t", {{"c", "c", 3, 0}, {"m", "m", 4, 0}});
  append_texts(t, {"a"});
  t.write_memo(1, "memo");
  t.copy_to("narrow");
  engine.close_all();
  // The records start at 98. Flag, "a" padded to three and four blanks: a block number does not
  // fit in four characters, so the field stays blank and nothing spills past it.
  EXPECT_EQ(to_hex(read_file("narrow.dbf").substr(32 + 2 * 32 + 2)), to_hex(std::string(" a      \x1a")));

  make_table("w", {{"c", "c", 3, 0}});
  append_texts(engine.table(), {"a", "b"});
  engine.close_all();
  std::string wide = read_file("w.dbf");
  const std::size_t records = 32 + 32 + 2;
  wide = wide.substr(0, records) + " a  xx" + " b  xx" + "\x1a";
  // Byte 10 is the low byte of the record length, raised from 4 to 6 to match the two extra bytes
  // in each record. The source is read in steps of 6 and the copy written in steps of 4.
  wide[10] = 6;
  write_file("w.dbf", wide);
  engine.open_table("w");
  engine.table().copy_to("cut");
  engine.close_all();
  EXPECT_EQ(read_file("cut.dbf").substr(records), " a   b  \x1a");
}

TEST_F(EngineTest, AppendFromTextLineRules) {
  tables::Table& t = make_table("t", {{"line", "c", 3, 0}});
  // Only a carriage return followed by a line feed ends a line, so "b\nc" is one line. An empty
  // line gives a blank record, and a last line without an ending still counts, which makes four.
  write_file("in.txt", std::string("a\r\nb\nc\r\n\r\nd"));
  t.append_from_text("in.txt");
  EXPECT_EQ(t.record_count(), 4u);
  EXPECT_EQ(t.record_number(), 4u);
  std::vector<std::string> lines;
  for (t.go_first(); !t.at_end(); t.skip()) lines.emplace_back(t.read_raw(0));
  EXPECT_EQ(lines, (std::vector<std::string>{"a  ", "b\nc", "   ", "d  "}));

  t.empty_table();
  // Lines longer than the field are cut to its width, and the end mark after the last line ending
  // adds no record. The name below is given without ".txt", which is added.
  write_file("two.txt", std::string("abcd\r\nabcde\r\nx\r\n\x1a"));
  t.append_from_text("two");
  lines.clear();
  for (t.go_first(); !t.at_end(); t.skip()) lines.emplace_back(t.read_raw(0));
  EXPECT_EQ(lines, (std::vector<std::string>{"abc", "abc", "x  "}));

  t.empty_table();
  // The byte 1a is an end mark only as the last byte of the file; inside a line it is kept as
  // data.
  write_file("sub.txt", std::string("x\x1a" "y\r\r\nz\x1a"));
  t.append_from_text("sub.txt");
  lines.clear();
  for (t.go_first(); !t.at_end(); t.skip()) lines.emplace_back(t.read_raw(0));
  EXPECT_EQ(lines, (std::vector<std::string>{"x\x1ay", "z  "}));

  t.empty_table();
  write_file("empty.txt", "");
  t.append_from_text("empty.txt");
  EXPECT_EQ(t.record_count(), 0u);
}

TEST_F(EngineTest, AppendFromMissingTextFile) {
  tables::Table& t = make_table("t", {{"line", "c", 3, 0}});
  screen.choose(2);  // Default
  t.append_from_text("nothere");
  ASSERT_EQ(screen.alerts().size(), 1u);
  EXPECT_EQ(screen.alerts()[0].lines[0], "Error SDF/1001  Open error: nothere.txt");
  EXPECT_EQ(t.record_count(), 0u);
}

// ---- slots and errors

TEST_F(EngineTest, SlotsAndCloseAll) {
  make_table("a", {{"c", "c", 1, 0}});
  engine.select(3);
  make_table("b", {{"c", "c", 1, 0}});
  EXPECT_EQ(engine.current_slot(), 3);
  engine.table().append_record();
  ASSERT_NE(engine.table_in(1), nullptr);
  EXPECT_EQ(engine.table_in(1)->file_name(), "a.dbf");
  engine.close_all();
  EXPECT_EQ(engine.current_slot(), 1);
  EXPECT_EQ(engine.table_in(3), nullptr);
  // 66 bytes of header, one record of flag plus one character, and the end mark: the appended
  // record was saved although nobody moved off it.
  EXPECT_EQ(read_file("b.dbf").size(), 32u + 32 + 2 + 2 + 1);
}

// Asking for the table of an empty slot names the calling operation in the report. There is
// nothing to go on with, so "Quit" is the only button and the call throws.
TEST_F(EngineTest, EmptySlotIsNotInUse) {
  engine.select(7);
  EXPECT_THROW(engine.table("SKIP"), tables::QuitRun);
  ASSERT_EQ(screen.alerts().size(), 1u);
  EXPECT_EQ(screen.alerts()[0].lines[0], "Error DBCMD/2001  Workarea not in use: SKIP");
  EXPECT_EQ(screen.alerts()[0].buttons, std::vector<std::string>{"Quit"});
}

TEST_F(EngineTest, MissingTableLeavesTheSlotEmptyAfterDefault) {
  screen.choose(2);
  engine.open_table("ti");
  ASSERT_EQ(screen.alerts().size(), 1u);
  EXPECT_EQ(screen.alerts()[0].lines, (std::vector<std::string>{"Error DBFNTX/1001  Open error: ti.dbf", "(DOS Error 2)"}));
  EXPECT_EQ(engine.table_in(1), nullptr);
}

TEST_F(EngineTest, MissingTableRetrySucceedsOnceTheFileIsThere) {
  make_table("src", {{"c", "c", 1, 0}});
  engine.close_all();
  // Runs while the report is showing and puts the missing file in place, so the attempt that
  // "Retry" starts finds it.
  screen.on_alert([](const console::FakeConsole::AlertCall&) { write_file("ti.dbf", read_file("src.dbf")); });
  screen.choose(1);  // Retry
  engine.open_table("ti");
  ASSERT_NE(engine.table_in(1), nullptr);
}

TEST_F(EngineTest, MissingIndexIsOpenError) {
  tables::Table& t = make_table("t", {{"c", "c", 1, 0}});
  append_texts(t, {"b", "a"});
  screen.choose(2);
  t.open_index("none");
  EXPECT_EQ(screen.alerts()[0].lines[0], "Error DBFNTX/1003  Open error: none.ntx");
  // The table stays open without an index and is walked in record order.
  EXPECT_EQ(order_of(t), (std::vector<std::uint32_t>{1, 2}));
}

// ---- files that cannot be made, opened or read

TEST_F(EngineTest, CreateErrorsLeaveTheSlotEmpty) {
  screen.choose(2);  // Default
  create_from_rows("nodir/t", {{"c", "c", 1, 0}});
  ASSERT_EQ(screen.alerts().size(), 1u);
  EXPECT_EQ(screen.alerts()[0].lines,
            (std::vector<std::string>{"Error DBFNTX/1004  Create error: nodir/t.dbf",
                                      "(DOS Error " + std::to_string(os_codes().file_in_missing_directory) + ")"}));
  EXPECT_EQ(screen.alerts()[0].buttons, (std::vector<std::string>{"Quit", "Retry", "Default"}));
  EXPECT_EQ(engine.table_in(1), nullptr);
}

TEST_F(EngineTest, MemoCreateErrorOffersQuitAndRetry) {
  std::filesystem::create_directory("t.dbt");  // a directory cannot become the memo file
  screen.on_alert([](const console::FakeConsole::AlertCall&) { std::filesystem::remove("t.dbt"); });
  screen.choose(1);  // Retry
  tables::Table& t = make_table("t", {{"m", "m", 10, 0}});
  ASSERT_EQ(screen.alerts().size(), 1u);
  EXPECT_EQ(screen.alerts()[0].lines[0], "Error DBFNTX/1005  Create error: t.dbt");
  EXPECT_EQ(screen.alerts()[0].buttons, (std::vector<std::string>{"Quit", "Retry"}));
  EXPECT_EQ(read_file("t.dbt").size(), 512u);
  t.append_record();
  t.write_memo(0, "");
  engine.close_all();
  EXPECT_EQ(read_file("t.dbt").size(), 512u);  // an empty text is not stored
}

TEST_F(EngineTest, IndexCreateErrorLeavesTheSlotWithoutIndex) {
  tables::Table& t = make_table("t", {{"c", "c", 1, 0}});
  append_texts(t, {"b", "a"});
  std::filesystem::create_directory("ix.ntx");
  screen.choose(2);
  t.build_index("ix", "c");
  EXPECT_EQ(screen.alerts()[0].lines[0], "Error DBFNTX/1006  Create error: ix.ntx");
  EXPECT_EQ(order_of(t), (std::vector<std::uint32_t>{1, 2}));
}

// A table whose memo file is missing is not opened halfway: after "Default" the slot is empty
// although the table file itself is there.
TEST_F(EngineTest, MissingMemoFileIsAnOpenError) {
  make_table("t", {{"m", "m", 10, 0}});
  engine.close_all();
  std::filesystem::remove("t.dbt");
  screen.choose(2);
  engine.open_table("t");
  EXPECT_EQ(screen.alerts()[0].lines[0], "Error DBFNTX/1002  Open error: t.dbt");
  EXPECT_EQ(engine.table_in(1), nullptr);
}

TEST_F(EngineTest, TruncatedTableIsCorruptionDetected) {
  tables::Table& t = make_table("t", {{"c", "c", 5, 0}, {"n", "n", 4, 1}});
  append_texts(t, {"one", "two", "three"});
  engine.close_all();
  const std::string bytes = read_file("t.dbf");
  // The whole file is 98 bytes of header, three records of 10 and an end mark, 129 in all. The
  // cuts leave nothing, part of the main header, part of the first field's entry, and 124 bytes,
  // which end inside the last record.
  for (std::size_t n : {std::size_t{0}, std::size_t{20}, std::size_t{40}, bytes.size() - 5}) {
    write_file("cut.dbf", bytes.substr(0, n));
    screen.choose(2);
    engine.open_table("cut");
    ASSERT_FALSE(screen.alerts().empty());
    EXPECT_EQ(screen.alerts().back().lines[0], "Error DBFNTX/1012  Corruption detected: cut.dbf") << n;
    EXPECT_EQ(engine.table_in(1), nullptr);
  }
  screen.choose(0);
  EXPECT_THROW(engine.open_table("cut"), tables::QuitRun);
  EXPECT_NE(screen.error_bytes().find("Called from OPEN_TABLE("), std::string::npos);
}

// Random damage to an index file: every operation either works or reports
// "Corruption detected" and drops the index; nothing reads outside its
// buffers (the sanitizer build checks that) and no walk goes round forever.
TEST_F(EngineTest, DamagedIndexNeverCrashes) {
  tables::Table& t = make_table("t", {{"nr", "c", 6, 0}});
  // 7919 shares no factor with 1500, so the products give each number from 0 to 1499 once, in
  // scattered order: 0, 419, 838 and so on. The index gets many pages and no equal keys.
  for (int i = 0; i < 1500; ++i) append_texts(t, {"k" + std::to_string(i * 7919 % 1500)});
  t.build_index("ix", "nr");
  engine.close_all();
  const std::string good = read_file("ix.ntx");
  // The fixed seed gives the same damage in each run, so a failing round can be repeated.
  std::mt19937 random(3);
  for (int round = 0; round < 150; ++round) {
    std::string bad = good;
    int flips = 1 + static_cast<int>(random() % 8);
    for (int f = 0; f < flips; ++f) {
      // Every third round hits the header page, the others the pages of keys.
      std::size_t at = round % 3 == 0 ? random() % 1024 : 1024 + random() % (bad.size() - 1024);
      bad[at] = static_cast<char>(random());
    }
    // Every tenth round also cuts the file to a random length, possibly to nothing.
    if (round % 10 == 0) bad.resize(random() % bad.size());
    write_file("ix.ntx", bad);
    screen.type(std::string(40, 'd'));  // "Default" in every report
    engine.open_table("t");
    tables::Table& table = engine.table();
    table.open_index("ix");
    for (int i = 0; i < 60 && !table.at_end(); ++i) table.skip(1 + static_cast<long>(random() % 40));
    table.skip(-7);
    table.seek("k1");
    // The table keeps this record from round to round while the index file is restored from the
    // first build, so later rounds also meet an index that lags behind its table.
    table.append_record();
    table.write_text(0, "k77");
    table.seek("k5");
    if (table.found()) table.write_text(0, "k0");
    table.go_first();
    engine.close_all();
  }
  int corrupt = 0;
  for (const auto& alert : screen.alerts()) corrupt += alert.lines[0] == "Error DBFNTX/1012  Corruption detected: ix.ntx";
  // Damage can land in bytes that are not read, so not every round reports; the lower bound shows
  // that the damage is really being met.
  EXPECT_GT(corrupt, 20);
}

// A disk that fills up: the write that comes short is reported with "Quit"
// as the only choice. Appended records are written in blocks, at the latest
// when the table closes.
TEST_F(EngineTest, ShortWriteIsAWriteError) {
  tables::Table& t = make_table("t", {{"c", "c", 200, 0}});
  bool quit = false;
  {
    // Set after the table is created, so that only the records run into it. With 66 bytes of
    // header and 201 for each record, 20 records fit in 4096 bytes and 40 do not. The object ends
    // with the inner block, before the checks run.
    testing_support::FileSizeLimit limit(4096);
    if (!limit.in_force()) GTEST_SKIP() << "files cannot be limited in size on this platform";
    try {
      for (int i = 0; i < 40; ++i) append_texts(t, {"x"});
      // Inside the try as well, because the short write may come only when the last block is
      // written at the close.
      engine.close_all();
    } catch (const tables::QuitRun&) {
      quit = true;
    }
  }
  EXPECT_TRUE(quit);
  ASSERT_EQ(screen.alerts().size(), 1u);
  EXPECT_EQ(screen.alerts()[0].lines[0], "Error DBFNTX/1011  Write error: t.dbf");
  EXPECT_EQ(screen.alerts()[0].buttons, std::vector<std::string>{"Quit"});
}

}  // namespace
}  // namespace tables_test
