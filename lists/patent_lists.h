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
// copies it to list.txt. Leaves ti.dbf open in slot 1, the current slot.
void write_patent_number_list(tables::Engine& engine, console::Console& console);
// Prints the U.S. documents of kordel.dbf dated 1976 or later (the last word
// of the date read as a number), "/" removed, into list0.txt and copies it to
// cited.txt. kordel.dbf is opened in the current slot and stays open there.
void write_cited_patent_list(tables::Engine& engine, console::Console& console);

// Closes every table (the current slot stays) and switches the echo file off.
void phase_reset(tables::Engine& engine, console::Console& console);

}  // namespace lists
