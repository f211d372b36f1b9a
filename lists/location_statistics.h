#pragma once
// The location statistics: words.dbf, temp2.dbf, the place list
// cit_inv.txt / cit_ass.txt and their index files.

#include <string>

namespace tables {
class Engine;
}
namespace console {
class Console;
}

namespace lists {

// Runs the four passes for `map_choice` ("inv" or "ass"): the words table;
// the location copy temp2.dbf with its unique index city2.ntx and the place
// list; the row counts through the page index nr.ntx of ti.dbf; the patent
// counts through nr.ntx rebuilt on the location copy. Expects only ti.dbf
// open, in slot 1. The tables of the last pass stay open for the phase reset.
void location_statistics(tables::Engine& engine, console::Console& console, const std::string& map_choice);

}  // namespace lists
