/*
 * Answers with errno constants, given in the field order of OsCodes, and case-sensitive names.
 */
#include <cerrno>

#include "testing/platform_answers.h"

namespace testing_support {

const OsCodes& os_codes() {
  static const OsCodes codes{ENOENT, EISDIR, ENOSPC, EIO};
  return codes;
}

bool file_names_ignore_case() { return false; }

}  // namespace testing_support
