// One citation page through the body of the citation page loop: q1.txt
// loaded into the line table of 999 characters, read as a citation page, and
// the rows it gives appended to citing.dbf. (The loop itself only adds the
// conversion ahead, whose threads would cost more than the page.)
//
// The tables are made once and citing.dbf is emptied before each page; they
// are made anew now and then and after a report that ended the run
// (fuzz::TablesOfRun).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "citations/citation_page.h"
#include "citations/citation_tables.h"
#include "fuzz/fuzz_workplace.h"
#include "intake/line_table.h"
#include "summary/run_record.h"
#include "tables/error_report.h"
#include "tables/file_ops.h"
#include "tables/table_engine.h"

namespace {

void make_tables(tables::Engine& engine) { citations::create_citation_tables(engine); }

// Only citing.dbf receives rows from a page.
void empty_tables(tables::Engine& engine) {
  engine.select(citations::kCitingSlot);
  engine.table().empty_table();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Workplace& place = fuzz::workplace();
  fuzz::InsideWorkplace inside(place);
  // Never destroyed: at exit the workplace goes with all its files.
  static fuzz::TablesOfRun& tables_of_run = *new fuzz::TablesOfRun(make_tables, empty_tables);
  summary::run_record().clear();
  fuzz::write_input_file("q1.txt", std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    tables::Engine& engine = tables_of_run.for_next_page();
    intake::LineTable lines(citations::kCitationLineWidth);
    lines.load("q1.txt");
    citations::append_citing_rows(engine, citations::read_citation_page(lines));
  } catch (const tables::QuitRun&) {
    tables_of_run.make_anew();
  }
  tables::delete_file("q1.txt");
  return 0;
}
