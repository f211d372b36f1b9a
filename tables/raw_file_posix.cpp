#include "tables/raw_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/os_error.h"
#include "tables/io_faults.h"

namespace tables {

RawFile::~RawFile() { close(); }

namespace {

int descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

// Only a regular file is opened: the kind is checked before the open (a FIFO
// would block in it, O_NONBLOCK spares the rest) and again on the open file.
int open_regular(const std::string& name, int flags, std::intptr_t* handle) {
  struct stat before {};
  if (::stat(name.c_str(), &before) != 0) return errno;
  if (!S_ISREG(before.st_mode)) return S_ISDIR(before.st_mode) ? EISDIR : EINVAL;
  if (io_call_fails(IoCall::Open)) return console::last_os_error();
  const int fd = ::open(name.c_str(), flags | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat after {};
  if (::fstat(fd, &after) != 0 || !S_ISREG(after.st_mode)) {
    ::close(fd);
    return EINVAL;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  *handle = fd;
  return 0;
}

// A link, FIFO, device or socket under a name of the working directory is
// removed, and the file is made anew without following a link, so nothing is
// written through it.
int create_regular(const std::string& name, std::intptr_t* handle) {
  if (io_call_fails(IoCall::Create)) return console::last_os_error();
  struct stat existing {};
  const bool in_working_directory = name.find('/') == std::string::npos;
  if (in_working_directory && ::lstat(name.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
      !S_ISDIR(existing.st_mode)) {
    ::unlink(name.c_str());
  }
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
  if (fd < 0) return errno;
  *handle = fd;
  return 0;
}

}  // namespace

RawFile::RawFile(RawFile&& other) noexcept : handle_(other.handle_) { other.handle_ = kClosed; }

RawFile& RawFile::operator=(RawFile&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = other.handle_;
    other.handle_ = kClosed;
  }
  return *this;
}

int RawFile::open_existing(const std::string& name) {
  close();
  return open_regular(name, O_RDWR, &handle_);
}

int RawFile::open_read_only(const std::string& name) {
  close();
  return open_regular(name, O_RDONLY, &handle_);
}

int RawFile::create(const std::string& name) {
  close();
  return create_regular(name, &handle_);
}

void RawFile::close() {
  if (is_open()) {
    ::close(descriptor(handle_));
    handle_ = kClosed;
  }
}

IoStatus RawFile::read_at(std::uint64_t offset, char* buffer, std::size_t n, std::size_t* got) const {
  *got = 0;
  if (!is_open()) return IoStatus::failed(EBADF);
  if (n > 0 && io_call_fails(IoCall::Read)) return IoStatus::failed(console::last_os_error());
  while (*got < n) {
    ssize_t r = ::pread(descriptor(handle_), buffer + *got, n - *got, static_cast<off_t>(offset + *got));
    if (r < 0) {
      if (errno == EINTR) continue;
      return IoStatus::failed(errno);
    }
    if (r == 0) break;
    *got += static_cast<std::size_t>(r);
  }
  return {};
}

IoStatus RawFile::read_exact(std::uint64_t offset, char* buffer, std::size_t n) const {
  std::size_t got = 0;
  IoStatus status = read_at(offset, buffer, n, &got);
  if (!status.ok()) return status;
  return got == n ? IoStatus{} : IoStatus::short_transfer();
}

IoStatus RawFile::write_at(std::uint64_t offset, const char* bytes, std::size_t n) {
  if (!is_open()) return IoStatus::failed(EBADF);
  if (n > 0 && io_call_fails(IoCall::Write)) return IoStatus::failed(console::last_os_error());
  std::size_t done = 0;
  while (done < n) {
    ssize_t w = ::pwrite(descriptor(handle_), bytes + done, n - done, static_cast<off_t>(offset + done));
    if (w < 0) {
      if (errno == EINTR) continue;
      return IoStatus::failed(errno);
    }
    if (w == 0) return IoStatus::failed(ENOSPC);
    done += static_cast<std::size_t>(w);
  }
  return {};
}

IoStatus RawFile::truncate(std::uint64_t length) {
  if (!is_open()) return IoStatus::failed(EBADF);
  if (io_call_fails(IoCall::Write)) return IoStatus::failed(console::last_os_error());
  if (::ftruncate(descriptor(handle_), static_cast<off_t>(length)) != 0) return IoStatus::failed(errno);
  return {};
}

std::uint64_t RawFile::size() const {
  struct stat st {};
  if (!is_open() || ::fstat(descriptor(handle_), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace tables
