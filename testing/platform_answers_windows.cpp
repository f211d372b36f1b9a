/*
 * Answers with Win32 error codes, given in the field order of OsCodes, and names that ignore case.
 */
#include <windows.h>

#include "testing/platform_answers.h"

namespace testing_support {

const OsCodes& os_codes() {
  static const OsCodes codes{ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_DISK_FULL, ERROR_GEN_FAILURE};
  return codes;
}

bool file_names_ignore_case() { return true; }

}  // namespace testing_support
