// The calls of RawFile on POSIX: pread and pwrite at explicit offsets.

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console/os_error.h"
#include "tables/io_faults.h"
#include "tables/raw_file_platform.h"

namespace tables::file_calls {

namespace {

int descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

int not_open_error() { return EBADF; }

// Only a regular file is opened: the kind is checked before the open (a FIFO
// would block in it, O_NONBLOCK spares the rest) and again on the open file.
int open_regular(const std::string& name, Access access, std::intptr_t* handle) {
  const int flags = access == Access::ReadWrite ? O_RDWR : O_RDONLY;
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

void close_handle(std::intptr_t handle) { ::close(descriptor(handle)); }

IoStatus read_into(std::intptr_t handle, std::uint64_t offset, char* buffer, std::size_t n, std::size_t* got) {
  while (*got < n) {
    ssize_t r = ::pread(descriptor(handle), buffer + *got, n - *got, static_cast<off_t>(offset + *got));
    if (r < 0) {
      if (errno == EINTR) continue;
      return IoStatus::failed(errno);
    }
    if (r == 0) break;
    *got += static_cast<std::size_t>(r);
  }
  return {};
}

IoStatus write_all(std::intptr_t handle, std::uint64_t offset, const char* bytes, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    ssize_t w = ::pwrite(descriptor(handle), bytes + done, n - done, static_cast<off_t>(offset + done));
    if (w < 0) {
      if (errno == EINTR) continue;
      return IoStatus::failed(errno);
    }
    if (w == 0) return IoStatus::failed(ENOSPC);
    done += static_cast<std::size_t>(w);
  }
  return {};
}

IoStatus set_length(std::intptr_t handle, std::uint64_t length) {
  if (::ftruncate(descriptor(handle), static_cast<off_t>(length)) != 0) return IoStatus::failed(errno);
  return {};
}

std::uint64_t length_of(std::intptr_t handle) {
  struct stat st {};
  if (::fstat(descriptor(handle), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace tables::file_calls
