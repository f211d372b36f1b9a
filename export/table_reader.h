#pragma once
// Reads one table of a run, record by record, as rows of exported values.
// The table and its memo file are opened for reading only, so the export
// changes no file of the run.

#include <cstdint>
#include <string>
#include <vector>

#include "export/field_values.h"
#include "export/table_plan.h"
#include "tables/dbf_file.h"
#include "tables/memo_file.h"

namespace dataset {

class TableReader {
 public:
  TableReader() = default;
  TableReader(const TableReader&) = delete;
  TableReader& operator=(const TableReader&) = delete;

  // Opens `table_name`.dbf in the current directory, and its memo file when
  // it has memo fields. False, with error() telling why, when either cannot
  // be opened or does not hold what its header announces.
  bool open(const std::string& table_name);
  const TablePlan& plan() const { return plan_; }

  // The next record that is not marked deleted, converted by the plan.
  // False at the end, and when the table cannot be read on (error() is set).
  bool next_row(std::vector<Value>* row);
  // "" while nothing has gone wrong; else one line naming the file.
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& file, const std::string& what);
  bool fill_buffer();
  bool convert(const char* record, std::vector<Value>* row);

  tables::DbfFile table_;
  tables::MemoFile memo_;
  std::uint64_t memo_size_ = 0;      // bytes of the memo file
  std::string table_file_;           // "ti.dbf"
  std::string memo_file_;            // "ti.dbt"
  TablePlan plan_;
  std::uint32_t next_record_ = 1;    // record number of the next one to read
  std::string buffer_;               // records read ahead
  std::size_t buffered_ = 0;         // records in buffer_
  std::size_t used_ = 0;             // of those, already handed out
  std::string error_;
};

// One line telling what went wrong with a file of a table.
std::string io_problem(const tables::IoStatus& status);

}  // namespace dataset
