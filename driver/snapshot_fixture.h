#pragma once
// Test support: the settings snapshot of the default answers, as the tests of
// the snapshot writer and of the built program expect it.

#include <string>

namespace driver_testing {

// The snapshot for the answers "Y", 1, "inv": V4, V3, V2, N, then 1A. The
// download answer is byte 108 (from 0).
inline const std::string kDefaultSnapshotHex =
    "56 34 00 00 00 00 00 00 00 00 00 c3 00 00 00 00 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 69 6e 76 00"
    " 56 33 00 00 00 00 00 00 00 00 00 ce 00 00 00 00 0a 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 00 00 00 00 00 00 f0 3f"
    " 56 32 00 00 00 00 00 00 00 00 00 c3 00 00 00 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 59 00"
    " 4e 00 00 00 00 00 00 00 00 00 00 ce 00 00 00 00 0a 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
    " 00 00 00 00 00 00 f0 3f"
    " 1a";

}  // namespace driver_testing
