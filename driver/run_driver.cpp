#include "driver/run_driver.h"

#include <cstdio>

#include "citations/kordel4.h"
#include "console/console.h"
#include "console/directory_lock.h"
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
  extract::convert_and_run_page_loop(engine, answers.start_number);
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

// After "Quit" the open tables are closed, writing what is pending; a table
// that fails to close is reported below the first report and the others are
// closed all the same.
void close_after_quit(tables::Engine& engine) {
  try {
    engine.close_all();
  } catch (const tables::QuitRun&) {
  }
}

// A run that got to its end has written every file whole, unless a report
// answered "Default" left a file unwritten, or a page file there could not be
// read (also one that is no regular file): then it ends with exit status 1.
int status_of_finished_run() {
  const summary::RunFacts facts = summary::run_record().facts();
  const bool whole = facts.page_texts_not_written.empty() && facts.lists_not_replaced.empty() &&
                     facts.files_not_written.empty() && facts.pages_not_readable.empty();
  return whole ? 0 : 1;
}

// A second run in the same directory would write the same files at the same
// time; it touches nothing and says why.
int refuse_directory_in_use() {
  std::fputs("Another run of patdbf is using this directory; try again when it has ended.\n", stderr);
  return 2;
}

}  // namespace

int run(console::Console& console) {
  tables::set_report_console(&console);
  tables::Engine engine;
  try {
    main_procedure(engine, console);
  } catch (const tables::QuitRun& quit) {
    close_after_quit(engine);
    return quit.status;
  }
  return status_of_finished_run();
}

int run_program() {
  const console::DirectoryLock lock;
  if (!lock.held()) return refuse_directory_in_use();
  return run(console::process_console());
}

}  // namespace driver
