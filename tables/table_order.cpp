// The order of one table: going to the first record, skipping and finding
// in natural or index order, and the controlling index (its key, building,
// opening, seeking, and following every change of a record).

#include <algorithm>
#include <cstring>
#include <optional>

#include "summary/run_record.h"
#include "tables/table_engine_internal.h"
#include "tables/text_rules.h"

namespace tables {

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

}  // namespace tables
