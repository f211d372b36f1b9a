/*
 * Checks the created tables down to their bytes on disk. Each test works in its own scratch
 * directory with a new engine; most create the line table and the eight output tables, close the
 * engine and then compare headers, field descriptors and file sizes with values worked out from
 * the layouts. Other tests cover the structure table itself: what it holds after the last table,
 * and how its rows turn into field types and widths.
 */
#include "extract/output_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/line_table_file.h"
#include "extract/page_context.h"
#include "extract/structure_table.h"
#include "intake/line_table.h"
#include "tables/table_engine.h"
#include "tables/text_rules.h"
#include "testing/scratch_dir.h"

namespace extract {
namespace {

using testing_support::from_hex;
using testing_support::read_file;
using testing_support::to_hex;

// A file's bytes without the header date (offsets 1 to 3).
std::string undated(const std::string& bytes) {
  // The date changes from day to day, so it is zeroed before comparing. Three bytes replace three,
  // which keeps the later offsets valid.
  std::string out = bytes;
  if (out.size() >= 4) out.replace(1, 3, 3, '\0');
  return out;
}

// Fields count from 0: descriptors of 32 bytes follow a header of 32, so field 17 of ti.dbf covers
// bytes 576 to 607.
std::string descriptor(const std::string& bytes, int field) {
  return bytes.substr(32 + 32 * static_cast<std::size_t>(field), 32);
}

// The line table goes first because create_line_table() makes the new structure table that
// create_output_tables() then reuses.
void create_all(tables::Engine& engine) {
  create_line_table(engine, intake::kMainLineWidth);
  create_output_tables(engine);
}

TEST(OutputTables, PatentTableHeaderAndDescriptorsMatchTheLayout) {
  testing_support::ScratchDir dir;
  tables::Engine engine;
  create_all(engine);
  engine.close_all();
  const std::string ti = undated(read_file("ti.dbf"));
  // Header: memo table, no records, header 610 bytes, record 949 bytes.
  EXPECT_EQ(to_hex(ti.substr(0, 32)), to_hex(from_hex("83 000000 00000000 6202 b503 "
                                                       "0000000000000000000000000000000000000000")));
  const std::vector<std::string> expected = {
      "4e52000000000000000000 43 00000000 0a 00 0000000000000000000000000000",  // NR C 10
      "5041544e520000000000 00 43 00000000 19 00 0000000000000000000000000000",  // PATNR C 25
      "5449000000000000000000 43 00000000 fe 00 0000000000000000000000000000",  // TI C 254
      "5945415200000000000000 4e 00000000 04 00 0000000000000000000000000000",  // YEAR N 4
      "4441544500000000000000 43 00000000 28 00 0000000000000000000000000000",  // DATE C 40
      "4142530000000000000000 4d 00000000 0a 00 0000000000000000000000000000",  // ABS M 10
  };
  // Only the first six fields are compared in full here. The last of them, abs, has no length in
  // its layout row, yet the file gives it 10.
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(to_hex(descriptor(ti, static_cast<int>(i))), to_hex(from_hex(expected[i]))) << "field " << i + 1;
  // Fields 15 and 17 are two of the three rows that set decimals to 0 instead of leaving them
  // empty.
  EXPECT_EQ(to_hex(descriptor(ti, 15)),  // TC N 5 0
            to_hex(from_hex("5443000000000000000000 4e 00000000 05 00 0000000000000000000000000000")));
  EXPECT_EQ(to_hex(descriptor(ti, 17)),  // NRASS N 3 0
            to_hex(from_hex("4e524153530000000000 00 4e 00000000 03 00 0000000000000000000000000000")));
  // 608 is 32 + 32 * 18, the first byte after the descriptors; the two bytes there complete the
  // header of 610, and 1a marks the end of the file.
  EXPECT_EQ(to_hex(ti.substr(608)), "0d 00 1a");
  EXPECT_EQ(read_file("ti.dbt").size(), 512u);
}

// The record length is the sum of the field widths plus one byte for the deletion mark: 10 + 60 +
// 3 + 1 = 74 for the class tables. The version byte is 0x83 for the two tables with a memo field.
struct Shape {
  const char* file;
  std::size_t fields;
  std::size_t record_length;
  char version;
};

TEST(OutputTables, EveryTableIsCreatedEmptyWithItsWidths) {
  testing_support::ScratchDir dir;
  tables::Engine engine;
  create_all(engine);
  EXPECT_EQ(engine.current_slot(), kCpcClassSlot);
  engine.close_all();
  const std::vector<Shape> shapes = {
      {"data.dbf", 1, 15371, 0x03},  {"ti.dbf", 18, 949, '\x83'},   {"kordel.dbf", 6, 127, 0x03},
      {"litref.dbf", 4, 285, '\x83'}, {"inv.dbf", 6, 238, 0x03},     {"ass.dbf", 6, 238, 0x03},
      {"usclass.dbf", 3, 74, 0x03},  {"intclass.dbf", 3, 74, 0x03}, {"cpcclass.dbf", 3, 74, 0x03},
  };
  for (const Shape& shape : shapes) {
    const std::string bytes = read_file(shape.file);
    // For data.dbf this is 32 + 32 + 2 = 66, and with the end mark the empty file has 67 bytes.
    // Checking the size first keeps the byte reads below within the file.
    const std::size_t header = 32 + 32 * shape.fields + 2;
    ASSERT_EQ(bytes.size(), header + 1) << shape.file;
    EXPECT_EQ(bytes[0], shape.version) << shape.file;
    // These eight bytes are the record count, the header length and the record length, low byte
    // first: 15371 is 0x3C0B and is stored as 0b 3c.
    EXPECT_EQ(to_hex(bytes.substr(4, 8)),
              to_hex(std::string("\0\0\0\0", 4) + char(header & 0xFF) + char(header >> 8) +
                     char(shape.record_length & 0xFF) + char(shape.record_length >> 8)))
        << shape.file;
  }
  // The line field's width 15370 is stored as 10 and 60.
  EXPECT_EQ(to_hex(descriptor(read_file("data.dbf"), 0).substr(0, 18)),
            "4c 49 4e 45 00 00 00 00 00 00 00 43 00 00 00 00 0a 3c");
}

TEST(OutputTables, TheStructureTableIsLeftDescribingCpcclass) {
  testing_support::ScratchDir dir;
  tables::Engine engine;
  create_all(engine);
  engine.close_all();
  engine.open_table("temp");
  tables::Table& rows = engine.table();
  std::vector<std::string> seen;
  // The columns are read raw, so their padding shows in the expected text: « 10» is a length
  // right-aligned in three places, and the three blanks at the end are the unset decimals.
  for (rows.go_first(); !rows.at_end(); rows.skip()) {
    seen.push_back(std::string(text::trim(rows.read_raw(rows.field_index("FIELD_NAME")))) + " " +
                   std::string(rows.read_raw(rows.field_index("FIELD_TYPE"))) + " " +
                   std::string(rows.read_raw(rows.field_index("FIELD_LEN"))) + " " +
                   std::string(rows.read_raw(rows.field_index("FIELD_DEC"))));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"nr c  10    ", "cpcclass c  60    ", "classnr n   3    "}));
}

