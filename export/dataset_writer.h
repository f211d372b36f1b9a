#pragma once
// Where the exported tables go: one SQLite database, or one CSV file per
// table. Either is written beside its final place and put there by finish(),
// so that what the user had there is replaced whole or left as it was.

#include <memory>
#include <string>
#include <vector>

#include "export/field_values.h"
#include "export/table_plan.h"

namespace dataset {

using RowBatch = std::vector<std::vector<Value>>;

class DatasetWriter {
 public:
  DatasetWriter() = default;
  virtual ~DatasetWriter() = default;
  DatasetWriter(const DatasetWriter&) = delete;
  DatasetWriter& operator=(const DatasetWriter&) = delete;

  // Each returns false, with error() telling why, when the writing fails;
  // after that only abandon() is called.
  virtual bool begin_table(const TablePlan& plan) = 0;
  // Adds the rows in their order. REQUIRES: one value per column of the
  // plan in each row, in the plan's order.
  virtual bool add_rows(const RowBatch& rows) = 0;
  virtual bool end_table() = 0;
  // Puts the whole dataset in its place, replacing what was there.
  virtual bool finish() = 0;
  // Removes what was written; the place is left as it was.
  virtual void abandon() = 0;
  // One line.
  virtual const std::string& error() const = 0;
};

// Writes the files `directory`/<table>.csv (the directory is made when it is
// missing). False, with *error set, when the directory cannot be made.
std::unique_ptr<DatasetWriter> open_csv_writer(const std::string& directory, std::string* error);

// True when this build can write a database.
bool database_export_available();
// Writes the database `file`. On a build without SQLite, and when the
// temporary file beside `file` cannot be made: nullptr, with *error set.
std::unique_ptr<DatasetWriter> open_database_writer(const std::string& file, std::string* error);

}  // namespace dataset
