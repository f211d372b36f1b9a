#pragma once
// The eight output tables that the page loop fills, with their layouts as the
// structure rows that create them, and their slots during the page loop.

#include <optional>
#include <vector>

namespace tables {
class Engine;
}

namespace extract {

// One row of the structure table: a field of the table to be made.
struct FieldRow {
  const char* name;             // field name, lower case
  const char* type;             // "c" character, "n" numeric, "m" memo
  std::optional<int> length;    // empty for the memo rows
  std::optional<int> decimals;  // given only where the row sets it
};

struct TableLayout {
  const char* name;            // table name; the file is name + ".dbf"
  int slot;                    // slot during the page loop
  std::vector<FieldRow> rows;  // fields in table order
};

// ti, kordel, litref, inv, ass, usclass, intclass, cpcclass, in creation order.
const std::vector<TableLayout>& output_table_layouts();

// Makes the layout's slot current, fills the reused structure table with its
// rows, creates the table and opens it once more: open and empty.
void create_output_table(tables::Engine& engine, const TableLayout& layout);
// Creates all eight in order; slot 9 is current afterwards and temp.dbf holds
// the rows of cpcclass.dbf.
void create_output_tables(tables::Engine& engine);

}  // namespace extract
