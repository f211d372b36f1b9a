/*
 * Builds the expected error text, with the code in plain decimal digits.
 */
#include "testing/platform_answers.h"

namespace testing_support {

std::string dos_error(int code) { return "(DOS Error " + std::to_string(code) + ")"; }

}  // namespace testing_support
