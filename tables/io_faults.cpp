/*
 * Gives each call a number from a shared atomic counter and checks it against the fault last set,
 * leaving an OS error behind on failure.
 */
#include "tables/io_faults.h"

#include <atomic>

#include "console/os_error.h"

namespace tables {
namespace {

// Atomic: the page conversion reads and writes on its own threads.
std::atomic<std::uint64_t> calls{0};
std::atomic<std::uint64_t> failing_call{0};
std::atomic<FaultSpan> failing_span{FaultSpan::OneCall};

}  // namespace

void fail_io_call(std::uint64_t k, FaultSpan span) {
  failing_call = k;
  failing_span = span;
  calls = 0;
}

std::uint64_t io_calls_counted() { return calls; }

bool io_call_fails(IoCall call) {
  const std::uint64_t n = ++calls;
  const std::uint64_t k = failing_call;
  const bool writes = call == IoCall::Create || call == IoCall::Write;
  // OneCall needs no zero check, since n starts at 1; without it, DiskFullFromThen with k = 0
  // would fail every write. With k = 3, a read numbered 3 passes and a write numbered 4 fails.
  const bool fails = failing_span == FaultSpan::OneCall ? n == k : k != 0 && n >= k && writes;
  if (!fails) return false;
  console::set_last_os_error(writes ? console::disk_full_os_error() : console::io_os_error());
  return true;
}

}  // namespace tables
