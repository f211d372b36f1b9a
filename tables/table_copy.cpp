// The whole-table operations: emptying a table, copying it to a new table
// and appending the lines of a text file to it (the text import).

#include <algorithm>
#include <cstring>

#include "console/os_error.h"
#include "summary/run_record.h"
#include "tables/table_engine_internal.h"

namespace tables {

void TableImpl::empty_table() {
  write_back();
  count_ = 0;
  appended_ = false;
  check_write(dbf_.write_header(0), file_name_);
  if (index_) {
    std::string name = index_->file_name();
    std::string expression = index_->expression();
    int key_length = index_->key_length();
    bool unique = index_->unique();
    check_write(index_->create(name, expression, key_length, unique, {}), name);
  }
  go_end();
}

void TableImpl::copy_to(const std::string& table_name) {
  write_back();
  std::string name = with_extension(table_name, ".dbf");
  TableImpl target(unique_setting_);
  if (!target.create(name, dbf_.fields())) return;
  std::uint32_t reclen = dbf_.record_length();
  auto per_pass = static_cast<std::uint32_t>(std::max<std::size_t>(1, kPassBytes / reclen));
  std::string pending;
  std::uint32_t first_pending = 1;
  for (go_first(); !at_end_; skip(1)) {
    std::string copy = record_;
    for (int i = 0; i < static_cast<int>(dbf_.fields().size()); ++i) {
      if (field(i).type != 'M') continue;
      std::string text = read_memo(i);
      std::string stored(10, ' ');
      std::uint32_t block = 0;
      if (!text.empty()) {
        IoStatus status = target.memo_.write_text(text, &block);
        check_write(status, target.memo_name_);
        if (status.ok()) stored = memo_field_text(block);
      }
      // Cut or blank-filled to the field's width, as a write into the field.
      stored.resize(static_cast<std::size_t>(field(i).width), ' ');
      std::memcpy(copy.data() + field(i).offset, stored.data(), stored.size());
    }
    // A damaged header may give the records more bytes than their fields
    // take; the copy's records hold only the fields.
    pending.append(copy, 0, target.dbf_.record_length());
    ++target.count_;
    if (target.count_ - first_pending + 1 >= per_pass) {
      check_write(target.dbf_.write_records(first_pending, target.count_ - first_pending + 1, pending.data()), name);
      pending.clear();
      first_pending = target.count_ + 1;
    }
  }
  if (!pending.empty()) {
    check_write(target.dbf_.write_records(first_pending, target.count_ - first_pending + 1, pending.data()), name);
  }
  target.appended_ = true;
  target.close();
}

void TableImpl::append_from_text(const std::string& text_file_name) {
  write_back();
  std::string name = with_extension(text_file_name, ".txt");
  RawFile file;
  for (;;) {
    int err = file.open_read_only(name);
    if (err == 0) break;
    if (report_error(situation_error(ErrorSituation::OpenTextImport, name, err)) != Choice::Retry) {
      // A text file that is there but cannot be read leaves the table short.
      if (err != console::missing_file_os_error()) summary::run_record().file_not_written(file_name_);
      return;
    }
  }
  // A read that fails is reported; after "Default" the table keeps the
  // records read so far and is named as not written whole.
  const auto read_text = [&](std::uint64_t offset, char* buffer, std::size_t want, std::size_t* got) {
    for (;;) {
      const IoStatus status = file.read_at(offset, buffer, want, got);
      if (status.ok()) return true;
      if (report_error(situation_error(ErrorSituation::ReadTextFile, name, status.os_code)) != Choice::Retry) {
        summary::run_record().file_not_written(file_name_);
        return false;
      }
    }
  };
  std::uint64_t size = file.size();
  // A 0x1A as the very last byte ends the text; anywhere else it is text.
  if (size > 0) {
    char last = 0;
    std::size_t got = 0;
    if (!read_text(size - 1, &last, 1, &got)) return;
    if (got == 1 && last == kEndMark) --size;
  }
  std::size_t width = 0;
  for (const FieldInfo& f : dbf_.fields()) {
    if (f.type != 'M') width += static_cast<std::size_t>(f.width);
  }
  std::string line;
  bool line_started = false;  // bytes seen since the last line end
  bool pending_cr = false;    // a CR that may begin a line end
  auto add = [&](char c) {
    if (line.size() < width) line += c;
    line_started = true;
  };
  auto emit = [&] {
    append_blank();
    std::size_t at = 0;
    for (int i = 0; i < static_cast<int>(dbf_.fields().size()); ++i) {
      if (field(i).type == 'M') continue;
      std::string_view part = std::string_view(line).substr(std::min(at, line.size()));
      set_field(i, part.substr(0, static_cast<std::size_t>(field(i).width)));
      at += static_cast<std::size_t>(field(i).width);
    }
    changed_ = true;
    line.clear();
    line_started = false;
  };
  char piece[65536];
  for (std::uint64_t offset = 0; offset < size;) {
    std::size_t got = 0;
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof piece, size - offset));
    if (!read_text(offset, piece, want, &got) || got == 0) break;
    offset += got;
    for (std::size_t j = 0; j < got; ++j) {
      char c = piece[j];
      if (pending_cr) {
        pending_cr = false;
        if (c == '\n') {
          emit();
          continue;
        }
        add('\r');
      }
      if (c == '\r') {
        pending_cr = true;
        line_started = true;
      } else {
        add(c);
      }
    }
  }
  if (pending_cr) add('\r');
  if (line_started) emit();
}

}  // namespace tables
