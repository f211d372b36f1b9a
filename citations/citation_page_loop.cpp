#include "citations/citation_page_loop.h"

#include "citations/citation_page.h"
#include "citations/citation_tables.h"
#include "intake/line_table.h"
#include "intake/page_normalizer.h"
#include "tables/file_ops.h"

namespace citations {

void convert_and_run_citation_page_loop(tables::Engine& engine, long long start_number) {
  intake::PageConversion conversion('q', start_number);
  intake::LineTable lines(kCitationLineWidth);
  intake::ConvertedPage converted_page;
  for (long long page = start_number;; ++page) {
    const bool converted = conversion.convert(converted_page);
    lines.clear();
    const std::string file_name = intake::page_file_name('q', page, ".txt");
    if (converted) {
      lines.take_page(converted_page);
    } else if (tables::file_exists(file_name)) {
      lines.load(file_name);
    } else {
      conversion.finish();
      break;
    }
    append_citing_rows(engine, read_citation_page(lines));
  }
  lines.clear();
}

}  // namespace citations
