#pragma once
// Test support of the file layer: every create, open, read and write that a
// run makes goes through one counter here, and a test can make the k-th of
// them fail as a full or broken disk would. The shipped program never sets a
// fault, so for it the counter is all there is.

#include <cstdint>

namespace tables {

enum class IoCall { Create, Open, Read, Write };

// From now on the `k`-th call (counted from 1 across every file and thread)
// fails: a create or write with ENOSPC, an open or read with EIO. k = 0
// fails none. Resets the count.
void fail_io_call(std::uint64_t k);
// The calls counted since the last fail_io_call().
std::uint64_t io_calls_counted();

// The seam itself: counts one call; true, with errno set, when it is the one
// to fail.
bool io_call_fails(IoCall call);

}  // namespace tables
