/*
 * Answers no, so tests that ask first can skip those tools.
 */
#include "testing/host_tools.h"

namespace testing_support {

bool host_tools_runnable() { return false; }

}  // namespace testing_support
