#include "console/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace console {

// flock on a descriptor of the directory: the lock belongs to the open
// descriptor, so it goes with the process, and nothing is created for it.
DirectoryLock::DirectoryLock() {
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  handle_ = fd;
  held_ = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

DirectoryLock::~DirectoryLock() {
  if (handle_ < 0) return;
  const int fd = static_cast<int>(handle_);
  if (held_) ::flock(fd, LOCK_UN);
  ::close(fd);
}

}  // namespace console
