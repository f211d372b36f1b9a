#include "citations/citation_tables.h"
#include "citations/kordel4.h"
#include "tables/table_engine.h"
#include "tables/text_rules.h"

namespace citations {
namespace {

constexpr int kPatentTableSlot = 1;    // ti.dbf, opened without an index
constexpr long kCitingKeyLength = 15;  // citing.dbf patnr, the key of patnr.ntx

tables::Table& open_in_slot(tables::Engine& engine, int slot, const char* table_name) {
  engine.select(slot);
  engine.open_table(table_name);
  return engine.table("USE");
}

}  // namespace

// The tables stay open in slots 1 and 2; the phase reset that follows closes them.
void citation_count_pass(tables::Engine& engine) {
  tables::Table& patents = open_in_slot(engine, kPatentTableSlot, "ti");
  tables::Table& citing = open_in_slot(engine, kCitingSlot, "citing");
  engine.set_unique(false);
  citing.build_index("patnr", "patnr");

  const int patent_number = patents.field_index("patnr");
  const int patent_count = patents.field_index("tc");
  const int citing_count = citing.field_index("tc");
  engine.select(kPatentTableSlot);
  for (patents.go_first(); !patents.at_end(); patents.skip(1)) {
    citing.seek(text::left(patents.read_raw(patent_number), kCitingKeyLength));
    const double count = citing.found() ? citing.read_number(citing_count) : 0;
    patents.write_number(patent_count, count);
  }
}

}  // namespace citations
