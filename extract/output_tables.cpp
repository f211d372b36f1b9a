/*
 * Creates the empty tables that the page loop fills. The layouts are plain data:
 * create_output_table() turns one into rows of a shared structure table and creates the file from
 * them, and create_output_tables() repeats this in list order. The structure table is emptied and
 * filled anew for each layout, so one table must be finished before the next is begun.
 */
#include "extract/output_tables.h"

#include "extract/page_context.h"
#include "extract/structure_table.h"
#include "tables/table_engine.h"

namespace extract {

namespace {

// Not the same as 0: an empty value leaves its column in the structure row blank.
constexpr std::nullopt_t kEmpty = std::nullopt;

// Field rows of the patent table and the seven detail tables. The counts
// tc, nrinv and nrass set decimals 0; every other row leaves them empty, and
// the memo rows leave the length empty too.
std::vector<TableLayout> make_layouts() {
  // Row order is field order in the file, and the lengths fix the record size: for inv, 10 + 160 +
  // 3 + 60 + 2 + 2 = 237, plus one byte for the deletion mark, gives 238.
  return {
      {"ti",
       kPatentSlot,
       {{"nr", "c", 10, kEmpty},
        {"patnr", "c", 25, kEmpty},
        {"ti", "c", 254, kEmpty},
        {"year", "n", 4, kEmpty},
        {"date", "c", 40, kEmpty},
        {"abs", "m", kEmpty, kEmpty},
        {"applnr", "c", 10, kEmpty},
        {"filed", "c", 18, kEmpty},
        {"priority", "c", 100, kEmpty},
        {"prior_cy", "c", 2, kEmpty},
        {"prior_nr", "c", 30, kEmpty},
        {"fields", "c", 254, kEmpty},
        {"primex", "c", 50, kEmpty},
        {"assex", "c", 50, kEmpty},
        {"attorn", "c", 80, kEmpty},
        {"tc", "n", 5, 0},
        {"nrinv", "n", 3, 0},
        {"nrass", "n", 3, 0}}},
      {"kordel",
       kCitedDocSlot,
       {{"nr", "c", 10, kEmpty},
        {"patnr", "c", 25, kEmpty},
        {"date", "c", 30, kEmpty},
        {"name", "c", 50, kEmpty},
        {"us", "c", 1, kEmpty},
        {"refnr", "n", 10, kEmpty}}},
      {"litref",
       kLitrefSlot,
       {{"nr", "c", 10, kEmpty},
        {"ref", "c", 254, kEmpty},
        {"fullref", "m", kEmpty, kEmpty},
        {"refnr", "n", 10, kEmpty}}},
      {"inv",
       kInventorSlot,
       {{"nr", "c", 10, kEmpty},
        {"inv", "c", 160, kEmpty},
        {"invnr", "n", 3, kEmpty},
        {"city", "c", 60, kEmpty},
        {"state", "c", 2, kEmpty},
        {"country", "c", 2, kEmpty}}},
      {"ass",
       kAssigneeSlot,
       {{"nr", "c", 10, kEmpty},
        {"ass", "c", 160, kEmpty},
        {"assnr", "n", 3, kEmpty},
        {"city", "c", 60, kEmpty},
        {"state", "c", 2, kEmpty},
        {"country", "c", 2, kEmpty}}},
      {"usclass", kUsClassSlot, {{"nr", "c", 10, kEmpty}, {"usclass", "c", 60, kEmpty}, {"classnr", "n", 3, kEmpty}}},
      {"intclass", kIntClassSlot, {{"nr", "c", 10, kEmpty}, {"intclass", "c", 60, kEmpty}, {"classnr", "n", 3, kEmpty}}},
      {"cpcclass", kCpcClassSlot, {{"nr", "c", 10, kEmpty}, {"cpcclass", "c", 60, kEmpty}, {"classnr", "n", 3, kEmpty}}},
  };
}

}  // namespace

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<TableLayout>& output_table_layouts() {
  static const std::vector<TableLayout> layouts = make_layouts();
  return layouts;
}

void create_output_table(tables::Engine& engine, const TableLayout& layout) {
  // This comes first because the structure table and the new table are both opened in the current
  // slot.
  engine.select(layout.slot);
  reuse_structure_table(engine);
  for (const FieldRow& row : layout.rows) add_field_row(engine, row.name, row.type, row.length, row.decimals);
  create_table_from_structure(engine, layout.name);
  // Opening it again replaces it by itself: an open, empty table.
  engine.open_table(layout.name);
}

void create_output_tables(tables::Engine& engine) {
  for (const TableLayout& layout : output_table_layouts()) create_output_table(engine, layout);
}

}  // namespace extract
