#include "tables/raw_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tables {

RawFile::~RawFile() { close(); }

namespace {

int descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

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
  handle_ = ::open(name.c_str(), O_RDWR);
  return handle_ < 0 ? errno : 0;
}

int RawFile::open_read_only(const std::string& name) {
  close();
  handle_ = ::open(name.c_str(), O_RDONLY);
  return handle_ < 0 ? errno : 0;
}

int RawFile::create(const std::string& name) {
  close();
  handle_ = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  return handle_ < 0 ? errno : 0;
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
  if (::ftruncate(descriptor(handle_), static_cast<off_t>(length)) != 0) return IoStatus::failed(errno);
  return {};
}

std::uint64_t RawFile::size() const {
  struct stat st {};
  if (!is_open() || ::fstat(descriptor(handle_), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace tables