TEST(OutputTables, ReplaceWhatAnEarlierRunLeft) {
  testing_support::ScratchDir dir;
  // The old ti files are longer than the new ones, so a tail left in place would show in the sizes
  // checked below.
  testing_support::write_file("ti.dbf", std::string(2000, 'x'));
  testing_support::write_file("ti.dbt", std::string(600, 'y') + "old abstract");
  testing_support::write_file("data.dbf", "junk");
  tables::Engine engine;
  create_all(engine);
  EXPECT_EQ(engine.table_in(kPatentSlot)->record_count(), 0u);
  engine.close_all();
  EXPECT_EQ(read_file("ti.dbf").size(), 611u);
  EXPECT_EQ(read_file("ti.dbt").size(), 512u);
  EXPECT_EQ(read_file("data.dbf").size(), 67u);
}

// 999 is the widest line whose width still goes whole into the length column of the structure row;
// from 1000 on, create_line_table() splits it. The file's descriptor splits it either way: 3 * 256
// + 231 = 999.
TEST(LineTableFile, CitationRowGivesWidth999) {
  testing_support::ScratchDir dir;
  tables::Engine engine;
  create_line_table(engine, intake::kCitationLineWidth);
  EXPECT_EQ(engine.current_slot(), kLineSlot);
  ASSERT_NE(engine.table_in(kLineSlot), nullptr);
  EXPECT_EQ(engine.table_in(kLineSlot)->fields().at(0).width, 999);
  engine.close_all();
  const std::string data = read_file("data.dbf");
  EXPECT_EQ(to_hex(data.substr(10, 2)), "e8 03");                // record length 1000
  EXPECT_EQ(to_hex(descriptor(data, 0).substr(16, 2)), "e7 03");  // 999 as 231 and 3
  delete_line_table_file();
  EXPECT_FALSE(std::filesystem::exists("data.dbf"));
  delete_line_table_file();  // an absent file is passed over
}

TEST(StructureTable, RowsGiveFieldsByTheCreateRules) {
  testing_support::ScratchDir dir;
  tables::Engine engine;
  new_structure_table(engine);
  add_field_row(engine, "upper", "C", 12);
  add_field_row(engine, "lower", "c", 12);
  add_field_row(engine, "count", "n", 5, 0);
  add_field_row(engine, "memo", "m", std::nullopt);
  // For a character field the decimals count as multiples of 256, so 60 * 256 + 10 gives the 15370
  // expected below.
  add_field_row(engine, "wide", "c", 10, 60);
  create_table_from_structure(engine, "shape");
  const std::vector<tables::FieldInfo>& fields = engine.table().fields();
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_EQ(fields[0].type, 'C');
  EXPECT_EQ(fields[0].width, 12);
  EXPECT_EQ(fields[1].type, 'C');
  EXPECT_EQ(fields[1].width, 12);
  EXPECT_EQ(fields[1].name, "LOWER");
  EXPECT_EQ(fields[2].type, 'N');
  EXPECT_EQ(fields[2].width, 5);
  EXPECT_EQ(fields[2].decimals, 0);
  EXPECT_EQ(fields[3].type, 'M');
  EXPECT_EQ(fields[3].width, 10);
  EXPECT_EQ(fields[4].width, 15370);
  EXPECT_EQ(engine.table().record_count(), 0u);

  // Creating «shape» made that table current, so the structure table has to be taken up again, now
  // without its five rows. The second «shape» then replaces the first and has one field.
  reuse_structure_table(engine);
  EXPECT_EQ(engine.table().record_count(), 0u);
  add_field_row(engine, "only", "c", 3);
  create_table_from_structure(engine, "shape");
  EXPECT_EQ(engine.table().fields().size(), 1u);
}

}  // namespace
}  // namespace extract
