#include "testing/file_size_limit.h"

// Windows limits the size of a process's files only through disk quotas of
// the volume, which a test cannot set: the limit is never in force.

namespace testing_support {

FileSizeLimit::FileSizeLimit(std::uint64_t) {}
FileSizeLimit::~FileSizeLimit() = default;

}  // namespace testing_support
