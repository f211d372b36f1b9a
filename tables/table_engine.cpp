// The table engine: slots, the current record of each open table, natural and
// index order, and the table operations. The bytes on disk belong to
// dbf_file, memo_file and ntx_index; this file decides when they are written:
// a changed record when it is left, the header when a table that received
// records is closed (or at once when it is emptied), index pages at close.

#include "tables/table_engine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>

#include "console/os_error.h"
#include "summary/run_record.h"
#include "tables/dbf_file.h"
#include "tables/error_report.h"
#include "tables/error_table.h"
#include "tables/memo_file.h"
#include "tables/ntx_index.h"
#include "tables/text_rules.h"

namespace tables {
namespace {

constexpr int kFirstSlot = 1;
constexpr int kLastSlot = 65534;
// Records read at a time by the whole-table passes (index build, copy).
constexpr std::size_t kPassBytes = 1 << 20;
constexpr std::size_t kFieldNameCache = 16;  // field names remembered per table

std::string with_extension(const std::string& name, const char* extension) {
  std::size_t base = name.find_last_of("/\\");
  base = base == std::string::npos ? 0 : base + 1;
  if (name.find('.', base) != std::string::npos) return name;
  return name + extension;
}

std::string memo_name_for(const std::string& table_file) {
  std::size_t base = table_file.find_last_of("/\\");
  base = base == std::string::npos ? 0 : base + 1;
  std::size_t dot = table_file.rfind('.');
  std::string stem = dot == std::string::npos || dot < base ? table_file : table_file.substr(0, dot);
  return stem + ".dbt";
}

RunError engine_error(int subcode, const char* description, const std::string& file, bool retry, bool dflt) {
  RunError e;
  e.subsystem = "DBFNTX";
  e.subcode = subcode;
  e.description = description;
  e.file_name = file;
  e.can_retry = retry;
  e.can_default = dflt;
  return e;
}

// The report for a file that could not be opened or read when a table, its
// memo file or an index is opened.
RunError open_error(const IoStatus& status, int open_subcode, const std::string& file) {
  RunError e;
  switch (status.kind) {
    case IoStatus::Kind::Unopened:
      e = open_subcode == 1001   ? situation_error(ErrorSituation::OpenTable, file)
          : open_subcode == 1003 ? situation_error(ErrorSituation::OpenIndex, file)
                                 : engine_error(open_subcode, "Open error", file, true, true);
      break;
    case IoStatus::Kind::Failed: e = engine_error(1010, "Read error", file, true, true); break;
    default: e = engine_error(1012, "Corruption detected", file, true, true); break;
  }
  e.os_code = status.os_code;
  return e;
}

// Raises the report until the operation succeeds or the user gives up:
// true on success, false after "Default".
template <class Attempt>
bool until_done(Attempt attempt, RunError (*describe)(const IoStatus&, const std::string&), const std::string& file) {
  for (;;) {
    IoStatus status = attempt();
    if (status.ok()) return true;
    RunError error = describe(status, file);
    if (report_error(error) != Choice::Retry) return false;
  }
}

RunError write_error(const IoStatus& status, const std::string& file) {
  return situation_error(ErrorSituation::WriteTable, file, status.os_code);
}

// A file that cannot be created, or a write to it that fails.
RunError create_error(ErrorSituation situation, const IoStatus& status, const std::string& file) {
  return status.kind == IoStatus::Kind::Unopened ? situation_error(situation, file, status.os_code)
                                                 : write_error(status, file);
}

// A write that fails offers only "Quit".
void check_write(const IoStatus& status, const std::string& file) {
  if (!status.ok()) report_error(write_error(status, file));
}

RunError argument_error(const char* operation) {
  RunError e;
  e.subsystem = "DBCMD";
  e.subcode = 1014;
  e.description = "Argument error";
  e.operation = operation;
  e.can_default = true;
  return e;
}


}  // namespace

// ---------------------------------------------------------------------------
// TableImpl: one open table.

class TableImpl {
 public:
  explicit TableImpl(const bool* unique_setting) : unique_setting_(unique_setting) {}
  TableImpl(const TableImpl&) = delete;
  TableImpl& operator=(const TableImpl&) = delete;

