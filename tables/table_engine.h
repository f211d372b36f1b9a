#pragma once
// The table engine: tables open in numbered slots, a current record per slot,
// at most one controlling index per slot, and the operations that create,
// fill, search, index, empty, copy and import tables. Every failure goes
// through the run-time error report (error_report.h); after "Default" the
// operation has had no effect unless stated.
//
// Names without an extension get ".dbf" (tables), ".dbt" (memos) or ".ntx"
// (indexes).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tables {

// One field of a table as it stands in the table file.
struct FieldInfo {
  std::string name;   // upper case, at most 10 characters
  char type = 'C';    // 'C', 'N' or 'M'
  int width = 0;      // bytes in the record
  int decimals = 0;   // numeric fields only
  int offset = 0;     // position in the record (the deletion flag is at 0)
};

class TableImpl;

// One open table: its file, its memo file and its controlling index.
// Only the Engine creates and destroys tables.
class Table {
 public:
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const std::string& file_name() const;          // "ti.dbf"
  const std::vector<FieldInfo>& fields() const;
  // Index of the field of that name (any case), or -1.
  int field_index(std::string_view name) const;

  // Adds a blank record at the end and makes it current.
  void append_record();
  // Character field: cut or blank-filled to the width. Raises "Data type
  // error" for a numeric or memo field.
  void write_text(int field, std::string_view value);
  // Numeric field: rounded half away from zero to the field's decimals; a
  // value that does not fit fills the field with "*" and raises
  // "Data width error" (the asterisks stay after "Default").
  void write_number(int field, double value);
  // Memo field: an empty text leaves the field blank; otherwise the text is
  // stored in the memo file and the field holds its block number.
  void write_memo(int field, std::string_view value);
  // The field's bytes in the current record, full width (blank at the end
  // position).
  std::string_view read_raw(int field) const;
  std::string read_text(int field) const { return std::string(read_raw(field)); }
  // The field read as a number (blank or asterisks: 0).
  double read_number(int field) const;
  // The text a memo field refers to ("" when it holds none).
  std::string read_memo(int field) const;

  void mark_deleted();
  bool is_deleted() const;

  // Marks every record deleted and packs: 0 records, header rewritten at once.
  void empty_table();
  // First record in the current order (end position when empty).
  void go_first();
  // Moves n records in the current order (see the skip rules).
  void skip(long n = 1);
  bool at_end() const;
  bool at_start() const;
  bool found() const;
  std::uint32_t record_count() const;
  // Current record number; record_count() + 1 at the end position.
  std::uint32_t record_number() const;

  using Condition = std::function<bool(const Table&)>;
  using Change = std::function<void(Table&)>;
  // Searches the current order from the first record; remembers the condition.
  void find_first(Condition condition);
  // Continues the remembered search after the current record.
  void find_next();
  // Applies `change` to every record where `condition` holds, in the current
  // order; ends at the end position.
  void apply_where(const Change& change, const Condition& condition);

  // Builds name.ntx over all records on `key_expression` (field names joined
  // by "+", e.g. "city + state + country"); unique when the engine's unique
  // setting is on. Makes it the controlling index and goes to its first key.
  // A non-unique index of that name and expression that is already open in
  // the slot holds the same keys (it follows every change), so it is kept and
  // only goes to its first key.
  void build_index(const std::string& index_name, const std::string& key_expression);
  // Closes the controlling index; natural order again.
  void close_indexes();
  // Opens name.ntx as the controlling index and goes to its first key.
  void open_index(const std::string& index_name);
  // Seeks the controlling index for the first key that begins with `key`
  // (cut to the key length; blanks count). Not found: end position.
  void seek(std::string_view key);

  // Copies every record, in the current order, into a new table of the same
  // fields (deleted flags copied); the current table ends at its end position.
  void copy_to(const std::string& table_name);
  // Appends one record per CR LF line of a text file (the text import).
  void append_from_text(const std::string& text_file_name);

 private:
  friend class Engine;
  explicit Table(std::unique_ptr<TableImpl> impl);
  std::unique_ptr<TableImpl> impl_;
};

class EngineImpl;

// Slots 1 to 65534, one current; slot 1 at start.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  void select(int slot);
  int current_slot() const;
  // The table in the current slot; an empty slot raises
  // "Workarea not in use" (DBCMD/2001) naming `operation`, whose only choice
  // is "Quit".
  Table& table(const char* operation = "");
  // The table in a slot, or nullptr when the slot is empty.
  Table* table_in(int slot);

  // Closes the current slot and opens name.dbf (with its memo file) there.
  void open_table(const std::string& table_name);
  // Closes the current slot and creates and opens an empty structure table.
  void create_structure_table(const std::string& table_name);
  // Creates a table from the rows of a structure table (see the create rules)
  // and leaves it open, empty, in the current slot.
  void create_table_from_rows(const std::string& table_name, const std::string& structure_name);
  // Closes the table in the current slot, if any.
  void close_slot();
  // Closes every slot, writing what is pending, and makes slot 1 current.
  void close_all();

  void set_unique(bool on);
  bool unique() const;

 private:
  std::unique_ptr<EngineImpl> impl_;
};

}  // namespace tables
