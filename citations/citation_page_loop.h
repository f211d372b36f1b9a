#pragma once
// The page loop of the citation phase: every q<N>.txt from the start number
// up to the first missing one, read into citing.dbf.

namespace console {
class Console;
}
namespace tables {
class Engine;
}

namespace citations {

// The conversion of q<N>.htm and the page loop together: the pages are
// converted a few pages ahead of the loop, and each is taken from the conversion
// instead of being read back (a page whose text file was not written whole
// is read from it). Each q<N>.txt goes into a line table of 999 characters
// and the rows it gives are appended to citing.dbf (slot 2, open). A page
// without lines is passed over; only a missing q<N>.txt ends the loop. The
// files and rows are those of the conversion followed by the page loop; the
// pages after the one that ends the loop are converted when it has ended,
// also when "Quit" in an error report ends it. With a console, the loop's
// progress stands on its status line while the loop runs.
void convert_and_run_citation_page_loop(tables::Engine& engine, long long start_number,
                                        console::Console* progress_console = nullptr);

}  // namespace citations
