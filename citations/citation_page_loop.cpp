#include "citations/citation_page_loop.h"

#include "citations/citation_page.h"
#include "citations/citation_tables.h"
#include "intake/line_table.h"
#include "intake/page_normalizer.h"
#include "tables/file_ops.h"

namespace citations {

void run_citation_page_loop(tables::Engine& engine, long long start_number) {
  intake::LineTable lines(kCitationLineWidth);
  for (long long page = start_number;; ++page) {
    lines.clear();
    const std::string file_name = intake::page_file_name('q', page, ".txt");
    if (!tables::file_exists(file_name)) break;
    lines.load(file_name);
    append_citing_rows(engine, read_citation_page(lines));
  }
  lines.clear();
}

// A page whose text file was not written whole is read from the file.
void convert_and_run_citation_page_loop(tables::Engine& engine, long long start_number) {
  intake::PageConversion conversion('q');
  intake::LineTable lines(kCitationLineWidth);
  std::string text;
  std::size_t length = 0;
  for (long long page = start_number;; ++page) {
    const bool converted = conversion.convert(page, text, length);
    lines.clear();
    const std::string file_name = intake::page_file_name('q', page, ".txt");
    if (converted) {
      lines.take_bytes(text, length);
    } else if (tables::file_exists(file_name)) {
      lines.load(file_name);
    } else {
      conversion.finish(page + 1);
      break;
    }
    append_citing_rows(engine, read_citation_page(lines));
  }
  lines.clear();
}

}  // namespace citations
