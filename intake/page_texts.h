#pragma once
// The page texts a page loop reads, from its start number up to the first
// page without a text file.

#include <string>

#include "intake/page_normalizer.h"

namespace intake {

class LineTable;

// Each page is converted ahead of the loop and taken from the conversion; a
// page whose text file was not written whole (it could not be created, or a
// write came short) is read from the file as it stands. Destroying it
// converts the pages the loop has not reached (see PageConversion).
class PageTexts {
 public:
  PageTexts(char prefix, long long start_number);
  PageTexts(const PageTexts&) = delete;
  PageTexts& operator=(const PageTexts&) = delete;

  // Empties `lines` and loads the text of page `number` into it; false when
  // the page has no text file, which ends the loop.
  // REQUIRES: `number` is the start number, then one more on each call.
  bool load(long long number, LineTable& lines);

 private:
  char prefix_;                // 'p' or 'q'
  PageConversion conversion_;  // converts the pages ahead
  ConvertedPage page_;         // buffers handed to and fro with the conversion
};

}  // namespace intake
