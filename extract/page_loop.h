#pragma once
// Table creation and the main page loop.

namespace console {
class Console;
}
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
// Steps 1 and 3 together, after step 2: the p<N>.htm are converted into
// p<N>.txt a few pages ahead of the page loop, and the loop takes each page
// from the conversion instead of reading the file back. The files and tables
// are those of the conversion followed by the page loop: the pages after the
// one that ends the loop are converted when it has ended, also when "Quit"
// in an error report ends it. With a console, the loop's progress stands on
// its status line while the loop runs.
void convert_and_run_page_loop(tables::Engine& engine, long long start_number,
                               console::Console* progress_console = nullptr);

}  // namespace extract
