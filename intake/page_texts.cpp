#include "intake/page_texts.h"

#include "intake/line_table.h"
#include "summary/run_record.h"
#include "tables/file_ops.h"

namespace intake {

PageTexts::PageTexts(char prefix, long long start_number, console::Console* progress_console)
    : prefix_(prefix), progress_(progress_console, prefix), conversion_(prefix, start_number) {
  summary::run_record().page_loop_started(prefix, start_number);
}

bool PageTexts::load(long long number, LineTable& lines) {
  summary::run_record().set_current_page(page_file_name(prefix_, number, ".htm"));
  const bool converted = conversion_.convert(page_);
  lines.clear();
  if (converted) {
    lines.take_page(page_);
    note_read(number);
    return true;
  }
  if (!load_as_it_stands(number, lines)) {
    note_end(number);
    return false;
  }
  note_read(number);
  return true;
}

// A text file the conversion did not write: left by an earlier run beside a
// page that is gone, or one the conversion could not replace.
bool PageTexts::load_as_it_stands(long long number, LineTable& lines) {
  const std::string file_name = page_file_name(prefix_, number, ".txt");
  if (!tables::file_exists(file_name)) return false;
  summary::run_record().page_text_read_as_it_stood(file_name);
  lines.load(file_name);
  return true;
}

void PageTexts::note_read(long long number) {
  summary::run_record().page_read(prefix_, number);
  progress_.page(number);
}

void PageTexts::note_end(long long number) {
  summary::RunRecord& record = summary::run_record();
  record.page_loop_ended(prefix_, number);
  record.set_current_page("");
}

}  // namespace intake
