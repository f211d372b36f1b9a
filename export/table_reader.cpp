/*
 * Streams a table's records as converted rows, reading them from disk in blocks. A successful open
 * comes first, since it sets up the plan that convert follows; next_row then hands out buffered
 * records and calls fill_buffer when they run out. Failures go through fail, which stores the
 * message and returns false, so a caller tells the end from an error by error(). A reader serves
 * one table: open leaves the record position and buffer counts as they are.
 */
#include "export/table_reader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace dataset {
namespace {

// Records read from the file at a time.
constexpr std::uint32_t kRecordsAhead = 512;

}  // namespace

std::string io_problem(const tables::IoStatus& status) {
  using Kind = tables::IoStatus::Kind;
  switch (status.kind) {
    case Kind::Ok: return "no problem";
    case Kind::Unopened: return "cannot be opened (" + std::generic_category().message(status.os_code) + ")";
    case Kind::Failed: return "cannot be read (" + std::generic_category().message(status.os_code) + ")";
    case Kind::Short: return "is damaged: it ends before the records its header announces";
    case Kind::Garbled: return "is damaged: its header makes no sense";
  }
  return "cannot be read";
}

bool TableReader::fail(const std::string& file, const std::string& what) {
  error_ = file + " " + what;
  return false;
}

bool TableReader::open(const std::string& table_name) {
  table_file_ = table_name + ".dbf";
  memo_file_ = table_name + ".dbt";
  tables::IoStatus status = table_.open_read_only(table_file_);
  if (!status.ok()) return fail(table_file_, io_problem(status));
  for (const tables::FieldInfo& field : table_.fields()) {
    // convert hands memo_field_block the field at its full width, so the width is settled here
    // once, before any record is read.
    if (field.type == 'M' && field.width != 10) {
      return fail(table_file_, "is damaged: memo field " + field.name + " is not 10 bytes wide");
    }
  }
  plan_ = plan_table(table_name, table_.fields());
  if (table_.has_memo()) {
    status = memo_.open_read_only(memo_file_);
    if (!status.ok()) return fail(memo_file_, io_problem(status));
    std::error_code ignored;
    memo_size_ = std::filesystem::file_size(memo_file_, ignored);
  }
  return true;
}

bool TableReader::fill_buffer() {
  const std::uint32_t count = table_.header_record_count();
  // Record numbers start at 1, so an empty table ends here at once, with no error set.
  if (next_record_ > count) return false;
  // With 1000 records the first read takes 512, the second 1000 - 513 + 1 = 488, and then
  // next_record_ is 1001 and the table is done.
  const std::uint32_t n = std::min(kRecordsAhead, count - next_record_ + 1);
  buffer_.resize(static_cast<std::size_t>(n) * table_.record_length());
  tables::IoStatus status = table_.read_records(next_record_, n, buffer_.data());
  if (!status.ok()) return fail(table_file_, io_problem(status));
  // The position moves only after a successful read, so a failed one leaves no unread bytes
  // counted as records.
  next_record_ += n;
  buffered_ = n;
  used_ = 0;
  return true;
}

bool TableReader::next_row(std::vector<Value>* row) {
  for (;;) {
    // Both counts start at 0, so the first call fills the buffer too. The loop also carries a run
    // of deleted records across a refill.
    if (used_ == buffered_ && !fill_buffer()) return false;
    const char* record = buffer_.data() + used_ * table_.record_length();
    ++used_;
    if (record[0] == tables::kDeletedFlag) continue;
    return convert(record, row);
  }
}

bool TableReader::convert(const char* record, std::vector<Value>* row) {
  const std::vector<tables::FieldInfo>& fields = table_.fields();
  row->resize(plan_.columns.size());
  for (std::size_t i = 0; i < plan_.columns.size(); ++i) {
    const ColumnPlan& column = plan_.columns[i];
    const tables::FieldInfo& field = fields[static_cast<std::size_t>(column.field)];
    const std::string_view bytes(record + field.offset, static_cast<std::size_t>(field.width));
    switch (column.source) {
      case ColumnSource::Character:
        (*row)[i] = character_value(bytes);
        break;
      case ColumnSource::Number:
        (*row)[i] = numeric_value(bytes);
        break;
      // Works on the text already converted into this row, not on the raw bytes, so columns must
      // be filled in plan order.
      case ColumnSource::IsoDate:
        // The plan puts it right after the column of its text.
        (*row)[i] = iso_date_value(std::get<std::string>((*row)[i - 1]));
        break;
      case ColumnSource::Memo: {
        const std::uint32_t block = tables::memo_field_block(bytes);
        // Block 0 stands for a record without a memo, and the memo file is not touched.
        if (block == 0) {
          (*row)[i] = memo_value(std::nullopt);
          break;
        }
        // The product is the byte offset where the memo starts, widened to 64 bits so that a large
        // block number cannot wrap. An offset equal to the file size is refused too, as no byte is
        // left there.
        if (static_cast<std::uint64_t>(block) * tables::MemoFile::kBlockSize >= memo_size_) {
          return fail(memo_file_, "is damaged: a record of " + table_file_ + " refers to block " +
                                      std::to_string(block) + " past its end");
        }
        std::string text;
        tables::IoStatus status = memo_.read_text(block, &text);
        if (!status.ok()) return fail(memo_file_, io_problem(status));
        (*row)[i] = memo_value(text);
        break;
      }
    }
  }
  return true;
}

}  // namespace dataset
