// One patent page through the page loop: p1.txt loaded into the line table
// of 15370 characters, then every extractor in the run's order, into the
// eight output tables. (The run hands the page from the conversion to the
// line table; page_conversion_fuzz holds that hand-over against loading.)
//
// The tables are made once and emptied before each page, so every page is
// the first page of a fresh run; they are made anew now and then (the memo
// file only grows) and after a report that ended the run (fuzz::TablesOfRun).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "extract/output_tables.h"
#include "extract/page_context.h"
#include "extract/page_loop.h"
#include "fuzz/fuzz_workplace.h"
#include "summary/run_record.h"
#include "tables/error_report.h"
#include "tables/file_ops.h"
#include "tables/table_engine.h"

namespace {

void make_tables(tables::Engine& engine) { extract::create_tables(engine); }

void empty_tables(tables::Engine& engine) {
  for (const extract::TableLayout& layout : extract::output_table_layouts()) {
    engine.select(layout.slot);
    engine.table().empty_table();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Workplace& place = fuzz::workplace();
  fuzz::InsideWorkplace inside(place);
  // Never destroyed: at exit the workplace goes with all its files.
  static fuzz::TablesOfRun& tables_of_run = *new fuzz::TablesOfRun(make_tables, empty_tables);
  summary::run_record().clear();
  fuzz::write_input_file("p1.txt", std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    extract::run_page_loop(tables_of_run.for_next_page(), 1);
  } catch (const tables::QuitRun&) {
    tables_of_run.make_anew();
  }
  tables::delete_file("p1.htm");
  tables::delete_file("p1.txt");
  return 0;
}
