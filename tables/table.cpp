// Table, the public face of one open table: each operation names itself
// for the "Called from" lines of a report and hands over to its TableImpl.

#include <cstdint>

#include "tables/table_engine_internal.h"
#include "tables/text_rules.h"

namespace tables {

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

}  // namespace tables
