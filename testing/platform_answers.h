#pragma once
// Test support: the answers of the system that differ by platform, so that a
// test names the value it expects on each.

namespace testing_support {

struct OsCodes {
  // A file created in a directory that does not exist: ENOENT (2);
  // Windows: ERROR_PATH_NOT_FOUND (3).
  int file_in_missing_directory = 0;
  // A plain file created where a directory stands: EISDIR (21); Windows:
  // ERROR_ACCESS_DENIED (5).
  int file_over_directory = 0;
};

// The operating-system error numbers as the error report shows them
// ("(DOS Error 2)").
const OsCodes& os_codes();

// File names of the working directory match without regard to case (Windows).
bool file_names_ignore_case();

}  // namespace testing_support
