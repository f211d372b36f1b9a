// Damaged table files through the table engine: t.dbf with its memo file
// t.dbt and the index t.ntx (the input's layout is in table_files.h) are
// opened, every record and field read in natural order and in index order,
// keys sought, records skipped both ways, records changed and appended, the
// table copied and indexed anew, closed, and read once more. Every report is
// answered "Default" where it may be.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_workplace.h"
#include "fuzz/table_files.h"
#include "summary/run_record.h"
#include "tables/error_report.h"
#include "tables/file_ops.h"
#include "tables/table_engine.h"

namespace {

// Records read in one walk: a damaged header may claim billions.
constexpr int kWalkLimit = 300;

void read_every_field(tables::Table& table) {
  for (int i = 0; i < static_cast<int>(table.fields().size()); ++i) {
    (void)table.read_raw(i);
    (void)table.read_number(i);
    if (table.fields()[static_cast<std::size_t>(i)].type == 'M') (void)table.read_memo(i);
  }
  (void)table.is_deleted();
}

void walk_forward(tables::Table& table) {
  table.go_first();
  for (int n = 0; n < kWalkLimit && !table.at_end(); ++n) {
    read_every_field(table);
    table.skip(1);
  }
}

void walk_backward(tables::Table& table) {
  table.skip(-1);
  for (int n = 0; n < kWalkLimit && !table.at_start(); ++n) {
    read_every_field(table);
    table.skip(-1);
  }
}

// Keys the index may or may not hold: the start of the first record's key
// fields as they stand, and a few that sort at the edges.
void seek_keys(tables::Table& table) {
  table.go_first();
  std::string first_key;
  if (!table.at_end()) {
    for (int i = 0; i < static_cast<int>(table.fields().size()) && i < 2; ++i) first_key += table.read_raw(i);
  }
  for (std::string_view key : {std::string_view(first_key), std::string_view(first_key).substr(0, 1),
                               std::string_view(""), std::string_view("n1"), std::string_view("\xff\xff")}) {
    table.seek(key);
    if (table.found()) read_every_field(table);
    table.skip(2);
    table.skip(-3);
  }
}

// Writes each field of the current record; `n` varies the values, so that
// key fields move in the index.
void write_every_field(tables::Table& table, int n) {
  for (int i = 0; i < static_cast<int>(table.fields().size()); ++i) {
    switch (table.fields()[static_cast<std::size_t>(i)].type) {
      case 'C': table.write_text(i, "n" + std::to_string(n * 7 % 61) + " fuzz"); break;
      case 'N': table.write_number(i, n * 12.5 - 100); break;
      case 'M': table.write_memo(i, std::string(static_cast<std::size_t>(n % 5) * 300, 'm')); break;
      default: break;
    }
  }
}

// Changes the first records in index order (keys moved, some marked
// deleted), then appends enough records to split index pages.
void change_and_append(tables::Table& table) {
  table.go_first();
  for (int n = 0; n < 20 && !table.at_end(); ++n) {
    write_every_field(table, n);
    if (n % 3 == 0) table.mark_deleted();
    table.skip(1);
  }
  for (int n = 0; n < 30; ++n) {
    table.append_record();
    write_every_field(table, n);
  }
  table.skip(-1);
  table.go_first();
}

// Tables of more records than this are not copied or indexed anew: a
// damaged header may claim billions, and the keys are sorted in memory.
constexpr std::uint32_t kLargestRebuilt = 4096;

// The operations that read a whole table and write new files from it.
void copy_and_index(tables::Table& table) {
  if (table.record_count() > kLargestRebuilt || table.fields().empty()) return;
  table.copy_to("c");
  table.build_index("b", table.fields().front().name);
  walk_forward(table);
}

void exercise_table(tables::Engine& engine) {
  engine.open_table("t");
  tables::Table* table = engine.table_in(1);
  if (table == nullptr) return;
  walk_forward(*table);
  walk_backward(*table);
  table->open_index("t");
  walk_forward(*table);
  walk_backward(*table);
  seek_keys(*table);
  change_and_append(*table);
  walk_forward(*table);
  copy_and_index(*table);
  engine.close_all();
  // What the engine wrote over the damage reads back.
  engine.open_table("t");
  table = engine.table_in(1);
  if (table == nullptr) return;
  table->open_index("t");
  walk_forward(*table);
  seek_keys(*table);
  engine.close_all();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Workplace& place = fuzz::workplace();
  fuzz::InsideWorkplace inside(place);
  summary::run_record().clear();
  const fuzz::TableFiles files = fuzz::split_table_files(std::string_view(reinterpret_cast<const char*>(data), size));
  fuzz::write_input_file("t.dbf", files.dbf);
  fuzz::write_input_file("t.dbt", files.dbt);
  fuzz::write_input_file("t.ntx", files.ntx);
  try {
    tables::Engine engine;
    exercise_table(engine);
  } catch (const tables::QuitRun&) {
  }
  for (const char* name : {"t.dbf", "t.dbt", "t.ntx", "c.dbf", "c.dbt", "b.ntx"}) tables::delete_file(name);
  return 0;
}