  bool open(const std::string& file_name);
  bool create(const std::string& file_name, const std::vector<FieldInfo>& fields);
  void close();

  // Positions.
  void load(std::uint32_t r);
  void go_end();
  void write_back();
  void go_first();
  void skip(long n);
  void skip_forward(long n);
  void skip_backward(long n);
  void move_to(const std::optional<IndexEntry>& e);
  void scan_for_condition();

  // Fields.
  bool field_ok(int field) const { return field >= 0 && static_cast<std::size_t>(field) < dbf_.fields().size(); }
  const FieldInfo& field(int i) const { return dbf_.fields()[static_cast<std::size_t>(i)]; }
  char* field_bytes(int i) { return record_.data() + field(i).offset; }
  void set_field(int i, std::string_view value);
  void write_text(int i, std::string_view value);
  void write_number(int i, double value);
  void write_memo(int i, std::string_view value);
  std::string read_memo(int i) const;

  // Records.
  void append_blank();
  void read_records(std::uint32_t first, std::uint32_t n, char* buffer);

  // Index.
  std::string key_of(std::string_view record) const;
  bool parse_key(const std::string& expression, std::vector<int>* fields) const;
  int key_length_of(const std::vector<int>& fields) const;
  template <class Step>
  bool guard_index(Step step);
  void follow_change();
  void close_index();
  void build_index(const std::string& index_name, const std::string& expression);
  void open_index(const std::string& index_name);
  void seek(std::string_view key);

  void empty_table();
  void copy_to(const std::string& table_name);
  void append_from_text(const std::string& text_file_name);

