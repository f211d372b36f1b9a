/*
 * Builds and fills the work tables of the citation phase. Each table is made in its own slot: the
 * slot is selected, the shared structure table is filled with one row per field, and the table is
 * created from it. Later writes select their slot again first, because the engine's calls act on
 * the current one.
 */
#include "citations/citation_tables.h"

#include "citations/citation_page.h"
#include "extract/line_table_file.h"
#include "extract/structure_table.h"
#include "tables/table_engine.h"

namespace citations {
namespace {

void create_citing_table(tables::Engine& engine) {
  engine.select(kCitingSlot);
  extract::reuse_structure_table(engine);
  extract::add_field_row(engine, "patnr", "c", 15);
  // Five digits like ti.dbf's tc, which receives it: counts above 999 fit.
  extract::add_field_row(engine, "tc", "n", 5, 0);
  extract::add_field_row(engine, "citing", "c", 15);
  extract::create_table_from_structure(engine, "citing");
}

void create_cited_table(tables::Engine& engine) {
  engine.select(kCitedSlot);
  extract::reuse_structure_table(engine);
  extract::add_field_row(engine, "patnr", "c", 15);
  extract::create_table_from_structure(engine, "cited");
}

}  // namespace

void create_citation_tables(tables::Engine& engine) {
  extract::create_line_table(engine, kCitationLineWidth);
  // The cited table comes last because its steps decide the final state: slot 3 current and
  // temp.dbf describing cited.dbf.
  create_citing_table(engine);
  create_cited_table(engine);
}

void import_patent_list(tables::Engine& engine) {
  engine.select(kCitedSlot);
  engine.table("APPEND").append_from_text("list.txt");
}

void append_citing_rows(tables::Engine& engine, const std::vector<CitingRow>& rows) {
  engine.select(kCitingSlot);
  tables::Table& citing = engine.table("APPEND");
  // Positions are looked up by name once, so the loop can write by index. Each record is appended
  // before its fields are written, and an empty list adds none.
  const int patnr_field = citing.field_index("patnr");
  const int count_field = citing.field_index("tc");
  const int citing_field = citing.field_index("citing");
  for (const CitingRow& row : rows) {
    citing.append_record();
    citing.write_text(patnr_field, row.patnr);
    citing.write_number(count_field, row.count);
    citing.write_text(citing_field, row.citing);
  }
}

}  // namespace citations
