#pragma once
// Plain file operations of the working directory. They report failure only by
// their result and never raise the error report, except copy_file. They may
// be called from several threads at once, as long as each handle is used by
// one thread at a time.

#include <cstddef>
#include <string>
#include <string_view>

namespace tables {

using FileHandle = int;  // -1 for a file that could not be opened or created

// Buffered: small reads and writes are gathered (for files read or written in
// small pieces). Direct: every read and write goes to the file as it is (for
// files read and written in large blocks).
enum class Buffering { Buffered, Direct };

// True when a file of that name exists; the name may hold "*" and "?".
bool file_exists(const std::string& name);
// 0 on success, -1 when absent or not deletable.
int delete_file(const std::string& name);
// Creates empty or truncates; -1 on failure.
FileHandle create_file(const std::string& name, Buffering buffering = Buffering::Buffered);
// Opens read-only; -1 on failure.
FileHandle open_for_reading(const std::string& name, Buffering buffering = Buffering::Buffered);
// file_exists(name) and open_for_reading(name) in one step, for a name
// without wildcards: `*exists` tells whether the file exists (a directory
// does not count), and the handle is that of the open file, or -1 when it
// does not exist or cannot be opened.
FileHandle open_existing_for_reading(const std::string& name, bool* exists,
                                     Buffering buffering = Buffering::Buffered);
// Reads up to n bytes into buffer[0..n); returns the count (0 at end or for -1).
std::size_t read_block(FileHandle handle, char* buffer, std::size_t n);
// Writes the bytes; returns the count written (0 for -1).
std::size_t write_block(FileHandle handle, std::string_view bytes);
void close_file(FileHandle handle);
// Copies `from` into `to` (created or truncated) in 8192-byte pieces; a source
// that cannot be opened, a target that cannot be created or a short write
// raises the error report (BASE/2012, BASE/2012, BASE/2016).
void copy_file(const std::string& from, const std::string& to);

}  // namespace tables