  Table* owner_ = nullptr;            // the public face, passed to conditions
  const bool* unique_setting_;        // the engine's unique setting
  bool open_ = false;                 // files open
  std::string file_name_;             // "ti.dbf"
  std::string memo_name_;             // "ti.dbt", "" without memo fields
  DbfFile dbf_;                       // the table file
  mutable MemoFile memo_;             // its memo file (a read writes what it holds first)
  std::unique_ptr<NtxIndex> index_;   // the controlling index, or none
  std::vector<int> key_fields_;       // fields of the index key, in order
  std::uint32_t count_ = 0;           // records in the table
  std::uint32_t current_ = 1;         // current record; count_ + 1 at the end
  bool at_end_ = true;                // at the end position
  bool at_start_ = false;             // a backward move hit the first record
  bool found_ = false;                // result of the last find or seek
  std::string record_;                // bytes of the current record
  bool changed_ = false;              // record_ differs from the file
  bool appended_ = false;             // records were added since the header was written
  bool key_pending_ = false;          // the current record's key is not yet in the index
  std::string indexed_key_;           // the current record's key as the index holds it
  Table::Condition condition_;        // of the last find first
  // Field names asked for lately, by the address of their text.
  struct SeenFieldName {
    const char* data = nullptr;  // where the name's text was
    std::size_t size = 0;        // its length
    int index = 0;               // the field it gave
  };
  mutable std::array<SeenFieldName, kFieldNameCache> field_names_{};
};

// A file that is there but cannot be opened or read, unlike a missing one,
// leaves the run short of what the file holds.
void note_unusable(const IoStatus& status, const std::string& file) {
  if (status.kind != IoStatus::Kind::Unopened || status.os_code != console::missing_file_os_error()) {
    summary::run_record().file_not_written(file);
  }
}

bool TableImpl::open(const std::string& file_name) {
  file_name_ = file_name;
  IoStatus last;
  if (!until_done([&] { return last = dbf_.open(file_name); },
                  [](const IoStatus& s, const std::string& f) { return open_error(s, 1001, f); }, file_name)) {
    dbf_.close();
    note_unusable(last, file_name);
    return false;
  }
  if (dbf_.has_memo()) {
    memo_name_ = memo_name_for(file_name);
    if (!until_done([&] { return last = memo_.open(memo_name_); },
                    [](const IoStatus& s, const std::string& f) { return open_error(s, 1002, f); }, memo_name_)) {
      dbf_.close();
      memo_.close();
      note_unusable(last, memo_name_);
      return false;
    }
  }
  open_ = true;
  count_ = dbf_.header_record_count();
  record_.assign(dbf_.record_length(), ' ');
  if (count_ > 0) load(1);
  else go_end();
  return true;
}

bool TableImpl::create(const std::string& file_name, const std::vector<FieldInfo>& fields) {
  file_name_ = file_name;
  if (!layout_fits(fields)) {
    report_error(situation_error(ErrorSituation::DataWidth, file_name));
    return false;
  }
  auto table_error = [](const IoStatus& s, const std::string& f) {
    return create_error(ErrorSituation::CreateTable, s, f);
  };
  if (!until_done([&] { return dbf_.create(file_name, fields); }, table_error, file_name)) {
    dbf_.close();
    summary::run_record().file_not_written(file_name);
    return false;
  }
  if (dbf_.has_memo()) {
    memo_name_ = memo_name_for(file_name);
    auto memo_error = [](const IoStatus& s, const std::string& f) {
      return create_error(ErrorSituation::CreateMemo, s, f);
    };
    if (!until_done([&] { return memo_.create(memo_name_); }, memo_error, memo_name_)) {
      dbf_.close();
      memo_.close();
      summary::run_record().file_not_written(memo_name_);
      return false;
    }
  }
  open_ = true;
  count_ = 0;
  record_.assign(dbf_.record_length(), ' ');
  go_end();
  return true;
}

// Every step of the close is tried, also after one that failed: a header
// that is not rewritten would say the table holds fewer records than it does.
// The first report that ends the run is passed on once all are done.
void TableImpl::close() {
  if (!open_) return;
  // A report below that ends the run must not come again when the table is
  // destroyed on the way out.
  open_ = false;
  std::optional<QuitRun> quit;
  const auto step = [&quit](const auto& action) {
    try {
      action();
    } catch (const QuitRun& q) {
      if (!quit) quit = q;
    }
  };
  step([&] { write_back(); });
  step([&] { close_index(); });
  step([&] { check_write(dbf_.flush(), file_name_); });
  if (memo_.is_open()) step([&] { check_write(memo_.flush(), memo_name_); });
  if (appended_) {
    appended_ = false;
    step([&] { check_write(dbf_.write_header(count_), file_name_); });
  }
  dbf_.close();
  memo_.close();
  condition_ = nullptr;
  if (quit) throw *quit;
}

// ---- positions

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

void TableImpl::go_end() {
  current_ = count_ + 1;
  record_.assign(dbf_.record_length(), ' ');
  at_end_ = true;
  changed_ = false;
  key_pending_ = false;
}

void TableImpl::write_back() {
  if (!changed_) return;
  changed_ = false;
  if (current_ >= 1 && current_ <= count_) {
    check_write(dbf_.write_records(current_, 1, record_.data()), file_name_);
    follow_change();
  }
}

// A damaged index may hold another key for a record than the record's own;
// the next step of a walk starts from the key the index holds, so the walk
// keeps moving forward through the index instead of coming round again.
void TableImpl::move_to(const std::optional<IndexEntry>& e) {
  if (!e) {
    go_end();
    return;
  }
  load(e->record);
  if (!at_end_) indexed_key_ = e->key;
}

void TableImpl::go_first() {
  write_back();
  at_start_ = false;
  if (index_) {
    std::optional<IndexEntry> e;
    if (guard_index([&] { e = index_->first(); })) {
      move_to(e);
      return;
    }
  }
  if (count_ > 0) load(1);
  else go_end();
}

void TableImpl::skip(long n) {
  write_back();
  if (n > 0) skip_forward(n);
  else if (n < 0) skip_backward(-n);
}

void TableImpl::skip_forward(long n) {
  at_start_ = false;
  if (at_end_ || current_ > count_) {
    go_end();
    return;
  }
  if (!index_) {
    std::uint64_t target = current_ + static_cast<std::uint64_t>(n);
    if (target > count_) go_end();
    else load(static_cast<std::uint32_t>(target));
    return;
  }
  for (long i = 0; i < n && !at_end_; ++i) {
    std::optional<IndexEntry> e;
    if (!guard_index([&] { e = index_->next_after(indexed_key_, current_); })) return;
    move_to(e);
  }
}

void TableImpl::skip_backward(long n) {
  at_start_ = false;
  if (!index_) {
    long long target = static_cast<long long>(std::min(current_, count_ + 1)) - n;
    if (target >= 1) {
      load(static_cast<std::uint32_t>(target));
    } else if (count_ > 0) {
      load(1);
      at_start_ = true;
    } else {
      at_start_ = true;
    }
    at_end_ = false;
    return;
  }
  for (long i = 0; i < n; ++i) {
    std::optional<IndexEntry> e;
    bool from_end = at_end_ || current_ > count_;
    if (!guard_index([&] { e = from_end ? index_->last() : index_->prev_before(indexed_key_, current_); })) {
      break;
    }
    if (!e) {
      at_start_ = true;
      break;
    }
    move_to(e);
    if (at_end_) break;
  }
  at_end_ = false;
}

void TableImpl::scan_for_condition() {
  while (!at_end_) {
    if (condition_ && condition_(*owner_)) {
      found_ = true;
      return;
    }
    skip(1);
  }
  found_ = false;
}

// ---- fields

void TableImpl::set_field(int i, std::string_view value) {
  if (current_ < 1 || current_ > count_) return;
  const FieldInfo& f = field(i);
  auto width = static_cast<std::size_t>(f.width);
  std::size_t n = std::min(value.size(), width);
  char* at = field_bytes(i);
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

// ---- index

std::string TableImpl::key_of(std::string_view record) const {
  std::string key;
  for (int i : key_fields_) {
    const FieldInfo& f = field(i);
    key.append(record.substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.width)));
  }
  return index_ ? index_->fit_key(key) : key;
}

