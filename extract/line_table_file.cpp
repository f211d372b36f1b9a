#include "extract/line_table_file.h"

#include "extract/page_context.h"
#include "extract/structure_table.h"
#include "tables/file_ops.h"
#include "tables/table_engine.h"

namespace extract {

namespace {

// The length column holds three digits; a wider character field puts
// width div 256 into the decimals.
constexpr std::size_t kWidestLengthColumn = 999;

}  // namespace

void create_line_table(tables::Engine& engine, std::size_t width) {
  engine.select(kLineSlot);
  new_structure_table(engine);
  if (width > kWidestLengthColumn)
    add_field_row(engine, "line", "c", static_cast<int>(width % 256), static_cast<int>(width / 256));
  else
    add_field_row(engine, "line", "c", static_cast<int>(width));
  create_table_from_structure(engine, "data");
}

void delete_line_table_file() { tables::delete_file("data.dbf"); }

}  // namespace extract
