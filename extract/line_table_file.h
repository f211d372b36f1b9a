#pragma once
// The line table's file data.dbf: created empty in slot 1 before a page loop
// (the lines themselves live in intake::LineTable) and deleted after it.

#include <cstddef>

namespace tables {
class Engine;
}

namespace extract {

// Makes slot 1 current, makes a new structure table there with the one row
// "line" ("c", 10, 60 for width 15370; "c", 999 for width 999) and creates
// data.dbf from it: open and empty in slot 1.
void create_line_table(tables::Engine& engine, std::size_t width);
// Deletes data.dbf (nothing is reported when it is absent).
void delete_line_table_file();

}  // namespace extract
