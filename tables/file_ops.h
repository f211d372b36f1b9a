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

// What stands under a name. Only regular files are read: a FIFO, device,
// socket or directory could hang the run or feed it without end.
enum class Presence { Missing, Regular, NotRegular };

// True when a file of that name exists; the name may hold "*" and "?".
bool file_exists(const std::string& name);
// What the name is, following symbolic links (a link to a regular file is
// Regular; a dangling link is Missing). No wildcards.
Presence file_presence(const std::string& name);
// 0 on success, -1 when absent or not deletable.
int delete_file(const std::string& name);
// Creates the file empty, as a new regular file of the working directory: a
// symbolic link, FIFO, device or socket of that name is removed first, so
// nothing is written through it; an existing regular file is truncated.
// -1 on failure (console::last_os_error() set).
FileHandle create_file(const std::string& name, Buffering buffering = Buffering::Buffered);
// Opens a regular file read-only; -1 on failure or for any other kind of
// file (console::last_os_error() set).
FileHandle open_for_reading(const std::string& name, Buffering buffering = Buffering::Buffered);
// The presence of the name and open_for_reading(name) in one step, for a
// name without wildcards: `*presence` tells what stands under the name, and
// the handle is that of the open file, or -1 when it is not a regular file or
// cannot be opened (console::last_os_error() set then).
FileHandle open_existing_for_reading(const std::string& name, Presence* presence,
                                     Buffering buffering = Buffering::Buffered);
// Reads up to n bytes into buffer[0..n); returns the count (0 at end or for
// -1). A failed read returns 0 too and is kept for file_error().
std::size_t read_block(FileHandle handle, char* buffer, std::size_t n);
// Writes the bytes; returns the count written (0 for -1). A short write is
// kept for file_error().
std::size_t write_block(FileHandle handle, std::string_view bytes);
// The OS error number (console/os_error.h) of the first read or write of the
// handle that failed or came short; 0 when none did (and for -1).
int file_error(FileHandle handle);
// Closes it; for a written file, writes what is buffered first. Returns the
// OS error number of the first failure the file met (file_error() or the
// closing write), 0 when every byte reached the file.
int close_file(FileHandle handle);
// Copies `from` into `to` (created as by create_file) in 8192-byte pieces; a
// source that cannot be opened or read, a target that cannot be created or a
// short write raises the error report (BASE/2012, BASE/2011, BASE/2012,
// BASE/2016). After "Default" a target not written whole is noted in the run
// record.
void copy_file(const std::string& from, const std::string& to);

}  // namespace tables
