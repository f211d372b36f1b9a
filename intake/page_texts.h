#pragma once
// The page texts a page loop reads, from its start number up to the first
// page without a text file.

#include <string>

#include "intake/page_normalizer.h"
#include "intake/page_progress.h"

namespace console {
class Console;
}

namespace intake {

class LineTable;

// Each page is converted ahead of the loop and taken from the conversion. A
// page file that could not be read, or a text file that could not be created
// or written whole, raises the error report when the loop reaches the page;
// after "Default" the page is read from the text made in memory. Past the
// last page file, the text files left by an earlier run are read as they
// stand; a name there that is no regular file ends the loop. Destroying it
// converts the pages the loop has not reached (see PageConversion).
// The loop's reach, each page read and each text read as it stood go into the
// run record, and the page being read is the record's current page; with a
// console the progress stands on its status line while the loop runs.
class PageTexts {
 public:
  PageTexts(char prefix, long long start_number, console::Console* progress_console = nullptr);
  PageTexts(const PageTexts&) = delete;
  PageTexts& operator=(const PageTexts&) = delete;

  // Empties `lines` and loads the text of page `number` into it; false when
  // the page has no text file, which ends the loop.
  // REQUIRES: `number` is the start number, then one more on each call.
  bool load(long long number, LineTable& lines);

 private:
  bool load_as_it_stands(long long number, LineTable& lines);
  void note_read(long long number);
  void note_end(long long number);
  // Reports a fault of page `number` until it is mended or answered "Default".
  void settle_fault(long long number, PageFault fault);

  char prefix_;                // 'p' or 'q'
  PageProgress progress_;      // removed once the conversion's last pages are done
  PageConversion conversion_;  // converts the pages ahead
  ConvertedPage page_;         // buffers handed to and fro with the conversion
};

}  // namespace intake
