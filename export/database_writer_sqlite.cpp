// The database, written through the SQLite library in one transaction:
//
//   table   ti        one row per live record of ti.dbf; nr TEXT PRIMARY KEY;
//                     date_iso after date, filed_iso after filed
//   table   inv, ass, kordel (date_iso after date), litref, usclass,
//           intclass, cpcclass, words, citing
//                     one row per live record, in record order (the rowid)
//   table   run       one row: exported_at, download_answer, start_number,
//                     map_choice, page_counter
//   index   <table>_nr on every nr but ti's; ti_patnr, kordel_patnr, citing_patnr
//   view    citation_links(citing, cited)     from citing, both numbers known
//   view    cited_by_page(nr, patnr, cited)   from kordel with us = 'Y', the
//                                             page's patent number from ti
//
// Columns: TEXT (UTF-8), INTEGER or REAL, NULL where the field held none.
// The file is written as "." + its name + ".partial" beside the database and
// renamed onto it after the commit, so a database the user had is replaced
// whole or not at all.

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "export/dataset_writer.h"

namespace dataset {
namespace {

namespace fs = std::filesystem;

// A name as an SQL identifier; a table of another program may have any byte
// in a field name.
std::string quoted(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

const char* sql_type(ColumnType type) {
  switch (type) {
    case ColumnType::Integer: return "INTEGER";
    case ColumnType::Real: return "REAL";
    case ColumnType::Text: return "TEXT";
  }
  return "TEXT";
}

// The tables that get an index on patnr besides the one on nr.
const std::set<std::string> kPatentNumberTables = {"ti", "kordel", "citing"};

class DatabaseWriter : public DatasetWriter {
 public:
  DatabaseWriter(sqlite3* db, fs::path temporary, fs::path final_name)
      : db_(db), temporary_(std::move(temporary)), final_name_(std::move(final_name)) {}
  ~DatabaseWriter() override { close(); }

  bool begin_table(const TablePlan& plan) override {
    std::string create = "CREATE TABLE " + quoted(plan.name) + " (";
    std::string one_row = "(";
    for (std::size_t i = 0; i < plan.columns.size(); ++i) {
      const ColumnPlan& column = plan.columns[i];
      if (i > 0) {
        create += ", ";
        one_row += ", ";
      }
      create += quoted(column.name) + " " + sql_type(column.type);
      if (plan.name == "ti" && column.name == "nr") create += " PRIMARY KEY";
      one_row += "?";
    }
    one_row += ")";
    if (!run(create + ")")) return false;
    const std::string insert = "INSERT INTO " + quoted(plan.name) + " VALUES ";
    const auto variables = static_cast<std::size_t>(sqlite3_limit(db_, SQLITE_LIMIT_VARIABLE_NUMBER, -1));
    rows_per_insert_ = std::clamp<std::size_t>(variables / std::max<std::size_t>(plan.columns.size(), 1), 1, kRowsPerInsert);
    std::string many_rows = insert + one_row;
    for (std::size_t r = 1; r < rows_per_insert_; ++r) many_rows += ", " + one_row;
    if (!prepare(insert + one_row, &insert_one_) || !prepare(many_rows, &insert_many_)) return false;
    plans_.push_back(plan);
    return true;
  }

  bool add_rows(const RowBatch& rows) override {
    std::size_t r = 0;
    for (; r + rows_per_insert_ <= rows.size(); r += rows_per_insert_) {
      if (!insert_rows(insert_many_, rows, r, rows_per_insert_)) return false;
    }
    for (; r < rows.size(); ++r) {
      if (!insert_rows(insert_one_, rows, r, 1)) return false;
    }
    return true;
  }

  bool end_table() override {
    finalize_inserts();
    const TablePlan& plan = plans_.back();
    if (plan.name != "ti" && plan.column_index("nr") >= 0 && !make_index(plan.name, "nr")) return false;
    if (kPatentNumberTables.count(plan.name) && plan.column_index("patnr") >= 0 && !make_index(plan.name, "patnr")) {
      return false;
    }
    return true;
  }

  bool finish() override {
    if (has("citing", {"citing", "patnr"}) &&
        !run("CREATE VIEW citation_links(citing, cited) AS SELECT citing, patnr FROM citing"
             " WHERE citing <> '' AND patnr <> '' ORDER BY rowid")) {
      return false;
    }
    if (has("kordel", {"nr", "patnr", "us"}) && has("ti", {"nr", "patnr"}) &&
        !run("CREATE VIEW cited_by_page(nr, patnr, cited) AS SELECT k.nr, t.patnr, k.patnr"
             " FROM kordel AS k LEFT JOIN ti AS t ON t.nr = k.nr WHERE k.us = 'Y' ORDER BY k.rowid")) {
      return false;
    }
    if (!run("COMMIT")) return false;
    if (sqlite3_close(db_) != SQLITE_OK) return fail_here();
    db_ = nullptr;
    std::error_code failed;
    fs::rename(temporary_, final_name_, failed);
    if (failed) {
      error_ = final_name_.string() + " cannot be replaced (" + failed.message() + ")";
      return false;
    }
    return true;
  }

  void abandon() override {
    close();
    std::error_code ignored;
    fs::remove(temporary_, ignored);
  }

  const std::string& error() const override { return error_; }

 private:
  // Binds rows[first] .. rows[first + n - 1] to `insert` and runs it.
  bool insert_rows(sqlite3_stmt* insert, const RowBatch& rows, std::size_t first, std::size_t n) {
    int at = 1;
    for (std::size_t r = first; r < first + n; ++r) {
      for (const Value& value : rows[r]) {
        if (!bind(insert, at++, value)) return fail_here();
      }
    }
    const int rc = sqlite3_step(insert);
    sqlite3_reset(insert);
    if (rc != SQLITE_DONE) return fail_in_table();
    return true;
  }

  static bool bind(sqlite3_stmt* insert, int at, const Value& value) {
    int rc = SQLITE_OK;
    if (const auto* n = std::get_if<std::int64_t>(&value)) {
      rc = sqlite3_bind_int64(insert, at, *n);
    } else if (const auto* d = std::get_if<double>(&value)) {
      rc = sqlite3_bind_double(insert, at, *d);
    } else if (const auto* s = std::get_if<std::string>(&value)) {
      rc = sqlite3_bind_text64(insert, at, s->data(), s->size(), SQLITE_STATIC, SQLITE_UTF8);
    } else {
      rc = sqlite3_bind_null(insert, at);
    }
    return rc == SQLITE_OK;
  }

  bool prepare(const std::string& sql, sqlite3_stmt** statement) {
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, statement, nullptr) != SQLITE_OK) return fail_here();
    return true;
  }

