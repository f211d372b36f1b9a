#pragma once
// The calls of RawFile that differ between platforms, each on a handle value
// of RawFile (the POSIX descriptor or the Windows HANDLE). The checks around
// them (an open handle, the fault seam of io_faults.h) are made by RawFile
// before any of these runs.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tables/raw_file.h"

namespace tables::file_calls {

enum class Access { ReadWrite, ReadOnly };

// The operating-system error code of a call on a file that is not open.
int not_open_error();
// Opens an existing regular (on Windows: disk) file; 0 or the error code.
// The Open seam is counted once the name is known to stand for a file.
int open_regular(const std::string& name, Access access, std::intptr_t* handle);
// Creates the file empty after removing a link under its name (see
// RawFile::create); 0 or the error code.
int create_regular(const std::string& name, std::intptr_t* handle);
void close_handle(std::intptr_t handle);
// Reads until n bytes are in or the file ends; `*got` counts them.
IoStatus read_into(std::intptr_t handle, std::uint64_t offset, char* buffer, std::size_t n, std::size_t* got);
// Writes all n bytes; a write that moves nothing fails as a full disk.
IoStatus write_all(std::intptr_t handle, std::uint64_t offset, const char* bytes, std::size_t n);
IoStatus set_length(std::intptr_t handle, std::uint64_t length);
// The file's length (0 when it cannot be told).
std::uint64_t length_of(std::intptr_t handle);

}  // namespace tables::file_calls
