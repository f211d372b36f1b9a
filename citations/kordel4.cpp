/*
 * Runs the citation phase as one fixed sequence in which each step uses what the earlier ones
 * left: the tables must exist before the list and the pages fill them, and the links and counts
 * are taken from the filled citing.dbf.
 */
#include "citations/kordel4.h"

#include "citations/citation_page_loop.h"
#include "citations/citation_questions.h"
#include "citations/citation_tables.h"
#include "citations/search_links.h"
#include "extract/line_table_file.h"
#include "lists/patent_lists.h"
#include "tables/error_report.h"

namespace citations {

void kordel4(tables::Engine& engine, console::Console& console) { kordel4(engine, console, GivenCitationAnswers{}); }

void kordel4(tables::Engine& engine, console::Console& console, const GivenCitationAnswers& given) {
  tables::ProcedureFrame frame("KORDEL4", __LINE__);
  const long long start_number = ask_citation_questions(console, given);

  // The conversion of q<N>.htm runs page by page within the page loop.
  create_citation_tables(engine);
  import_patent_list(engine);
  convert_and_run_citation_page_loop(engine, start_number, &console);

  // Needs citing.dbf open in slot 2 without an index, so it comes before the count pass, which
  // indexes that table by patnr.
  write_search_links(engine, console);
  lists::phase_reset(engine, console);
  extract::delete_line_table_file();

  citation_count_pass(engine);
  lists::phase_reset(engine, console);
}

}  // namespace citations
