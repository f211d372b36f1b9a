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

// The conversion of one prefix's pages, page by page, for a page loop that
// takes each page right after its conversion instead of reading the text
// file back. Converting pages N, N + 1, ... through convert() and finish()
// writes exactly the files convert_pages(prefix, N) writes.
class PageConversion {
 public:
  explicit PageConversion(char prefix);
  ~PageConversion();
  PageConversion(const PageConversion&) = delete;
  PageConversion& operator=(const PageConversion&) = delete;

  // Converts page `number` (one more than the page before) unless the
  // conversion has ended; it ends at the first number whose input file is
  // missing. True when the text file was created and written whole: `page`
  // then holds it.
  bool convert(long long number, ConvertedPage& page);
  // Converts the pages from `number` on, unless the conversion has ended.
  void finish(long long number);

 private:
  struct Buffers;
  // Converts page `number` (which ends the conversion when its input file
  // is missing); the result and `page`, when given, as in convert().
  bool convert_one(long long number, ConvertedPage* page);

  char prefix_;                      // 'p' or 'q'
  bool ended_ = false;               // an input file was missing
  std::unique_ptr<Buffers> buffers_;  // read and write buffers, made once
};

// Copies one page file into its text form. An input that cannot be read gives
// an empty output; an output that cannot be created is left as it is.
void convert_page(const std::string& input_name, const std::string& output_name);

// "<prefix><N><extension>", N in decimal without blanks: page_file_name('p', 7, ".txt") is "p7.txt".
std::string page_file_name(char prefix, long long number, const char* extension);

}  // namespace intake
