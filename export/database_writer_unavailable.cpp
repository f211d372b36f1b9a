// The stand-in for builds without the SQLite library (the Windows cross
// build): the database export says it needs the Linux build; the CSV export
// does not depend on it.

#include "export/dataset_writer.h"

namespace dataset {

bool database_export_available() { return false; }

std::unique_ptr<DatasetWriter> open_database_writer(const std::string&, std::string* error) {
  *error = "export FILE needs the Linux build of patdbf; export --csv DIR works here";
  return nullptr;
}

}  // namespace dataset
