/*
 * Takes citation pages one at a time from the converter, through one reused line table, into the
 * citing table.
 */
#include "citations/citation_page_loop.h"

#include "citations/citation_page.h"
#include "citations/citation_tables.h"
#include "intake/line_table.h"
#include "intake/page_texts.h"
#include "tables/safe_point.h"

namespace citations {

void convert_and_run_citation_page_loop(tables::Engine& engine, long long start_number,
                                        console::Console* progress_console) {
  intake::PageTexts pages('q', start_number, progress_console);
  intake::LineTable lines(kCitationLineWidth);
  for (long long page = start_number;; ++page) {
    // Comes before the load, so a stop here finds earlier pages' rows appended and none of this
    // page's.
    tables::safe_point_before_page('q', page);
    if (!pages.load(page, lines)) break;
    append_citing_rows(engine, read_citation_page(lines));
  }
}

}  // namespace citations
