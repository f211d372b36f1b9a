#include "console/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace console {

// flock on a descriptor of the directory: the lock belongs to the open
// descriptor, so it goes with the process, and nothing is created for it.
DirectoryLock::DirectoryLock() {
  handle_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (handle_ < 0) return;
  held_ = ::flock(handle_, LOCK_EX | LOCK_NB) == 0;
}

DirectoryLock::~DirectoryLock() {
  if (handle_ < 0) return;
  if (held_) ::flock(handle_, LOCK_UN);
  ::close(handle_);
}

}  // namespace console
