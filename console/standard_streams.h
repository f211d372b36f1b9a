#pragma once
// The standard output and error streams as the program writes them.

namespace console {

// From now on a line break written to standard output or error is the one
// byte LF, as on POSIX: Windows would write CR LF in place of each LF into a
// file or pipe. Call it first thing, before anything is written. Nothing
// changes on POSIX.
void write_standard_streams_as_bytes();

}  // namespace console
