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

// Runs the four passes for `map_choice` ("inv" or "ass").
void location_statistics(tables::Engine& engine, console::Console& console, const std::string& map_choice);

}  // namespace lists
