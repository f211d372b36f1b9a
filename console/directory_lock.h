#pragma once
// One run per working directory: an exclusive lock of the operating system on
// the directory itself, held for the whole run. The system releases it when
// the process ends in any way, so a run that crashed never leaves the
// directory blocked, and no file is left behind for it.

#include <cstdint>

namespace console {

class DirectoryLock {
 public:
  // Tries to take the lock on the current working directory without waiting.
  DirectoryLock();
  // Releases the lock, when held.
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // True when this process holds the lock; false when another run holds it
  // (or the directory cannot be opened at all).
  bool held() const { return held_; }

 private:
  std::intptr_t handle_ = -1;  // descriptor of the directory (Windows: its HANDLE), -1 when none
  bool held_ = false;          // the lock was taken
};

}  // namespace console
