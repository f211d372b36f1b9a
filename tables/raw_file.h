#pragma once
// One open file of the table engine, read and written at explicit offsets.
// Every result carries the operating-system error code, so the engine can put
// it into the run-time error report.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tables {

// The outcome of one file transfer.
struct IoStatus {
  // Unopened: the file could not be opened or created; Failed: a later call
  // failed; Short: the file ends before the bytes asked for; Garbled: the
  // bytes make no sense.
  enum class Kind { Ok, Unopened, Failed, Short, Garbled };
  Kind kind = Kind::Ok;
  int os_code = 0;       // errno (Windows: GetLastError) of a failed call, 0 otherwise

  bool ok() const { return kind == Kind::Ok; }
  static IoStatus unopened(int code) { return {Kind::Unopened, code}; }
  static IoStatus failed(int code) { return {Kind::Failed, code}; }
  static IoStatus short_transfer() { return {Kind::Short, 0}; }
  static IoStatus garbled() { return {Kind::Garbled, 0}; }
};

class RawFile {
 public:
  RawFile() = default;
  ~RawFile();
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;
  RawFile(RawFile&& other) noexcept;
  RawFile& operator=(RawFile&& other) noexcept;

  // Opens an existing regular file for reading and writing; 0 or the
  // operating-system error code (a directory or any other kind of file is
  // refused, and no open waits on a FIFO).
  int open_existing(const std::string& name);
  // As open_existing, for reading only.
  int open_read_only(const std::string& name);
  // Creates the file empty (an existing one is truncated); 0 or the
  // operating-system error code. A link (on Windows a reparse point), FIFO,
  // device or socket under a name of the working directory is removed first,
  // so nothing is written through it.
  int create(const std::string& name);
  void close();
  bool is_open() const { return handle_ != kClosed; }

  // Reads up to n bytes at `offset`; `*got` receives the count (0 at the end).
  IoStatus read_at(std::uint64_t offset, char* buffer, std::size_t n, std::size_t* got) const;
  // Reads exactly n bytes at `offset`; Short when the file ends first.
  IoStatus read_exact(std::uint64_t offset, char* buffer, std::size_t n) const;
  // Writes all n bytes at `offset`; Failed with the operating-system error
  // code (that of a full disk for a short write) otherwise.
  IoStatus write_at(std::uint64_t offset, const char* bytes, std::size_t n);
  // Cuts or extends the file to `length` bytes.
  IoStatus truncate(std::uint64_t length);
  // Current length of the file in bytes (0 when it cannot be told).
  std::uint64_t size() const;

 private:
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;  // the POSIX descriptor or the Windows HANDLE
};

}  // namespace tables
