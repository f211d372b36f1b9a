// The calls of RawFile on Windows. Every transfer names its offset in an
// OVERLAPPED structure (synchronous handles honour it), so files above 2 GiB
// and 4 GiB read and write as below. The files are shared for reading, writing and
// deleting as POSIX files are; error codes are those of GetLastError. Only
// disk files are read or written: a device name (NUL, CON, COM1) opens
// something else, and a symbolic link or junction under a table's name is
// removed before the create, so nothing is written through it.

#include <algorithm>
#include <windows.h>

#include "console/os_error.h"
#include "tables/io_faults.h"
#include "tables/raw_file_platform.h"

namespace tables::file_calls {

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

int not_open_error() { return ERROR_INVALID_HANDLE; }

int open_regular(const std::string& name, Access access, std::intptr_t* handle) {
  const DWORD rights = access == Access::ReadWrite ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  return open_present(handle, name, rights, OPEN_EXISTING);
}

int create_regular(const std::string& name, std::intptr_t* handle) {
  remove_link(name);
  return open_with(handle, name, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
}

void close_handle(std::intptr_t handle) { ::CloseHandle(win_handle(handle)); }

IoStatus read_into(std::intptr_t handle, std::uint64_t offset, char* buffer, std::size_t n, std::size_t* got) {
  while (*got < n) {
    OVERLAPPED where = at_offset(offset + *got);
    const DWORD want = static_cast<DWORD>(std::min(n - *got, kMaxTransfer));
    DWORD read = 0;
    if (!::ReadFile(win_handle(handle), buffer + *got, want, &read, &where)) {
      const DWORD code = ::GetLastError();
      if (code == ERROR_HANDLE_EOF) break;
      return IoStatus::failed(static_cast<int>(code));
    }
    if (read == 0) break;
    *got += read;
  }
  return {};
}

IoStatus write_all(std::intptr_t handle, std::uint64_t offset, const char* bytes, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    OVERLAPPED where = at_offset(offset + done);
    const DWORD want = static_cast<DWORD>(std::min(n - done, kMaxTransfer));
    DWORD written = 0;
    if (!::WriteFile(win_handle(handle), bytes + done, want, &written, &where)) {
      return IoStatus::failed(static_cast<int>(::GetLastError()));
    }
    if (written == 0) return IoStatus::failed(ERROR_DISK_FULL);
    done += written;
  }
  return {};
}

IoStatus set_length(std::intptr_t handle, std::uint64_t length) {
  FILE_END_OF_FILE_INFO end{};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
  if (!::SetFileInformationByHandle(win_handle(handle), FileEndOfFileInfo, &end, sizeof end)) {
    return IoStatus::failed(static_cast<int>(::GetLastError()));
  }
  return {};
}

std::uint64_t length_of(std::intptr_t handle) {
  LARGE_INTEGER length{};
  if (!::GetFileSizeEx(win_handle(handle), &length)) return 0;
  return static_cast<std::uint64_t>(length.QuadPart);
}

}  // namespace tables::file_calls