bool TableImpl::parse_key(const std::string& expression, std::vector<int>* fields) const {
  fields->clear();
  std::string_view rest = expression;
  for (;;) {
    std::size_t plus = rest.find('+');
    std::string name = text::upper(text::trim(rest.substr(0, plus)));
    auto it = std::find_if(dbf_.fields().begin(), dbf_.fields().end(),
                           [&](const FieldInfo& f) { return text::upper(f.name) == name; });
    if (it == dbf_.fields().end()) return false;
    fields->push_back(static_cast<int>(it - dbf_.fields().begin()));
    if (plus == std::string_view::npos) return true;
    rest.remove_prefix(plus + 1);
  }
}

int TableImpl::key_length_of(const std::vector<int>& fields) const {
  int length = 0;
  for (int i : fields) length += field(i).width;
  return std::clamp(length, 1, NtxIndex::kMaxKeyLength);
}

// Runs one page operation of the controlling index; a page that cannot be
// read or makes no sense is reported, and after "Default" the index is
// dropped (natural order again). False when the step failed.
template <class Step>
bool TableImpl::guard_index(Step step) {
  try {
    step();
    return true;
  } catch (const IndexFault& fault) {
    std::string name = index_->file_name();
    index_->drop();
    index_.reset();
    key_fields_.clear();
    key_pending_ = false;
    RunError e = fault.status.kind == IoStatus::Kind::Failed ? engine_error(1010, "Read error", name, false, true)
                                                             : engine_error(1012, "Corruption detected", name, false, true);
    e.os_code = fault.status.os_code;
    report_error(e);
    // The index no longer follows the table.
    summary::run_record().file_not_written(name);
    return false;
  }
}

