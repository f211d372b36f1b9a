#pragma once
// A lock on the working directory, so that two runs never write the same
// tables at once. The operating system releases it when the process ends,
// however it ends, and it leaves nothing behind in the directory.

#include <cstdint>

namespace console {

class DirectoryLock {
 public:
  // Tries to take an exclusive lock on the current working directory without
  // waiting; held() tells whether it was taken.
  DirectoryLock();
  // Releases the lock when it is held.
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  bool held() const { return held_; }

 private:
  std::intptr_t handle_ = -1;  // POSIX descriptor of "." or Windows HANDLE of the lock
  bool held_ = false;          // the lock was taken
};

}  // namespace console
