#pragma once
// Table creation and the main page loop.

namespace tables {
class Engine;
}

namespace extract {

// Step 2 of a run: the line table data.dbf in slot 1 (15370 characters) and
// the eight output tables in slots 2 to 9, all empty; temp.dbf is left
// describing cpcclass.dbf.
void create_tables(tables::Engine& engine);
// Step 3: every p<N>.txt from `start_number` to the first missing one is
// loaded and run through the extractors. The tables stay open.
void run_page_loop(tables::Engine& engine, long long start_number);

}  // namespace extract
