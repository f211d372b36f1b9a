#pragma once
// Test support of the file layer: every create, open, read and write that a
// run makes goes through one counter here, and a test can make the k-th of
// them fail as a full or broken disk would. The shipped program never sets a
// fault, so for it the counter is all there is.

#include <cstdint>

namespace tables {

enum class IoCall { Create, Open, Read, Write };

// Which calls fail: the k-th alone (a create or write with the number of a
// full disk, an open or read with that of an I/O error: console/os_error.h),
// or, as on a disk that has become full, every create and write from the k-th
// call on (reads and opens still work).
enum class FaultSpan { OneCall, DiskFullFromThen };

// From now on the `k`-th call (counted from 1 across every file and thread)
// fails, as `span` says. k = 0 fails none. Resets the count.
void fail_io_call(std::uint64_t k, FaultSpan span = FaultSpan::OneCall);
// The calls counted since the last fail_io_call().
std::uint64_t io_calls_counted();

// The seam itself: counts one call; true, with console::last_os_error() set,
// when it is the one to fail.
bool io_call_fails(IoCall call);

}  // namespace tables
