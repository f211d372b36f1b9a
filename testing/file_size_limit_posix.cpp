#include "testing/file_size_limit.h"

#include <csignal>
#include <sys/resource.h>

namespace testing_support {

// Past the limit the system sends SIGXFSZ, which would end the test program:
// it is ignored while the limit holds, so the write just comes short.
FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
  rlimit old{};
  if (getrlimit(RLIMIT_FSIZE, &old) != 0) return;
  old_limit_ = old.rlim_cur;
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = bytes;
  in_force_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  if (!in_force_) return;
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  old.rlim_cur = old_limit_;
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, SIG_DFL);
}

}  // namespace testing_support
