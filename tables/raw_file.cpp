// RawFile on every platform: the moves, the checks before each call (an open
// handle, the fault seam of io_faults.h) and the reads that must be whole.
// The calls themselves are in raw_file_posix.cpp and raw_file_windows.cpp.

#include "tables/raw_file.h"

#include "console/os_error.h"
#include "tables/io_faults.h"
#include "tables/raw_file_platform.h"

namespace tables {

RawFile::~RawFile() { close(); }

// The source is marked closed so that only one object ever closes the handle.
RawFile::RawFile(RawFile&& other) noexcept : handle_(other.handle_) { other.handle_ = kClosed; }

RawFile& RawFile::operator=(RawFile&& other) noexcept {
  // Without this test, assigning an object to itself would close its own file and lose the handle.
  if (this != &other) {
    close();
    handle_ = other.handle_;
    other.handle_ = kClosed;
  }
  return *this;
}

int RawFile::open_existing(const std::string& name) {
  // The file held before is given up first, so it is closed even when the new open fails.
  close();
  return file_calls::open_regular(name, file_calls::Access::ReadWrite, &handle_);
}

int RawFile::open_read_only(const std::string& name) {
  close();
  return file_calls::open_regular(name, file_calls::Access::ReadOnly, &handle_);
}

int RawFile::create(const std::string& name) {
  close();
  // The seam is asked before the platform call, so an injected failure leaves an existing file
  // untruncated. For opens it sits inside open_regular instead.
  if (io_call_fails(IoCall::Create)) return console::last_os_error();
  return file_calls::create_regular(name, &handle_);
}

void RawFile::close() {
  if (is_open()) {
    file_calls::close_handle(handle_);
    // Resetting the handle makes a second close(), such as the destructor's, do nothing.
    handle_ = kClosed;
  }
}

IoStatus RawFile::read_at(std::uint64_t offset, char* buffer, std::size_t n, std::size_t* got) const {
  *got = 0;
  if (!is_open()) return IoStatus::failed(file_calls::not_open_error());
  // A read of zero bytes skips the seam and so cannot meet an injected fault.
  if (n > 0 && io_call_fails(IoCall::Read)) return IoStatus::failed(console::last_os_error());
  return file_calls::read_into(handle_, offset, buffer, n, got);
}

IoStatus RawFile::read_exact(std::uint64_t offset, char* buffer, std::size_t n) const {
  std::size_t got = 0;
  IoStatus status = read_at(offset, buffer, n, &got);
  if (!status.ok()) return status;
  // With 1000 bytes left and 1024 asked for, read_at succeeds with a count of 1000 and this turns
  // it into Short; the buffer then holds only those 1000.
  return got == n ? IoStatus{} : IoStatus::short_transfer();
}

IoStatus RawFile::write_at(std::uint64_t offset, const char* bytes, std::size_t n) {
  if (!is_open()) return IoStatus::failed(file_calls::not_open_error());
  if (n > 0 && io_call_fails(IoCall::Write)) return IoStatus::failed(console::last_os_error());
  return file_calls::write_all(handle_, offset, bytes, n);
}

IoStatus RawFile::truncate(std::uint64_t length) {
  if (!is_open()) return IoStatus::failed(file_calls::not_open_error());
  // A change of length shares the Write seam, so it counts among the writes when faults are
  // injected.
  if (io_call_fails(IoCall::Write)) return IoStatus::failed(console::last_os_error());
  return file_calls::set_length(handle_, length);
}

// A closed file gives 0 just as an empty one does; callers that need to tell them apart must ask
// is_open().
std::uint64_t RawFile::size() const { return is_open() ? file_calls::length_of(handle_) : 0; }

}  // namespace tables
