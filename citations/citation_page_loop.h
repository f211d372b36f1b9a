#pragma once
// The page loop of the citation phase: every q<N>.txt from the start number
// up to the first missing one, read into citing.dbf.

namespace tables {
class Engine;
}

namespace citations {

// Loads each q<N>.txt into a line table of 999 characters and appends the
// rows it gives to citing.dbf (slot 2, open). A page without lines is passed
// over; only a missing file ends the loop.
void run_citation_page_loop(tables::Engine& engine, long long start_number);

}  // namespace citations