void TableImpl::follow_change() {
  if (!index_) return;
  std::string key = key_of(record_);
  bool pending = key_pending_;
  std::string old = indexed_key_;
  std::uint32_t r = current_;
  key_pending_ = false;
  indexed_key_ = key;
  guard_index([&] {
    if (pending) {
      index_->insert(key, r);
    } else if (key != old) {
      index_->remove(old, r);
      index_->insert(key, r);
    }
  });
}

void TableImpl::close_index() {
  if (!index_) return;
  check_write(index_->close(), index_->file_name());
  index_.reset();
  key_fields_.clear();
  key_pending_ = false;
}

void TableImpl::build_index(const std::string& index_name, const std::string& expression) {
  write_back();
  std::string name = with_extension(index_name, ".ntx");
  std::vector<int> fields;
  if (!parse_key(expression, &fields)) {
    report_error(argument_error("BUILD_INDEX"));
    return;
  }
  bool unique = *unique_setting_;
  // An open index of the same name and key already holds every record's key
  // (it follows each change), so building it again would give the same keys.
  if (index_ && index_->file_name() == name && index_->expression() == expression && !index_->unique() && !unique) {
    go_first();
    return;
  }
  close_index();
  int key_length = key_length_of(fields);

  // The keys side by side in one buffer (the key fields one after the other,
  // cut or blank-filled to the key length), sorted by their record numbers
  // instead of moving the keys themselves.
  const auto width = static_cast<std::size_t>(key_length);
  std::string keys(static_cast<std::size_t>(count_) * width, ' ');
  std::uint32_t reclen = dbf_.record_length();
  auto per_pass = static_cast<std::uint32_t>(std::max<std::size_t>(1, kPassBytes / reclen));
  std::string buffer;
  for (std::uint32_t first = 1; first <= count_; first += per_pass) {
    std::uint32_t n = std::min(per_pass, count_ - first + 1);
    buffer.resize(static_cast<std::size_t>(n) * reclen);
    read_records(first, n, buffer.data());
    for (std::uint32_t j = 0; j < n; ++j) {
      const char* record = buffer.data() + static_cast<std::size_t>(j) * reclen;
      char* key = keys.data() + static_cast<std::size_t>(first + j - 1) * width;
      std::size_t at = 0;
      for (int i : fields) {
        const auto part = std::min(static_cast<std::size_t>(field(i).width), width - at);
        std::memcpy(key + at, record + field(i).offset, part);
        at += part;
      }
    }
  }
  auto key_at = [&](std::uint32_t record) { return keys.data() + static_cast<std::size_t>(record - 1) * width; };
  std::vector<std::uint32_t> order(count_);
  for (std::uint32_t r = 1; r <= count_; ++r) order[r - 1] = r;
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    int c = std::memcmp(key_at(a), key_at(b), width);
    return c != 0 ? c < 0 : a < b;
  });
  if (unique) {
    auto last = std::unique(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return std::memcmp(key_at(a), key_at(b), width) == 0;
    });
    order.erase(last, order.end());
  }
  std::vector<IndexEntry> entries;
  entries.reserve(order.size());
  for (std::uint32_t r : order) entries.push_back({std::string(key_at(r), width), r});
  std::vector<std::uint32_t>().swap(order);
  std::string().swap(keys);

  auto index = std::make_unique<NtxIndex>();
  auto index_error = [](const IoStatus& s, const std::string& f) {
    return create_error(ErrorSituation::CreateIndex, s, f);
  };
  if (!until_done([&] { return index->create(name, expression, key_length, unique, entries); }, index_error,
                  name)) {
    index->drop();
    summary::run_record().file_not_written(name);
    return;
  }
  index_ = std::move(index);
  key_fields_ = fields;
  go_first();
}

