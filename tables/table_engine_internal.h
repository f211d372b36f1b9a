#pragma once
// What the pieces of the table engine share and callers never see: one open
// table (TableImpl), the size of the whole-table passes, the naming of files
// and the run-time error reports the operations raise.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/dbf_file.h"
#include "tables/error_report.h"
#include "tables/error_table.h"
#include "tables/memo_file.h"
#include "tables/ntx_index.h"
#include "tables/table_engine.h"

namespace tables {

// Records read at a time by the whole-table passes (index build, copy).
constexpr std::size_t kPassBytes = 1 << 20;
constexpr std::size_t kFieldNameCache = 16;  // field names remembered per table

// The name with `extension` (".dbf") added when its last part has none.
std::string with_extension(const std::string& name, const char* extension);
// The memo file beside a table file: "ti.dbf" gives "ti.dbt".
std::string memo_name_for(const std::string& table_file);

// A DBFNTX report on `file`, offering "Retry" and "Default" as asked.
RunError engine_error(int subcode, const char* description, const std::string& file, bool retry, bool dflt);
// The report for a file that could not be opened or read when a table, its
// memo file or an index is opened (`open_subcode`: 1001, 1002 or 1003).
RunError open_error(const IoStatus& status, int open_subcode, const std::string& file);
// The report for a write to a table file that fails.
RunError write_error(const IoStatus& status, const std::string& file);
// A file that cannot be created, or a write to it that fails.
RunError create_error(ErrorSituation situation, const IoStatus& status, const std::string& file);
// A write that fails offers only "Quit".
void check_write(const IoStatus& status, const std::string& file);
// DBCMD/1014 naming `operation`: a key or structure the engine cannot use.
RunError argument_error(const char* operation);
// Notes a file that is there but could not be opened or read in the run
// record; a missing file is not noted.
void note_unusable(const IoStatus& status, const std::string& file);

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

// One open table: its files, its current record and its controlling index.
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

}  // namespace tables
