#include "tables/raw_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

int RawFile::open_existing(const std::string& name) {
  close();
  fd_ = ::open(name.c_str(), O_RDWR | O_BINARY);
  return fd_ < 0 ? errno : 0;
}

int RawFile::open_read_only(const std::string& name) {
  close();
  fd_ = ::open(name.c_str(), O_RDONLY | O_BINARY);
  return fd_ < 0 ? errno : 0;
}

int RawFile::create(const std::string& name) {
  close();
  fd_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_BINARY, 0644);
  return fd_ < 0 ? errno : 0;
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
  if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) return IoStatus::failed(errno);
  return {};
}

std::uint64_t RawFile::size() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace tables
