#include "extract/page_context.h"

#include "tables/table_engine.h"
#include "tables/text_rules.h"

namespace extract {

std::string page_key(long long page_number) { return "n" + text::number_text(page_number); }

const char* const kStartNumberRefusal = "The page key holds start numbers from -99999999 to 999999999 only.";

bool fits_page_key(long long page_number) {
  return page_number >= kLowestKeyedPage && page_number <= kHighestKeyedPage;
}

// The key unfilled is a beginning of its own blank-filled key, which sorts
// before every longer key that begins with it ("n1" before "n10"), so the
// seek lands on the page's own record.
void go_to_page_record(PageContext& page) {
  page.engine.select(kPatentSlot);
  page.engine.table("SEEK").seek(page.page_key);
}

tables::Table& append_page_record(PageContext& page, Slot slot) {
  page.engine.select(slot);
  tables::Table& table = page.engine.table("APPEND");
  table.append_record();
  write_text(table, "nr", page.page_key);
  return table;
}

void write_text(tables::Table& table, std::string_view field, std::string_view value) {
  table.write_text(table.field_index(field), value);
}

void write_number(tables::Table& table, std::string_view field, double value) {
  table.write_number(table.field_index(field), value);
}

}  // namespace extract
