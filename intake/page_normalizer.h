#pragma once
// The page text normalizer: p<N>.htm into p<N>.txt (and q<N>.htm into
// q<N>.txt) with every line end made CR LF.
//
// The copy is byte for byte except for line ends and the end of the file:
//  - every LF becomes CR LF, then every pair CR CR becomes one CR, scanning
//    from the left over the whole file (a run of 2k CRs gives k, 2k+1 give
//    k+1; CR LF stays CR LF; CR CR LF stays CR CR LF);
//  - the file is read in pieces of 512 bytes, and the blanks at the very end
//    of a last, short piece are dropped; a file whose size is a multiple of
//    512 keeps its trailing blanks.

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace intake {

// Converts the page of `start_number` and of every following number, stopping
// at the first number whose input file "<prefix><N>.htm" does not exist.
void convert_pages(char prefix, long long start_number);

// A page text file as the conversion wrote it, for the line table.
struct ConvertedPage {
  std::string bytes;                    // the file's bytes in the first `size` bytes; a buffer kept from page to page
  std::size_t size = 0;                 // bytes of the file
  std::vector<std::size_t> line_feeds;  // offsets of the LFs, each right after a CR, when line_feeds_known
  bool line_feeds_known = false;        // line_feeds lists every LF of the file
};

// What went wrong with the files of one page's conversion; the text itself is
// made in memory all the same.
struct PageFault {
  enum class Kind {
    None,
    NotRead,     // the page file could not be opened or read whole
    NotCreated,  // the text file could not be created
    NotWritten,  // a write to the text file failed or came short
  };
  Kind kind = Kind::None;
  int os_code = 0;  // OS error number of the failure (console/os_error.h)
};

struct CopyBuffers;

// The conversion of one prefix's pages, for a page loop that takes each page
// from the conversion instead of reading its text file back. Worker threads
// convert the pages up to 16 pages ahead of the loop, and the loop converts
// some itself while it waits; pages are opened one at a time in the order of
// their numbers, so no page is opened before the pages below it are known to
// exist, and the files written are exactly those of convert_pages(prefix,
// start). Destroying the conversion (also while an exception leaves the loop)
// converts the pages the loop has not reached and waits for the threads;
// once an interrupt is pending it only stops (see stop()).
class PageConversion {
 public:
  PageConversion(char prefix, long long start_number);
  ~PageConversion();
  PageConversion(const PageConversion&) = delete;
  PageConversion& operator=(const PageConversion&) = delete;

  // The next page: the start number's on the first call, then one more each
  // time. True when its text was made: `page` then holds it (the buffers
  // `page` held before go back to the conversion), and `fault` tells whether
  // the page file was read whole and the text file written whole. False when
  // there was no memory for the text, and for every number from the first
  // whose input file is missing (or no regular file, which is noted) on.
  bool convert(ConvertedPage& page, PageFault& fault);
  // Waits until the pages from the next one on are converted.
  void finish();
  // Opens no further page, lets the pages begun be written whole and waits
  // for the threads: every page text file is then whole or as it was.
  void stop();

 private:
  struct Shared;
  void convert_ahead();  // the work of one worker thread
  void take_next();      // the loop is done with the next page

  std::unique_ptr<Shared> shared_;            // the pages in flight
  std::unique_ptr<CopyBuffers> buffers_;      // for the pages the loop converts itself
  std::vector<std::thread> workers_;          // joined by finish()
};

// Copies one page file into its text form. An input that cannot be read gives
// an empty output; an output that cannot be created is left as it is.
void convert_page(const std::string& input_name, const std::string& output_name);
// Converts page `number` once more, on the calling thread, into `page` and
// its text file (after a fault, to try again).
PageFault convert_page_again(char prefix, long long number, ConvertedPage& page);

// "<prefix><N><extension>", N in decimal without blanks: page_file_name('p', 7, ".txt") is "p7.txt".
std::string page_file_name(char prefix, long long number, const char* extension);

}  // namespace intake
