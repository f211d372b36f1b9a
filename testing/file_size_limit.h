#pragma once
// Test support: a disk that fills up, made by a limit on the size of the
// files this process writes, for as long as the object lives.

#include <cstdint>

namespace testing_support {

class FileSizeLimit {
 public:
  // Limits every file this process writes to `bytes`: a write past it
  // comes short. Where the platform has no such limit, nothing changes.
  explicit FileSizeLimit(std::uint64_t bytes);
  // Lifts the limit again.
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // The limit holds (false where the platform has none: Windows).
  bool in_force() const { return in_force_; }

 private:
  std::uint64_t old_limit_ = 0;  // the limit before
  bool in_force_ = false;
};

}  // namespace testing_support
