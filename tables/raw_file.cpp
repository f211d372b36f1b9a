#include "tables/raw_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tables/io_faults.h"

#ifndef O_BINARY
#define O_BINARY 0
#endif

namespace tables {

RawFile::~RawFile() { close(); }

RawFile::RawFile(RawFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

RawFile& RawFile::operator=(RawFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

namespace {

// Only a regular file is opened: the kind is checked before the open (a FIFO
// would block in it, O_NONBLOCK spares the rest) and again on the open file.
int open_regular(const std::string& name, int flags, int* fd) {
  struct stat before {};
  if (::stat(name.c_str(), &before) != 0) return errno;
  if (!S_ISREG(before.st_mode)) return S_ISDIR(before.st_mode) ? EISDIR : EINVAL;
  if (io_call_fails(IoCall::Open)) return errno;
  *fd = ::open(name.c_str(), flags | O_NONBLOCK | O_BINARY);
  if (*fd < 0) return errno;
  struct stat after {};
  if (::fstat(*fd, &after) != 0 || !S_ISREG(after.st_mode)) {
    ::close(*fd);
    *fd = -1;
    return EINVAL;
  }
  ::fcntl(*fd, F_SETFL, ::fcntl(*fd, F_GETFL) & ~O_NONBLOCK);
  return 0;
}

// A link, FIFO, device or socket under a name of the working directory is
// removed, and the file is made anew without following a link, so nothing is
// written through it.
int create_regular(const std::string& name, int* fd) {
  if (io_call_fails(IoCall::Create)) return errno;
  struct stat existing {};
  const bool in_working_directory = name.find('/') == std::string::npos;
  if (in_working_directory && ::lstat(name.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode)) {
    ::unlink(name.c_str());
  }
  *fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_BINARY, 0644);
  return *fd < 0 ? errno : 0;
}

}  // namespace

int RawFile::open_existing(const std::string& name) {
  close();
  return open_regular(name, O_RDWR, &fd_);
}

int RawFile::open_read_only(const std::string& name) {
  close();
  return open_regular(name, O_RDONLY, &fd_);
}

int RawFile::create(const std::string& name) {
  close();
  return create_regular(name, &fd_);
}

void RawFile::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

IoStatus RawFile::read_at(std::uint64_t offset, char* buffer, std::size_t n, std::size_t* got) const {
  *got = 0;
  if (fd_ < 0) return IoStatus::failed(EBADF);
  if (n > 0 && io_call_fails(IoCall::Read)) return IoStatus::failed(errno);
  while (*got < n) {
    ssize_t r = ::pread(fd_, buffer + *got, n - *got, static_cast<off_t>(offset + *got));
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
  if (fd_ < 0) return IoStatus::failed(EBADF);
  if (n > 0 && io_call_fails(IoCall::Write)) return IoStatus::failed(errno);
  std::size_t done = 0;
  while (done < n) {
    ssize_t w = ::pwrite(fd_, bytes + done, n - done, static_cast<off_t>(offset + done));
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
  if (fd_ < 0) return IoStatus::failed(EBADF);
  if (io_call_fails(IoCall::Write)) return IoStatus::failed(errno);
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) return IoStatus::failed(errno);
  return {};
}

std::uint64_t RawFile::size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace tables
