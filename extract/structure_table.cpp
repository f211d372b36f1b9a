/*
 * Builds a table in steps: either starter leaves temp.dbf open and empty, each add_field_row call
 * describes one field as a row, and create_table_from_structure turns the rows gathered so far
 * into the table itself.
 */
#include "extract/structure_table.h"

#include "tables/file_ops.h"
#include "tables/table_engine.h"

namespace extract {

namespace {

constexpr const char* kStructureTable = "temp";
constexpr const char* kStructureFile = "temp.dbf";

}  // namespace

void new_structure_table(tables::Engine& engine) {
  tables::delete_file(kStructureFile);
  engine.create_structure_table(kStructureTable);
}

void reuse_structure_table(tables::Engine& engine) {
  engine.open_table(kStructureTable);
  engine.table("EMPTY_TABLE").empty_table();
}

void add_field_row(tables::Engine& engine, const std::string& name, const std::string& type,
                   std::optional<int> length, std::optional<int> decimals) {
  tables::Table& rows = engine.table("APPEND_RECORD");
  rows.append_record();
  // Columns are looked up by name, so their order in the structure table does not matter here.
  rows.write_text(rows.field_index("FIELD_NAME"), name);
  rows.write_text(rows.field_index("FIELD_TYPE"), type);
  if (length) rows.write_number(rows.field_index("FIELD_LEN"), *length);
  if (decimals) rows.write_number(rows.field_index("FIELD_DEC"), *decimals);
}

void create_table_from_structure(tables::Engine& engine, const std::string& table_name) {
  // The extension is added here, so callers pass the bare name: "t" deletes t.dbf.
  tables::delete_file(table_name + ".dbf");
  engine.create_table_from_rows(table_name, kStructureTable);
}

}  // namespace extract
