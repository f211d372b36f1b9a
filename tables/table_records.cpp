// The current record of one table: reading it, writing it back when it is
// left, writing and reading its fields, and appending a blank record.

#include <algorithm>
#include <cstring>
#include <optional>

#include "summary/run_record.h"
#include "tables/table_engine_internal.h"
#include "tables/text_rules.h"

namespace tables {

// Keeps trying until the read succeeds or the answer to the report is something other than Retry.
// After such an answer the n records in buffer become blanks, so load() and build_index() carry on
// with blank records. The buffer must have room for n times the record length.
void TableImpl::read_records(std::uint32_t first, std::uint32_t n, char* buffer) {
  for (;;) {
    IoStatus status = dbf_.read_records(first, n, buffer);
    if (status.ok()) return;
    RunError e = engine_error(1010, "Read error", file_name_, true, true);
    e.os_code = status.os_code;
    if (report_error(e) != Choice::Retry) {
      // What is made from blank records is not what the table holds.
      summary::run_record().file_not_written(file_name_);
      std::memset(buffer, ' ', static_cast<std::size_t>(n) * dbf_.record_length());
      return;
    }
  }
}

// Replaces record_ without saving it, so go_first(), skip() and seek() call write_back() first.
// at_start_ is left alone, which lets skip_backward() set it after the load.
void TableImpl::load(std::uint32_t r) {
  if (r < 1 || r > count_) {
    go_end();
    return;
  }
  read_records(r, 1, record_.data());
  current_ = r;
  at_end_ = false;
  changed_ = false;
  key_pending_ = false;
  if (index_) indexed_key_ = key_of(record_);
}

// The end is a blank record one past the last: with 5 records current_ becomes 6, a number the
// field writers turn away.
void TableImpl::go_end() {
  current_ = count_ + 1;
  record_.assign(dbf_.record_length(), ' ');
  at_end_ = true;
  changed_ = false;
  key_pending_ = false;
}

void TableImpl::write_back() {
  if (!changed_) return;
  // Cleared before the write, so a report that throws QuitRun does not make close() write the same
  // record again.
  changed_ = false;
  if (current_ >= 1 && current_ <= count_) {
    check_write(dbf_.write_records(current_, 1, record_.data()), file_name_);
    follow_change();
  }
}

// ---- fields

void TableImpl::set_field(int i, std::string_view value) {
  if (current_ < 1 || current_ > count_) return;
  const FieldInfo& f = field(i);
  auto width = static_cast<std::size_t>(f.width);
  std::size_t n = std::min(value.size(), width);
  char* at = field_bytes(i);
  // A longer value is cut and a shorter one blank-filled: "abc" in a field of width 5 is stored as
  // "abc  ".
  if (n > 0) std::memcpy(at, value.data(), n);  // an empty view may have no data
  std::memset(at + n, ' ', width - n);
  changed_ = true;
}

void TableImpl::write_text(int i, std::string_view value) {
  if (!field_ok(i)) return;
  if (field(i).type != 'C') {
    report_error(situation_error(ErrorSituation::DataType, field(i).name));
    return;
  }
  set_field(i, value);
}

void TableImpl::write_number(int i, double value) {
  if (!field_ok(i)) return;
  const FieldInfo& f = field(i);
  if (f.type != 'N') {
    report_error(situation_error(ErrorSituation::DataType, f.name));
    return;
  }
  std::optional<std::string> stored = number_field_text(value, f.width, f.decimals);
  if (stored) {
    set_field(i, *stored);
    return;
  }
  set_field(i, std::string(static_cast<std::size_t>(f.width), '*'));
  report_error(situation_error(ErrorSituation::DataWidth, f.name));
}

void TableImpl::write_memo(int i, std::string_view value) {
  if (!field_ok(i)) return;
  if (field(i).type != 'M') {
    report_error(situation_error(ErrorSituation::DataType, field(i).name));
    return;
  }
  // Checked before the memo file is touched, so no text is written there for a record that does
  // not exist.
  if (current_ < 1 || current_ > count_) return;
  if (value.empty()) {
    set_field(i, "");
    return;
  }
  std::uint32_t block = 0;
  IoStatus status = memo_.write_text(value, &block);
  if (!status.ok()) {
    check_write(status, memo_name_);
    return;
  }
  // The field gets its block number after the text is written; a failed write leaves the old
  // reference in place.
  set_field(i, memo_field_text(block));
}

std::string TableImpl::read_memo(int i) const {
  std::string text;
  if (!field_ok(i) || field(i).type != 'M' || !memo_.is_open()) return text;
  const FieldInfo& f = field(i);
  std::uint32_t block = memo_field_block(std::string_view(record_).substr(static_cast<std::size_t>(f.offset),
                                                                          static_cast<std::size_t>(f.width)));
  if (!memo_.read_text(block, &text).ok()) {
    RunError e = engine_error(1010, "Read error", memo_name_, false, true);
    report_error(e);
    summary::run_record().file_not_written(memo_name_);
  }
  return text;
}

// ---- records

void TableImpl::append_blank() {
  // Must come first, since record_ is overwritten below. The new record reaches the file at the
  // next write_back(), where key_pending_ makes follow_change() insert a key without removing an
  // old one.
  write_back();
  ++count_;
  current_ = count_;
  record_.assign(dbf_.record_length(), ' ');
  at_end_ = false;
  at_start_ = false;
  changed_ = true;
  appended_ = true;
  key_pending_ = index_ != nullptr;
}

}  // namespace tables
