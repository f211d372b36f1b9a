#include "driver/run_driver.h"

#include "citations/kordel4.h"
#include "console/console.h"
#include "driver/run_summary.h"
#include "driver/settings_snapshot.h"
#include "driver/startup_dialogue.h"
#include "extract/page_loop.h"
#include "lists/location_statistics.h"
#include "lists/patent_lists.h"
#include "summary/run_record.h"
#include "tables/error_report.h"
#include "tables/file_ops.h"
#include "tables/table_engine.h"

namespace driver {
namespace {

// The first half of MAIN: the dialogue and every phase that uses its answers.
void patent_phases(tables::Engine& engine, console::Console& console) {
  const StartupAnswers answers = run_startup_dialogue(console);
  take_settings_snapshot(answers);

  // The conversion of p<N>.htm runs page by page within the page loop.
  extract::create_tables(engine);
  extract::convert_and_run_page_loop(engine, answers.start_number, &console);
  engine.close_all();
  tables::delete_file("data.dbf");

  lists::write_patent_number_list(engine, console);
  lists::location_statistics(engine, console, answers.map_choice);
}

// The second half starts after a phase reset with no answers left: the
// citation phase asks its own start number.
void citation_phases(tables::Engine& engine, console::Console& console) {
  lists::phase_reset(engine, console);
  citations::kordel4(engine, console);
  lists::phase_reset(engine, console);

  citations::citation_count_pass(engine);
  lists::phase_reset(engine, console);
  lists::write_cited_patent_list(engine, console);
  lists::phase_reset(engine, console);
}

// MAIN: every phase once, in the order in which each leaves the files the
// next one reads.
void main_procedure(tables::Engine& engine, console::Console& console) {
  tables::ProcedureFrame frame("MAIN", __LINE__);
  patent_phases(engine, console);
  citation_phases(engine, console);
}

// The forms reach down to row 22 and need all 80 columns; a smaller terminal
// would cut them, so the run does not begin.
constexpr int kFormRows = 23;
constexpr int kFormColumns = 80;

bool screen_too_small(console::Console& console) {
  const console::ScreenSize size = console.screen_size();
  if (size.rows >= kFormRows && size.columns >= kFormColumns) return false;
  console.release_screen();
  console.write_error("patdbf needs a terminal of at least " + std::to_string(kFormColumns) + " columns and " +
                      std::to_string(kFormRows) + " rows; this one has " + std::to_string(size.columns) +
                      " columns and " + std::to_string(size.rows) + " rows.\n");
  return true;
}

// The run proper, however it ends; the summary follows it.
int run_phases(console::Console& console) {
  tables::Engine engine;
  try {
    main_procedure(engine, console);
  } catch (const tables::QuitRun& quit) {
    engine.close_all();
    return quit.status;
  }
  return 0;
}

}  // namespace

int run(console::Console& console) {
  if (screen_too_small(console)) return 2;
  tables::set_report_console(&console);
  summary::run_record().clear();
  const int status = run_phases(console);
  write_run_summary(console);
  return status;
}

int run_program() { return run(console::process_console()); }

}  // namespace driver
