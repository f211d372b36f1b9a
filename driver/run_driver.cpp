#include "driver/run_driver.h"

#include <cstdio>

#include "citations/kordel4.h"
#include "console/console.h"
#include "console/directory_lock.h"
#include "console/interrupts.h"
#include "driver/run_summary.h"
#include "driver/settings_snapshot.h"
#include "driver/startup_dialogue.h"
#include "extract/line_table_file.h"
#include "extract/page_loop.h"
#include "lists/location_statistics.h"
#include "lists/patent_lists.h"
#include "summary/run_record.h"
#include "tables/error_report.h"
#include "tables/file_ops.h"
#include "tables/safe_point.h"
#include "tables/table_engine.h"

namespace driver {
namespace {

// The first half of MAIN: the dialogue and every phase that uses its answers.
void patent_phases(tables::Engine& engine, console::Console& console, const RunOptions& options) {
  const StartupAnswers answers = run_startup_dialogue(console, options.startup);
  take_settings_snapshot(answers);
  tables::safe_point();

  // The conversion of p<N>.htm runs page by page within the page loop.
  extract::create_tables(engine);
  extract::convert_and_run_page_loop(engine, answers.start_number, &console);
  engine.close_all();
  tables::delete_file("data.dbf");
  tables::safe_point();

  lists::write_patent_number_list(engine, console);
  tables::safe_point();
  lists::location_statistics(engine, console, answers.map_choice);
  tables::safe_point();
}

// The second half starts after a phase reset with no answers left: the
// citation phase asks its own start number.
void citation_phases(tables::Engine& engine, console::Console& console, const RunOptions& options) {
  lists::phase_reset(engine, console);
  citations::kordel4(engine, console, options.citation);
  lists::phase_reset(engine, console);
  tables::safe_point();

  citations::citation_count_pass(engine);
  lists::phase_reset(engine, console);
  tables::safe_point();
  lists::write_cited_patent_list(engine, console);
  lists::phase_reset(engine, console);
  tables::safe_point();
}

// MAIN: every phase once, in the order in which each leaves the files the
// next one reads.
void main_procedure(tables::Engine& engine, console::Console& console, const RunOptions& options) {
  tables::ProcedureFrame frame("MAIN", __LINE__);
  patent_phases(engine, console, options);
  citation_phases(engine, console, options);
}

// An interrupt ends the run at a safe point: every table is closed so that
// its header holds the records it has, the line table file goes, and one
// line says where the run stopped.
int end_interrupted_run(tables::Engine& engine, console::Console& console, const tables::Interrupted& interrupt) {
  try {
    engine.close_all();
  } catch (const tables::QuitRun&) {
    // The report is written; the run ends as interrupted all the same.
  } catch (const tables::Interrupted&) {
  }
  extract::delete_line_table_file();
  // The terminal is given back before the line is written, so that the line
  // stays readable below the last screen; the end-of-run summary follows it.
  const std::string line = tables::interrupted_line();
  summary::run_record().run_stopped(line);
  console.release_screen();
  console.write_error(line + "\n");
  return 128 + interrupt.signal_number;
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
int run_phases(console::Console& console, const RunOptions& options) {
  tables::Engine engine;
  try {
    main_procedure(engine, console, options);
  } catch (const tables::QuitRun& quit) {
    close_after_quit(engine);
    return quit.status;
  } catch (const tables::Interrupted& interrupt) {
    return end_interrupted_run(engine, console, interrupt);
  }
  return status_of_finished_run();
}

}  // namespace

int run(console::Console& console, const RunOptions& options) {
  if (screen_too_small(console)) return 2;
  tables::set_report_console(&console);
  tables::set_error_answer(options.on_error);
  summary::run_record().clear();
  const int status = run_phases(console, options);
  write_run_summary(console);
  return status;
}

// Interrupts are caught before the console takes the terminal, so that the
// terminal library leaves them to the run.
int run_program(const RunOptions& options) {
  const console::DirectoryLock lock;
  if (!lock.held()) return refuse_directory_in_use();
  console::catch_interrupts();
  return run(console::process_console(), options);
}

}  // namespace driver
