#pragma once
// The structure table temp.dbf: every table of the run is created from rows
// of it, one row per field (FIELD_NAME C 10, FIELD_TYPE C 1, FIELD_LEN N 3,
// FIELD_DEC N 3).

#include <optional>
#include <string>

namespace tables {
class Engine;
}

namespace extract {

// Deletes temp.dbf and creates it afresh, empty, open in the current slot.
void new_structure_table(tables::Engine& engine);
// Opens temp.dbf in the current slot and removes all its rows.
void reuse_structure_table(tables::Engine& engine);
// Appends a row; a length or decimals not given stay empty (0).
void add_field_row(tables::Engine& engine, const std::string& name, const std::string& type,
                   std::optional<int> length, std::optional<int> decimals = std::nullopt);
// Deletes name.dbf, creates the table from the structure rows (closing the
// structure table) and leaves it open, empty, in the current slot.
void create_table_from_structure(tables::Engine& engine, const std::string& table_name);

}  // namespace extract