void TableImpl::open_index(const std::string& index_name) {
  write_back();
  std::string name = with_extension(index_name, ".ntx");
  auto index = std::make_unique<NtxIndex>();
  std::vector<int> fields;
  IoStatus last;
  auto attempt = [&] {
    IoStatus status = index->open(name);
    if (status.ok() && !parse_key(index->expression(), &fields)) status = IoStatus::garbled();
    return last = status;
  };
  if (!until_done(attempt, [](const IoStatus& s, const std::string& f) { return open_error(s, 1003, f); }, name)) {
    index->drop();
    note_unusable(last, name);
    return;
  }
  close_index();
  index_ = std::move(index);
  key_fields_ = fields;
  go_first();
}

void TableImpl::seek(std::string_view key) {
  write_back();
  at_start_ = false;
  found_ = false;
  if (!index_) {
    go_end();
    return;
  }
  std::string_view search = key.substr(0, static_cast<std::size_t>(index_->key_length()));
  std::optional<IndexEntry> e;
  if (!guard_index([&] { e = index_->find(search); })) {
    go_end();
    return;
  }
  if (e && e->key.compare(0, search.size(), search) == 0) {
    move_to(e);
    found_ = !at_end_;
  } else {
    go_end();
  }
}

// ---- whole-table operations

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

// ---------------------------------------------------------------------------
// Table

Table::Table(std::unique_ptr<TableImpl> impl) : impl_(std::move(impl)) { impl_->owner_ = this; }

Table::~Table() {
  try {
    impl_->close();
  } catch (...) {
    // A report raised while closing on the way out has nowhere to go.
  }
}

const std::string& Table::file_name() const { return impl_->file_name_; }
const std::vector<FieldInfo>& Table::fields() const { return impl_->dbf_.fields(); }

// Callers name the same fields over and over, mostly through the same
// literals; a name seen at the same address is checked against the field it
// gave last time instead of against every field. A field's name equals the
// name asked for (ignoring case) only when it is the field that name gave.
int Table::field_index(std::string_view name) const {
  const auto& fields = impl_->dbf_.fields();
  auto& seen = impl_->field_names_[(reinterpret_cast<std::uintptr_t>(name.data()) >> 3) % kFieldNameCache];
  if (seen.data == name.data() && seen.size == name.size() &&
      text::same_ignoring_case(fields[static_cast<std::size_t>(seen.index)].name, name)) {
    return seen.index;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (text::same_ignoring_case(fields[i].name, name)) {
      seen = {name.data(), name.size(), static_cast<int>(i)};
      return static_cast<int>(i);
    }
  }
  return -1;
}

void Table::append_record() {
  ProcedureFrame frame("APPEND_RECORD", __LINE__);
  impl_->append_blank();
}

void Table::write_text(int field, std::string_view value) {
  ProcedureFrame frame("WRITE_FIELD", __LINE__);
  impl_->write_text(field, value);
}

void Table::write_number(int field, double value) {
  ProcedureFrame frame("WRITE_FIELD", __LINE__);
  impl_->write_number(field, value);
}

void Table::write_memo(int field, std::string_view value) {
  ProcedureFrame frame("WRITE_FIELD", __LINE__);
  impl_->write_memo(field, value);
}

std::string_view Table::read_raw(int field) const {
  if (!impl_->field_ok(field)) return {};
  const FieldInfo& f = impl_->field(field);
  return std::string_view(impl_->record_).substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.width));
}

double Table::read_number(int field) const { return text::read_number(read_raw(field)); }

std::string Table::read_memo(int field) const {
  ProcedureFrame frame("READ_FIELD", __LINE__);
  return impl_->read_memo(field);
}

void Table::mark_deleted() {
  if (impl_->current_ < 1 || impl_->current_ > impl_->count_) return;
  impl_->record_[0] = kDeletedFlag;
  impl_->changed_ = true;
}

bool Table::is_deleted() const { return !impl_->record_.empty() && impl_->record_[0] == kDeletedFlag; }

