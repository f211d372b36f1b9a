/*
 * Creates the pipe with mkfifo, which fails, giving false, when the path already exists.
 */
#include "testing/fifo.h"

#include <sys/stat.h>

namespace testing_support {

bool make_fifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0644) == 0; }

}  // namespace testing_support
