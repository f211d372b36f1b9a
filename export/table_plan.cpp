/*
 * Turns a table's field list into the ordered columns that a row is built from. Every field gives
 * one column, which plan_table then checks against kDateColumns to see whether an ISO date column
 * has to follow. Both of those columns carry the same field index, so plan positions and field
 * numbers drift apart once a date column is added. The plan for the run itself is a fixed list
 * with no table fields behind it.
 */
#include "export/table_plan.h"

#include <string_view>

namespace dataset {
namespace {

struct DateColumn {
  std::string_view table;
  std::string_view field;   // the date text, lower case
  std::string_view column;  // its ISO form
};

constexpr DateColumn kDateColumns[] = {
    {"ti", "date", "date_iso"},
    {"ti", "filed", "filed_iso"},
    {"kordel", "date", "date_iso"},
};

std::string lower_case(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

ColumnPlan field_column(const tables::FieldInfo& field, int index) {
  ColumnPlan column;
  column.name = lower_case(field.name);
  column.field = index;
  if (field.type == 'N') {
    column.source = ColumnSource::Number;
    column.type = field.decimals == 0 ? ColumnType::Integer : ColumnType::Real;
  } else if (field.type == 'M') {
    column.source = ColumnSource::Memo;
  }
  return column;
}

}  // namespace

int TablePlan::column_index(const std::string& column) const {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].name == column) return static_cast<int>(i);
  }
  return -1;
}

const std::vector<std::string>& run_table_names() {
  static const std::vector<std::string> names = {"ti",       "inv",      "ass",      "kordel", "litref",
                                                 "usclass",  "intclass", "cpcclass", "words",  "citing"};
  return names;
}

TablePlan plan_table(const std::string& table_name, const std::vector<tables::FieldInfo>& fields) {
  TablePlan plan;
  plan.name = table_name;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    ColumnPlan column = field_column(fields[i], static_cast<int>(i));
    plan.columns.push_back(column);
    for (const DateColumn& date : kDateColumns) {
      // The reader takes the date text from the column just before, so only a character field
      // qualifies and nothing may come between the two. With fields nr, patnr, ti, year, date,
      // abs, `date` is field 4 and column 4, `date_iso` is column 5 on field 4, and `abs`, field
      // 5, lands in column 6.
      if (date.table == table_name && date.field == column.name && column.source == ColumnSource::Character) {
        plan.columns.push_back({std::string(date.column), ColumnType::Text, ColumnSource::IsoDate, column.field});
      }
    }
  }
  return plan;
}

TablePlan run_plan() {
  TablePlan plan;
  plan.name = "run";
  plan.columns = {
      {"exported_at", ColumnType::Text, ColumnSource::Character, 0},
      {"download_answer", ColumnType::Text, ColumnSource::Character, 0},
      {"start_number", ColumnType::Integer, ColumnSource::Number, 0},
      {"map_choice", ColumnType::Text, ColumnSource::Character, 0},
      {"page_counter", ColumnType::Integer, ColumnSource::Number, 0},
  };
  return plan;
}

}  // namespace dataset
