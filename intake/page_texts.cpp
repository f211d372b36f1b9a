#include "intake/page_texts.h"

#include "intake/line_table.h"
#include "tables/file_ops.h"

namespace intake {

PageTexts::PageTexts(char prefix, long long start_number) : prefix_(prefix), conversion_(prefix, start_number) {}

bool PageTexts::load(long long number, LineTable& lines) {
  const bool converted = conversion_.convert(page_);
  lines.clear();
  if (converted) {
    lines.take_page(page_);
    return true;
  }
  const std::string file_name = page_file_name(prefix_, number, ".txt");
  if (!tables::file_exists(file_name)) return false;
  lines.load(file_name);
  return true;
}

}  // namespace intake
