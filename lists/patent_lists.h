#pragma once
// The patent-number list list.txt and the cited-patent list cited.txt.

namespace tables {
class Engine;
}
namespace console {
class Console;
}

namespace lists {

// Prints the patent numbers of ti.dbf, in record order, into list0.txt and
// copies it to list.txt. Leaves ti.dbf open in slot 1.
void write_patent_number_list(tables::Engine& engine, console::Console& console);
// Prints the U.S. documents of kordel.dbf dated 1976 or later into list0.txt
// and copies it to cited.txt.
void write_cited_patent_list(tables::Engine& engine, console::Console& console);

// Closes every table (the current slot stays) and switches the echo file off.
void phase_reset(tables::Engine& engine, console::Console& console);

}  // namespace lists
