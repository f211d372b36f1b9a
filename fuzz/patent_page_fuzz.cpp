// One patent page through the page loop: p1.txt loaded into the line table
// of 15370 characters, then every extractor in the run's order, into the
// eight output tables. (The run hands the page from the conversion to the
// line table; page_conversion_fuzz holds that hand-over against loading.)
//
// The tables are made once and emptied before each page, so every page is
// the first page of a fresh run; they are made anew now and then (the memo
// file only grows) and after a report that ended the run.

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

// Pages between two makings of the tables.
constexpr int kPagesPerTables = 1000;

class PatentTables {
 public:
  PatentTables() = default;
  PatentTables(const PatentTables&) = delete;
  PatentTables& operator=(const PatentTables&) = delete;

  // The tables open and empty, as before the first page of a run.
  tables::Engine& for_next_page() {
    if (pages_ == 0) {
      engine_.close_all();
      extract::create_tables(engine_);
    } else {
      for (const extract::TableLayout& layout : extract::output_table_layouts()) {
        engine_.select(layout.slot);
        engine_.table().empty_table();
      }
    }
    pages_ = (pages_ + 1) % kPagesPerTables;
    return engine_;
  }
  // A report ended the run: nothing is known of the tables any more.
  void make_anew() { pages_ = 0; }

 private:
  tables::Engine engine_;
  int pages_ = 0;  // pages since the tables were made
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::Workplace& place = fuzz::workplace();
  fuzz::InsideWorkplace inside(place);
  // Never destroyed: at exit the workplace goes with all its files.
  static PatentTables& tables_of_run = *new PatentTables;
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
