#pragma once
// Which tables of a run are exported, and the columns each one gets: one per
// field, named like the field in lower case, and an ISO date beside the date
// texts of the patent table and the cited-document table.

#include <string>
#include <vector>

#include "export/field_values.h"
#include "tables/table_engine.h"

namespace dataset {

// Where a column's values come from.
enum class ColumnSource {
  Character,  // a character field (and a field of a type the program never writes)
  Number,     // a numeric field
  Memo,       // a memo field's text
  IsoDate,    // the ISO form of the character field `field`, whose column is
              // the one just before
};

struct ColumnPlan {
  std::string name;  // lower case
  ColumnType type = ColumnType::Text;
  ColumnSource source = ColumnSource::Character;
  int field = 0;  // index of the table field it is read from
};

struct TablePlan {
  std::string name;  // "ti"
  std::vector<ColumnPlan> columns;

  // Index of the column of that name, or -1.
  int column_index(const std::string& column) const;
};

// The tables of a run in the order they are exported: ti, inv, ass, kordel,
// litref, usclass, intclass, cpcclass, words, citing. The by-products (temp,
// temp2, data, cited) are not among them.
const std::vector<std::string>& run_table_names();

// The columns of a table with these fields: a numeric field without
// decimals is INTEGER, one with decimals REAL, everything else TEXT; ti's
// `date` and `filed` get `date_iso` and `filed_iso` right after them, and
// kordel's `date` gets `date_iso`.
TablePlan plan_table(const std::string& table_name, const std::vector<tables::FieldInfo>& fields);

// The table of the run's answers and the time of the export.
TablePlan run_plan();

}  // namespace dataset
