#include "intake/page_texts.h"

#include "intake/line_table.h"
#include "summary/run_record.h"
#include "tables/error_report.h"
#include "tables/error_table.h"
#include "tables/file_ops.h"

namespace intake {

namespace {

// The report of a fault of page `number`'s conversion.
tables::RunError fault_error(char prefix, long long number, const PageFault& fault) {
  using tables::ErrorSituation;
  if (fault.kind == PageFault::Kind::NotRead) {
    return tables::situation_error(ErrorSituation::ReadTextFile, page_file_name(prefix, number, ".htm"),
                                   fault.os_code);
  }
  const ErrorSituation situation =
      fault.kind == PageFault::Kind::NotCreated ? ErrorSituation::CreateTextFile : ErrorSituation::WriteTextFile;
  return tables::situation_error(situation, page_file_name(prefix, number, ".txt"), fault.os_code);
}

// After "Default" the page goes on with the text it has in memory; its text
// file, and a page file not read whole, are named in the run record.
void note_fault(char prefix, long long number, const PageFault& fault) {
  summary::RunRecord& record = summary::run_record();
  if (fault.kind == PageFault::Kind::NotRead) record.page_not_readable(page_file_name(prefix, number, ".htm"));
  record.page_text_not_written(page_file_name(prefix, number, ".txt"));
}

}  // namespace

PageTexts::PageTexts(char prefix, long long start_number, console::Console* progress_console)
    : prefix_(prefix), progress_(progress_console, prefix), conversion_(prefix, start_number) {
  summary::run_record().page_loop_started(prefix, start_number);
}

// The conversion's threads only note a fault; it is reported here, on the
// loop's own thread, when the loop reaches that page. "Retry" converts the
// page once more.
void PageTexts::settle_fault(long long number, PageFault fault) {
  while (fault.kind != PageFault::Kind::None) {
    if (tables::report_error(fault_error(prefix_, number, fault)) == tables::Choice::Default) {
      note_fault(prefix_, number, fault);
      return;
    }
    fault = convert_page_again(prefix_, number, page_);
  }
}

bool PageTexts::load(long long number, LineTable& lines) {
  summary::run_record().set_current_page(page_file_name(prefix_, number, ".htm"));
  PageFault fault;
  const bool converted = conversion_.convert(page_, fault);
  lines.clear();
  if (converted) {
    settle_fault(number, fault);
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
  switch (tables::file_presence(file_name)) {
    case tables::Presence::Missing: return false;
    case tables::Presence::NotRegular:
      // A FIFO or device is never read: it would hang the loop or feed it
      // without end. It ends the loop as a missing page does.
      summary::run_record().page_not_readable(file_name);
      return false;
    case tables::Presence::Regular: break;
  }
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