  void finalize_inserts() {
    sqlite3_finalize(insert_one_);
    sqlite3_finalize(insert_many_);
    insert_one_ = insert_many_ = nullptr;
  }

  void close() {
    finalize_inserts();
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
  }

  bool fail_here() {
    error_ = temporary_.string() + ": " + sqlite3_errmsg(db_);
    return false;
  }

  bool fail_in_table() {
    error_ = "table " + plans_.back().name + ": " + sqlite3_errmsg(db_);
    return false;
  }

  bool run(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return fail_here();
    return true;
  }

  bool make_index(const std::string& table, const std::string& column) {
    return run("CREATE INDEX " + quoted(table + "_" + column) + " ON " + quoted(table) + " (" + quoted(column) + ")");
  }

  // True when `table` was written with all of these columns.
  bool has(const std::string& table, std::initializer_list<const char*> columns) const {
    for (const TablePlan& plan : plans_) {
      if (plan.name != table) continue;
      for (const char* column : columns) {
        if (plan.column_index(column) < 0) return false;
      }
      return true;
    }
    return false;
  }

  sqlite3* db_ = nullptr;
  // Rows go in up to kRowsPerInsert at a time (fewer where the table has so
  // many columns that SQLite would take too many values for one statement):
  // one statement for many rows saves most of the work SQLite does per
  // statement.
  static constexpr std::size_t kRowsPerInsert = 64;
  std::size_t rows_per_insert_ = 1;
  sqlite3_stmt* insert_one_ = nullptr;   // INSERT of one row of the table being written
  sqlite3_stmt* insert_many_ = nullptr;  // INSERT of rows_per_insert_ rows
  fs::path temporary_;              // the file being written
  fs::path final_name_;             // where finish() puts it
  std::vector<TablePlan> plans_;    // tables written so far
  std::string error_;
};

}  // namespace

bool database_export_available() { return true; }

std::unique_ptr<DatasetWriter> open_database_writer(const std::string& file, std::string* error) {
  const fs::path final_name(file);
  std::error_code failed;
  if (fs::is_directory(final_name, failed)) {
    *error = file + " is a directory";
    return nullptr;
  }
  const fs::path temporary = final_name.parent_path() / ("." + final_name.filename().string() + ".partial");
  // What an export stopped by force left behind.
  fs::remove(temporary, failed);
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(temporary.string().c_str(), &db, flags, nullptr) != SQLITE_OK) {
    *error = temporary.string() + " cannot be created (" + (db ? sqlite3_errmsg(db) : "out of memory") + ")";
    sqlite3_close(db);
    fs::remove(temporary, failed);
    return nullptr;
  }
  // Nothing needs rolling back: a failed export removes the whole file.
  const char* start = "PRAGMA journal_mode = OFF; BEGIN";
  if (sqlite3_exec(db, start, nullptr, nullptr, nullptr) != SQLITE_OK) {
    *error = temporary.string() + " cannot be written (" + sqlite3_errmsg(db) + ")";
    sqlite3_close(db);
    fs::remove(temporary, failed);
    return nullptr;
  }
  return std::make_unique<DatabaseWriter>(db, temporary, final_name);
}

}  // namespace dataset
