#include "tables/io_faults.h"

#include <atomic>
#include <cerrno>

namespace tables {
namespace {

// Atomic: the page conversion reads and writes on its own threads.
std::atomic<std::uint64_t> calls{0};
std::atomic<std::uint64_t> failing_call{0};

}  // namespace

void fail_io_call(std::uint64_t k) {
  failing_call = k;
  calls = 0;
}

std::uint64_t io_calls_counted() { return calls; }

bool io_call_fails(IoCall call) {
  const std::uint64_t n = ++calls;
  if (n != failing_call) return false;
  errno = call == IoCall::Create || call == IoCall::Write ? ENOSPC : EIO;
  return true;
}

}  // namespace tables
