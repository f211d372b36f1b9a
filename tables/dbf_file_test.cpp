/*
 * Checks the table file class mostly by comparing bytes on disk with expected ones, which pins
 * down the header layout, the delayed record writes and the refusal of damaged files. The tests
 * build a table through create(), write_records() and write_header(), or write raw bytes
 * themselves, and then look from two sides: read_records() gives what the object holds,
 * read_file() what has reached the file. Because written records wait in memory, a check of the
 * file belongs after flush(), write_header() or close(), unless the delay itself is tested. The
 * closing tests cover the number and memo field texts, which need no file.
 */
#include "tables/dbf_file.h"

#include <gtest/gtest.h>

#include "testing/scratch_dir.h"

namespace tables {
namespace {

using testing_support::from_hex;
using testing_support::read_file;
using testing_support::to_hex;
using testing_support::write_file;

// Gives 9-byte records: the flag at 0, NR at 1 to 3, N at 4 to 8. The header then takes 32 + 2 *
// 32 + 2 = 98 bytes, the 98 that other tests cut at. The offsets given as 0 are placeholders,
// since create() lays them out.
std::vector<FieldInfo> sample_fields() {
  return {{"NR", 'C', 3, 0, 0}, {"N", 'N', 5, 2, 0}};
}

TEST(DbfFile, NewTableBytes) {
  testing_support::ScratchDir dir;
  DbfFile file;
  ASSERT_TRUE(file.create("t.dbf", sample_fields()).ok());
  file.close();
  std::string b = read_file("t.dbf");
  ASSERT_EQ(b.size(), 32u + 64 + 3);
  // The length 3 has to be given: without it the literal would be taken as a C string that ends at
  // its first zero, and the three date bytes would be removed instead of blanked.
  b.replace(1, 3, "\0\0\0", 3);  // the date of the day
  EXPECT_EQ(to_hex(b), to_hex(from_hex(
                           "03 00 00 00 00 00 00 00 62 00 09 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                           "4e 52 00 00 00 00 00 00 00 00 00 43 00 00 00 00 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                           "4e 00 00 00 00 00 00 00 00 00 00 4e 00 00 00 00 05 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                           "0d 00 1a")));
}

// The width is stored low byte first in bytes 16 and 17 of a descriptor: 15370 is 0x3C0A, so "0a
// 3c". For a character field the second byte would otherwise be the decimals. The record length in
// header bytes 10 and 11 has the same order: 16634 is 0x40FA. The memo field is what turns byte 0
// from 03 into 83.
TEST(DbfFile, WideCharacterWidthsTakeTwoBytes) {
  testing_support::ScratchDir dir;
  DbfFile file;
  ASSERT_TRUE(file.create("w.dbf", {{"A", 'C', 15370, 0, 0}, {"B", 'C', 999, 0, 0}, {"C", 'C', 254, 0, 0},
                                    {"M", 'M', 10, 0, 0}})
                  .ok());
  file.close();
  std::string b = read_file("w.dbf");
  EXPECT_EQ(to_hex(b.substr(0, 1)), "83");
  EXPECT_EQ(to_hex(b.substr(32 + 16, 2)), "0a 3c");
  EXPECT_EQ(to_hex(b.substr(64 + 16, 2)), "e7 03");
  EXPECT_EQ(to_hex(b.substr(96 + 16, 2)), "fe 00");
  EXPECT_EQ(to_hex(b.substr(10, 2)), "fa 40");  // 1 + 15370 + 999 + 254 + 10 = 16634
  DbfFile again;
  ASSERT_TRUE(again.open("w.dbf").ok());
  EXPECT_EQ(again.fields()[0].width, 15370);
  EXPECT_EQ(again.fields()[1].width, 999);
  EXPECT_EQ(again.fields()[3].offset, 1 + 15370 + 999 + 254);
  EXPECT_TRUE(again.has_memo());
}

// The deletion flag counts towards the record, so 65534 + 1 = 65535 just fits. With one-character
// fields the descriptors are the limit instead: 2047 * 32 = 65504 is above 65502, while 2046 * 32
// = 65472 is not.
TEST(DbfFile, LayoutLimits) {
  EXPECT_TRUE(layout_fits({{"A", 'C', 65534, 0, 0}}));
  EXPECT_FALSE(layout_fits({{"A", 'C', 65535, 0, 0}}));
  EXPECT_FALSE(layout_fits(std::vector<FieldInfo>(2047, FieldInfo{"A", 'C', 1, 0, 0})));
  EXPECT_TRUE(layout_fits(std::vector<FieldInfo>(2046, FieldInfo{"A", 'C', 1, 0, 0})));
}

TEST(DbfFile, RecordsAndHeaderWrite) {
  testing_support::ScratchDir dir;
  DbfFile file;
  ASSERT_TRUE(file.create("t.dbf", sample_fields()).ok());
  // One buffer holds both records back to back, 9 bytes each with the flag first: a live "abc"
  // with 1.00 and a deleted "xyz" with -2.50.
  ASSERT_TRUE(file.write_records(1, 2, " abc 1.00*xyz-2.50").ok());
  ASSERT_TRUE(file.write_header(2).ok());
  std::string b = read_file("t.dbf");
  EXPECT_EQ(b.size(), 98u + 18 + 1);
  EXPECT_EQ(b.substr(98), " abc 1.00*xyz-2.50\x1a");
  EXPECT_EQ(to_hex(b.substr(4, 4)), "02 00 00 00");
  // The header shrinks the file back when fewer records are announced.
  ASSERT_TRUE(file.write_header(1).ok());
  // The file is now 98 + 9 + 1 = 108 bytes long, and record 3 would start at byte 116. The read
  // still succeeds and fills the buffer with blanks, so an Ok status does not prove that a record
  // exists.
  EXPECT_EQ(read_file("t.dbf").substr(98), " abc 1.00\x1a");
  char record[9];
  ASSERT_TRUE(file.read_records(3, 1, record).ok());
  EXPECT_EQ(std::string(record, 9), "         ");  // beyond the file: blanks
}

// Written records are kept in memory and reach the file later; every read
// sees them, and the file holds them once flush(), write_header() or close()
// has run.
TEST(DbfFile, WrittenRecordsAreReadAsWrittenAndReachTheFileLater) {
  testing_support::ScratchDir dir;
  DbfFile file;
  ASSERT_TRUE(file.create("t.dbf", sample_fields()).ok());
  // The size of header and end mark, which must stay unchanged until the first flush.
  const std::size_t empty = read_file("t.dbf").size();
  ASSERT_TRUE(file.write_records(1, 1, " aaa 1.00").ok());
  ASSERT_TRUE(file.write_records(2, 1, " bbb 2.00").ok());
  // Rewriting record 1 before any flush must replace the kept copy, so that only the last version
  // reaches the file.
  ASSERT_TRUE(file.write_records(1, 1, "*aaa 1.50").ok());
  EXPECT_EQ(read_file("t.dbf").size(), empty);
  char two[18];
  ASSERT_TRUE(file.read_records(1, 2, two).ok());
  EXPECT_EQ(std::string(two, 18), "*aaa 1.50 bbb 2.00");

  // No end mark follows the records here: they overwrite the one create() left, and only
  // write_header() puts a new one after them.
  ASSERT_TRUE(file.flush().ok());
  EXPECT_EQ(read_file("t.dbf").substr(98), "*aaa 1.50 bbb 2.00");
  ASSERT_TRUE(file.write_records(2, 1, " BBB 2.00").ok());
  ASSERT_TRUE(file.write_records(3, 1, " ccc 3.00").ok());
  // This read spans a record the file holds in an older version and one it does not hold yet. Both
  // come from the kept block, and the check of the file below shows that reading writes nothing
  // out.
  ASSERT_TRUE(file.read_records(2, 2, two).ok());
  EXPECT_EQ(std::string(two, 18), " BBB 2.00 ccc 3.00");
  EXPECT_EQ(read_file("t.dbf").substr(98), "*aaa 1.50 bbb 2.00");
  file.close();
  EXPECT_EQ(read_file("t.dbf").substr(98), "*aaa 1.50 BBB 2.00 ccc 3.00");
}

// The blocks kept are few: writing many more records sends the first ones
// to the file, and reading them again reads them back from it.
TEST(DbfFile, TheLeastRecentlyUsedBlockLeavesFirst) {
  testing_support::ScratchDir dir;
  DbfFile file;
  // With 32 blocks of ten records kept, 320 records fit in memory. The 400 written below fill 40
  // blocks, so the earliest ones must leave while writing goes on.
  ASSERT_TRUE(file.create("w.dbf", {{"T", 'C', 6000, 0, 0}}).ok());  // ten records a block
  std::string record(6001, ' ');
  const std::uint32_t records = 400;
  for (std::uint32_t r = 1; r <= records; ++r) {
    // The numbers run from 100001 to 100400, always six digits, so the replacement keeps the
    // record at 6001 bytes.
    record.replace(1, 6, std::to_string(100000 + r));
    ASSERT_TRUE(file.write_records(r, 1, record.data()).ok());
  }
  const std::size_t head = file.header_length();
  const std::string early = read_file("w.dbf");
  ASSERT_GE(early.size(), head + 6001 * 10);
  EXPECT_EQ(early.substr(head + 1, 6), "100001");
  // Some records are still only in memory, so the file must be shorter than the full table.
  EXPECT_LT(early.size(), head + 6001 * records);
  // Record 1 has left memory and must be read back, while record 400 was written last and is still
  // kept.
  for (std::uint32_t r : {1u, 200u, records}) {
    ASSERT_TRUE(file.read_records(r, 1, record.data()).ok());
    EXPECT_EQ(record.substr(1, 6), std::to_string(100000 + r));
  }
  ASSERT_TRUE(file.write_header(records).ok());
  const std::string all = read_file("w.dbf");
  ASSERT_EQ(all.size(), head + 6001 * records + 1);
  EXPECT_EQ(all.substr(head + 6001 * (records - 1) + 1, 6), std::to_string(100000 + records));
}

// Records read one after the other come from one read of the file; a record
// rewritten after that read is read as rewritten.
TEST(DbfFile, ReadingInRecordOrderSeesEveryLaterWrite) {
  testing_support::ScratchDir dir;
  {
    // This writer is gone before the second object opens the file, so that one starts with no kept
    // blocks and takes its first read from disk.
    DbfFile file;
    ASSERT_TRUE(file.create("t.dbf", sample_fields()).ok());
    ASSERT_TRUE(file.write_records(1, 4, " aaa 1.00 bbb 2.00 ccc 3.00 ddd 4.00").ok());
    ASSERT_TRUE(file.write_header(4).ok());
  }
  DbfFile file;
  ASSERT_TRUE(file.open("t.dbf").ok());
  char record[9];
  ASSERT_TRUE(file.read_records(1, 1, record).ok());
  ASSERT_TRUE(file.read_records(2, 1, record).ok());
  EXPECT_EQ(std::string(record, 9), " bbb 2.00");
  // Record 3 lies in the block already read for record 1. The write must change that kept copy, or
  // the next read would return the old text; record 4 beside it must stay as it was.
  ASSERT_TRUE(file.write_records(3, 1, " CCC 3.00").ok());
  ASSERT_TRUE(file.read_records(3, 1, record).ok());
  EXPECT_EQ(std::string(record, 9), " CCC 3.00");
  ASSERT_TRUE(file.read_records(4, 1, record).ok());
  EXPECT_EQ(std::string(record, 9), " ddd 4.00");
  ASSERT_TRUE(file.read_records(5, 1, record).ok());
  EXPECT_EQ(std::string(record, 9), "\x1a        ");  // past the records: the end mark, then blanks
}

// A header of only a 0x0D terminator (header length 32 * n + 33), as some
// other writers leave it, opens too.
TEST(DbfFile, OpensAHeaderWithAOneByteTerminator) {
  testing_support::ScratchDir dir;
  // Header length 0x41 is 65 = 32 + 32 + 1, so the record " ok" begins right after the 0x0D.
  // Assuming a two-byte terminator would shift every record by one byte.
  write_file("o.dbf", from_hex("03 7c 01 02 01 00 00 00 41 00 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                               "41 00 00 00 00 00 00 00 00 00 00 43 01 00 00 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                               "0d 20 6f 6b 1a"));
  DbfFile file;
  ASSERT_TRUE(file.open("o.dbf").ok());
  EXPECT_EQ(file.header_length(), 65u);
  char record[3];
  ASSERT_TRUE(file.read_records(1, 1, record).ok());
  EXPECT_EQ(std::string(record, 3), " ok");
}

TEST(DbfFile, ShortOrGarbledFilesAreRefused) {
  testing_support::ScratchDir dir;
  DbfFile good;
  ASSERT_TRUE(good.create("t.dbf", sample_fields()).ok());
  ASSERT_TRUE(good.write_records(1, 2, " abc 1.00*xyz-2.50").ok());
  ASSERT_TRUE(good.write_header(2).ok());
  good.close();
  const std::string bytes = read_file("t.dbf");
  // The file has 98 + 18 + 1 = 117 bytes, so the cuts run from 0 to 115 bytes. The longest still
  // lacks the last byte of record 2; at 116 only the end mark is gone, which is accepted below.
  for (std::size_t n = 0; n + 1 < bytes.size(); ++n) {
    write_file("cut.dbf", bytes.substr(0, n));
    DbfFile file;
    EXPECT_EQ(file.open("cut.dbf").kind, IoStatus::Kind::Short) << n;
  }
  write_file("cut.dbf", bytes.substr(0, bytes.size() - 1));  // only the end mark missing
  DbfFile file;
  EXPECT_TRUE(file.open("cut.dbf").ok());

  std::string garbled = bytes;
  garbled[8] = 10;  // header length 10
  garbled[9] = 0;
  write_file("g.dbf", garbled);
  EXPECT_EQ(file.open("g.dbf").kind, IoStatus::Kind::Garbled);
  garbled = bytes;
  // The widths need 1 + 3 + 5 = 9 bytes, so fields would reach beyond a record of 5.
  garbled[10] = 5;  // record length below the widths
  write_file("g.dbf", garbled);
  EXPECT_EQ(file.open("g.dbf").kind, IoStatus::Kind::Garbled);
  EXPECT_EQ(file.open("absent.dbf").kind, IoStatus::Kind::Unopened);
}

struct NumberCase {
  double value;
  int width;
  int decimals;
  const char* stored;  // nullptr: does not fit
};

// The binary value of 2.675 lies slightly below it, so rounding that value would give 2.67;
// rounding its decimal digits gives 2.68. Rounding comes before the width check: 999.995 becomes
// 1000.00, seven characters for a width of 6. A result of zero loses its sign, as -0.004 shows.
TEST(NumberFieldText, RoundsHalfAwayFromZeroOnDecimalDigits) {
  const NumberCase cases[] = {
      {5, 3, 0, "  5"},          {-7, 3, 0, " -7"},         {0, 4, 0, "   0"},
      {999, 3, 0, "999"},        {1000, 3, 0, nullptr},     {-99, 3, 0, "-99"},
      {-100, 3, 0, nullptr},     {1.0 / 3, 10, 5, "   0.33333"}, {2.0 / 3, 10, 5, "   0.66667"},
      {2.675, 6, 2, "  2.68"},   {-2.675, 6, 2, " -2.68"},  {1.005, 6, 2, "  1.01"},
      {0.005, 6, 2, "  0.01"},   {-0.004, 6, 2, "  0.00"},  {999.995, 6, 2, nullptr},
      {999.994, 6, 2, "999.99"}, {0.5, 1, 0, "1"},          {-0.5, 2, 0, "-1"},
      {0.45, 3, 1, "0.5"},       {1e20, 24, 0, "   100000000000000000000"},
      {123456789.125, 13, 2, " 123456789.13"}, {0.1 + 0.2, 4, 2, "0.30"}, {1e-20, 4, 2, "0.00"},
      {12.5, 1, 0, nullptr},     {2.5, 1, 0, "3"},          {7, 4, 3, nullptr},
      {-0.0, 3, 0, "  0"},       {-123456789012345.0, 16, 0, "-123456789012345"},
  };
  for (const NumberCase& c : cases) {
    std::optional<std::string> text = number_field_text(c.value, c.width, c.decimals);
    if (c.stored == nullptr) {
      EXPECT_FALSE(text) << c.value << " gave " << text.value_or("");
    } else {
      // No case expects "(none)", so a missing text shows up as a mismatch.
      EXPECT_EQ(text.value_or("(none)"), c.stored) << c.value;
    }
  }
}

// The largest block number fills all ten characters. Unreadable text gives 0 just as blanks do, so
// a caller cannot tell the two apart.
TEST(MemoFieldText, BlockNumberRightAligned) {
  EXPECT_EQ(memo_field_text(1), "         1");
  EXPECT_EQ(memo_field_text(4294967295u), "4294967295");
  EXPECT_EQ(memo_field_block("        12"), 12u);
  EXPECT_EQ(memo_field_block("          "), 0u);
  EXPECT_EQ(memo_field_block("  garbage "), 0u);
}

}  // namespace
}  // namespace tables
