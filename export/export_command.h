#pragma once
// `patdbf export`: the tables a run left in the working directory, turned
// into one SQLite database or one CSV file per table, for analysis tools.
// No file of the run is changed.

#include <iosfwd>
#include <string>
#include <vector>

namespace dataset {

// `args` are the words after "export": FILE, or "--csv" DIR. Prints one line
// per table written (name and rows) and returns 0; returns 1 with one line on
// the error stream when none of the tables is there (nothing is made), when a
// table cannot be read or the output cannot be written whole (what the user
// had at FILE or in DIR is left as it was); 2 with one line for a usage
// error.
int export_main(const std::vector<std::string>& args);

// The same, writing to the given streams.
int run_export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dataset