void Table::empty_table() {
  ProcedureFrame frame("EMPTY_TABLE", __LINE__);
  impl_->empty_table();
}

void Table::go_first() {
  ProcedureFrame frame("GO_FIRST", __LINE__);
  impl_->go_first();
}

void Table::skip(long n) {
  ProcedureFrame frame("SKIP", __LINE__);
  impl_->skip(n);
}

bool Table::at_end() const { return impl_->at_end_; }
bool Table::at_start() const { return impl_->at_start_; }
bool Table::found() const { return impl_->found_; }
std::uint32_t Table::record_count() const { return impl_->count_; }
std::uint32_t Table::record_number() const { return impl_->current_; }

void Table::find_first(Condition condition) {
  ProcedureFrame frame("FIND_FIRST", __LINE__);
  impl_->condition_ = std::move(condition);
  impl_->go_first();
  impl_->scan_for_condition();
}

void Table::find_next() {
  ProcedureFrame frame("FIND_NEXT", __LINE__);
  impl_->skip(1);
  impl_->scan_for_condition();
}

void Table::apply_where(const Change& change, const Condition& condition) {
  ProcedureFrame frame("APPLY_WHERE", __LINE__);
  for (impl_->go_first(); !impl_->at_end_; impl_->skip(1)) {
    if (condition(*this)) change(*this);
  }
}

void Table::build_index(const std::string& index_name, const std::string& key_expression) {
  ProcedureFrame frame("BUILD_INDEX", __LINE__);
  impl_->build_index(index_name, key_expression);
}

void Table::close_indexes() {
  ProcedureFrame frame("CLOSE_INDEXES", __LINE__);
  impl_->write_back();
  impl_->close_index();
}

void Table::open_index(const std::string& index_name) {
  ProcedureFrame frame("OPEN_INDEX", __LINE__);
  impl_->open_index(index_name);
}

void Table::seek(std::string_view key) {
  ProcedureFrame frame("SEEK", __LINE__);
  impl_->seek(key);
}

void Table::copy_to(const std::string& table_name) {
  ProcedureFrame frame("COPY_TABLE", __LINE__);
  impl_->copy_to(table_name);
}

void Table::append_from_text(const std::string& text_file_name) {
  ProcedureFrame frame("APPEND_FROM_TEXT", __LINE__);
  impl_->append_from_text(text_file_name);
}

// ---------------------------------------------------------------------------
// Engine

class EngineImpl {
 public:
  std::map<int, std::unique_ptr<Table>> slots;  // open tables by slot number
  int current = kFirstSlot;                     // the current slot
  bool unique = false;                          // the unique setting
};

Engine::Engine() : impl_(std::make_unique<EngineImpl>()) {}

Engine::~Engine() {
  try {
    close_all();
  } catch (...) {
    // Closing on the way out cannot report any further.
  }
}

void Engine::select(int slot) {
  if (slot >= kFirstSlot && slot <= kLastSlot) impl_->current = slot;
}

int Engine::current_slot() const { return impl_->current; }

Table& Engine::table(const char* operation) {
  if (Table* t = table_in(impl_->current)) return *t;
  report_error(situation_error(ErrorSituation::WorkareaNotInUse, operation ? operation : ""));
  throw QuitRun{1};
}

Table* Engine::table_in(int slot) {
  auto it = impl_->slots.find(slot);
  return it == impl_->slots.end() ? nullptr : it->second.get();
}

void Engine::open_table(const std::string& table_name) {
  ProcedureFrame frame("OPEN_TABLE", __LINE__);
  close_slot();
  auto impl = std::make_unique<TableImpl>(&impl_->unique);
  if (impl->open(with_extension(table_name, ".dbf"))) impl_->slots[impl_->current].reset(new Table(std::move(impl)));
}

