#include "extract/page_loop.h"

#include "extract/line_table_file.h"
#include "extract/output_tables.h"
#include "extract/page_context.h"
#include "intake/line_table.h"
#include "intake/page_normalizer.h"
#include "intake/page_texts.h"
#include "tables/file_ops.h"
#include "tables/safe_point.h"
#include "tables/table_engine.h"

namespace extract {

namespace {

// Each extractor begins with a find, so none depends on where the one before
// it left the line position.
void run_extractors(PageContext& page) {
  front_page_slice1(page);
  inventors_and_assignees(page);
  front_page_slice2(page);
  classifications(page);
  front_page_slice3(page);
  cited_references(page);
  front_page_slice4(page);
}

}  // namespace

void create_tables(tables::Engine& engine) {
  create_line_table(engine, intake::kMainLineWidth);
  create_output_tables(engine);
}

// The line table is emptied before the test for the next file, so it is left
// empty when the loop ends.
void run_page_loop(tables::Engine& engine, long long start_number) {
  engine.select(kLineSlot);
  intake::LineTable lines(intake::kMainLineWidth);
  for (long long page_number = start_number;; ++page_number) {
    lines.clear();
    std::string file_name = intake::page_file_name('p', page_number, ".txt");
    // Only a regular file is read; anything else ends the loop as a gap does.
    if (tables::file_presence(file_name) != tables::Presence::Regular) break;
    lines.load(file_name);
    lines.go_first();
    PageContext page{engine, lines, page_key(page_number)};
    run_extractors(page);
    engine.select(kLineSlot);
  }
}

void convert_and_run_page_loop(tables::Engine& engine, long long start_number, console::Console* progress_console) {
  engine.select(kLineSlot);
  intake::PageTexts pages('p', start_number, progress_console);
  intake::LineTable lines(intake::kMainLineWidth);
  for (long long page_number = start_number;; ++page_number) {
    tables::safe_point_before_page('p', page_number);
    if (!pages.load(page_number, lines)) break;
    lines.go_first();
    PageContext page{engine, lines, page_key(page_number)};
    run_extractors(page);
    engine.select(kLineSlot);
  }
}

}  // namespace extract
