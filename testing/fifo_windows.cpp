/*
 * Ignores the path and reports that no FIFO was made.
 */
#include "testing/fifo.h"

namespace testing_support {

bool make_fifo(const std::filesystem::path&) { return false; }

}  // namespace testing_support
