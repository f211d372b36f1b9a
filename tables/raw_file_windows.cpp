#include "tables/raw_file.h"

#include <algorithm>
#include <windows.h>

#include "console/os_error.h"
#include "tables/io_faults.h"

// Table files on Windows: every transfer names its offset in an OVERLAPPED
// structure (synchronous handles honour it), so files above 2 GiB and 4 GiB
// read and write as below. The files are shared for reading, writing and
// deleting as POSIX files are; error codes are those of GetLastError. Only
// disk files are read or written: a device name (NUL, CON, COM1) opens
// something else, and a symbolic link or junction under a table's name is
// removed before the create, so nothing is written through it.

namespace tables {

namespace {

HANDLE win_handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

std::intptr_t handle_value(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(handle);
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// One transfer moves at most this much; a DWORD cannot count more.
constexpr std::size_t kMaxTransfer = 1u << 30;

OVERLAPPED at_offset(std::uint64_t offset) {
  OVERLAPPED where{};
  where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
  where.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return where;
}

// A directory fails in CreateFile itself (it needs FILE_FLAG_BACKUP_SEMANTICS).
bool is_disk_file(HANDLE h) { return ::GetFileType(h) == FILE_TYPE_DISK; }

int open_with(std::intptr_t* handle, const std::string& name, DWORD access, DWORD disposition) {
  HANDLE h = ::CreateFileA(name.c_str(), access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return static_cast<int>(::GetLastError());
  if (!is_disk_file(h)) {
    ::CloseHandle(h);
    return ERROR_INVALID_PARAMETER;
  }
  *handle = handle_value(h);
  return 0;
}

// As the POSIX side: a name under which nothing stands, or a directory, is
// told before the open is counted as one.
int open_present(std::intptr_t* handle, const std::string& name, DWORD access, DWORD disposition) {
  const DWORD attributes = ::GetFileAttributesA(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return static_cast<int>(::GetLastError());
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return ERROR_ACCESS_DENIED;
  if (io_call_fails(IoCall::Open)) return console::last_os_error();
  return open_with(handle, name, access, disposition);
}

// A reparse point (symbolic link, junction) under a name of the working
// directory: DeleteFile removes the link, never its target. A directory link
// stays, and the create then fails on it.
void remove_link(const std::string& name) {
  if (name.find_first_of("/\\:") != std::string::npos) return;
  const DWORD attributes = ::GetFileAttributesA(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    ::DeleteFileA(name.c_str());
  }
}

}  // namespace

RawFile::~RawFile() { close(); }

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
  return open_present(&handle_, name, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
}

int RawFile::open_read_only(const std::string& name) {
  close();
  return open_present(&handle_, name, GENERIC_READ, OPEN_EXISTING);
}

int RawFile::create(const std::string& name) {
  close();
  if (io_call_fails(IoCall::Create)) return console::last_os_error();
  remove_link(name);
  return open_with(&handle_, name, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
}

void RawFile::close() {
  if (is_open()) {
    ::CloseHandle(win_handle(handle_));
    handle_ = kClosed;
  }
}

IoStatus RawFile::read_at(std::uint64_t offset, char* buffer, std::size_t n, std::size_t* got) const {
  *got = 0;
  if (!is_open()) return IoStatus::failed(ERROR_INVALID_HANDLE);
  if (n > 0 && io_call_fails(IoCall::Read)) return IoStatus::failed(console::last_os_error());
  while (*got < n) {
    OVERLAPPED where = at_offset(offset + *got);
    const DWORD want = static_cast<DWORD>(std::min(n - *got, kMaxTransfer));
    DWORD read = 0;
    if (!::ReadFile(win_handle(handle_), buffer + *got, want, &read, &where)) {
      const DWORD code = ::GetLastError();
      if (code == ERROR_HANDLE_EOF) break;
      return IoStatus::failed(static_cast<int>(code));
    }
    if (read == 0) break;
    *got += read;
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
  if (!is_open()) return IoStatus::failed(ERROR_INVALID_HANDLE);
  if (n > 0 && io_call_fails(IoCall::Write)) return IoStatus::failed(console::last_os_error());
  std::size_t done = 0;
  while (done < n) {
    OVERLAPPED where = at_offset(offset + done);
    const DWORD want = static_cast<DWORD>(std::min(n - done, kMaxTransfer));
    DWORD written = 0;
    if (!::WriteFile(win_handle(handle_), bytes + done, want, &written, &where)) {
      return IoStatus::failed(static_cast<int>(::GetLastError()));
    }
    if (written == 0) return IoStatus::failed(ERROR_DISK_FULL);
    done += written;
  }
  return {};
}

IoStatus RawFile::truncate(std::uint64_t length) {
  if (!is_open()) return IoStatus::failed(ERROR_INVALID_HANDLE);
  if (io_call_fails(IoCall::Write)) return IoStatus::failed(console::last_os_error());
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
  if (!::SetFileInformationByHandle(win_handle(handle_), FileEndOfFileInfo, &end, sizeof end)) {
    return IoStatus::failed(static_cast<int>(::GetLastError()));
  }
  return {};
}

std::uint64_t RawFile::size() const {
  LARGE_INTEGER length{};
  if (!is_open() || !::GetFileSizeEx(win_handle(handle_), &length)) return 0;
  return static_cast<std::uint64_t>(length.QuadPart);
}

}  // namespace tables
