#pragma once
// Test support: the answers of the system that differ by platform, so that a
// test names the value it expects on each.

#include <string>

namespace testing_support {

struct OsCodes {
  // A file created in a directory that does not exist: ENOENT (2);
  // Windows: ERROR_PATH_NOT_FOUND (3).
  int file_in_missing_directory = 0;
  // A plain file created where a directory stands: EISDIR (21); Windows:
  // ERROR_ACCESS_DENIED (5).
  int file_over_directory = 0;
  // The fault seam's full disk (tables/io_faults.h): ENOSPC (28); Windows:
  // ERROR_DISK_FULL (112).
  int disk_full = 0;
  // The fault seam's failed open or read: EIO (5); Windows:
  // ERROR_GEN_FAILURE (31).
  int io_error = 0;
};

// The operating-system error numbers as the error report shows them
// ("(DOS Error 2)").
const OsCodes& os_codes();
// The code as the error report's second line shows it: "(DOS Error 28)".
std::string dos_error(int code);

// File names of the working directory match without regard to case (Windows).
bool file_names_ignore_case();

}  // namespace testing_support