void Engine::create_structure_table(const std::string& table_name) {
  ProcedureFrame frame("CREATE_STRUCTURE_TABLE", __LINE__);
  close_slot();
  std::vector<FieldInfo> fields = {
      {"FIELD_NAME", 'C', 10, 0, 0},
      {"FIELD_TYPE", 'C', 1, 0, 0},
      {"FIELD_LEN", 'N', 3, 0, 0},
      {"FIELD_DEC", 'N', 3, 0, 0},
  };
  auto impl = std::make_unique<TableImpl>(&impl_->unique);
  if (impl->create(with_extension(table_name, ".dbf"), fields)) impl_->slots[impl_->current].reset(new Table(std::move(impl)));
}

void Engine::create_table_from_rows(const std::string& table_name, const std::string& structure_name) {
  ProcedureFrame frame("CREATE_TABLE_FROM_ROWS", __LINE__);
  close_slot();
  std::vector<FieldInfo> fields;
  {
    TableImpl structure(&impl_->unique);
    if (!structure.open(with_extension(structure_name, ".dbf"))) {
      summary::run_record().file_not_written(with_extension(table_name, ".dbf"));
      return;
    }
    auto column = [&](const char* name) {
      for (std::size_t i = 0; i < structure.dbf_.fields().size(); ++i) {
        if (structure.dbf_.fields()[i].name == name) return static_cast<int>(i);
      }
      return -1;
    };
    int name_col = column("FIELD_NAME"), type_col = column("FIELD_TYPE");
    int len_col = column("FIELD_LEN"), dec_col = column("FIELD_DEC");
    auto raw = [&](int col) -> std::string_view {
      if (col < 0) return {};
      const FieldInfo& f = structure.field(col);
      return std::string_view(structure.record_).substr(static_cast<std::size_t>(f.offset),
                                                        static_cast<std::size_t>(f.width));
    };
    for (std::uint32_t r = 1; r <= structure.count_; ++r) {
      structure.load(r);
      FieldInfo f;
      f.name = text::upper(text::trim(raw(name_col)));
      std::string_view type = raw(type_col);
      f.type = type.empty() ? ' ' : text::upper(type.substr(0, 1))[0];
      int len = std::max(0, static_cast<int>(text::read_number(raw(len_col))));
      int dec = std::max(0, static_cast<int>(text::read_number(raw(dec_col))));
      switch (f.type) {
        case 'C':
          f.width = dec != 0 ? len + 256 * dec : len;
          break;
        case 'N':
          if (len > 255) {
            report_error(argument_error("CREATE_TABLE_FROM_ROWS"));
            return;
          }
          f.width = len;
          f.decimals = dec;
          break;
        case 'M':
          f.width = len == 4 ? 4 : 10;
          break;
        default:
          report_error(argument_error("CREATE_TABLE_FROM_ROWS"));
          return;
      }
      fields.push_back(f);
    }
    structure.close();
  }
  auto impl = std::make_unique<TableImpl>(&impl_->unique);
  if (impl->create(with_extension(table_name, ".dbf"), fields)) impl_->slots[impl_->current].reset(new Table(std::move(impl)));
}

void Engine::close_slot() {
  auto it = impl_->slots.find(impl_->current);
  if (it == impl_->slots.end()) return;
  std::unique_ptr<Table> table = std::move(it->second);
  impl_->slots.erase(it);
  table->impl_->close();
}

// A table that cannot be closed cleanly does not keep the others open.
void Engine::close_all() {
  ProcedureFrame frame("CLOSE_ALL", __LINE__);
  std::optional<QuitRun> quit;
  while (!impl_->slots.empty()) {
    auto it = impl_->slots.begin();
    std::unique_ptr<Table> table = std::move(it->second);
    impl_->slots.erase(it);
    try {
      table->impl_->close();
    } catch (const QuitRun& q) {
      if (!quit) quit = q;
    }
  }
  impl_->current = kFirstSlot;
  if (quit) throw *quit;
}

void Engine::set_unique(bool on) { impl_->unique = on; }
bool Engine::unique() const { return impl_->unique; }

}  // namespace tables
