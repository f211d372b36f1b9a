#include "console/directory_lock.h"

#include <string>
#include <windows.h>

// The lock is a named mutex whose name is the directory's identity (volume
// serial number and file index), so every spelling of the path (drive
// letter, UNC path, short names) meets the same lock. The system removes
// the mutex with the last handle, when the process ends. A handle on the
// directory itself that denies writers would do too, but it would also deny
// the renames inside the directory, which open their target directory for
// writing.

namespace console {

namespace {

// The identity of the current directory as a lock name; "" when it cannot be
// told.
std::wstring lock_name() {
  HANDLE dir = ::CreateFileW(L".", FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (dir == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(dir, &info) != 0;
  ::CloseHandle(dir);
  if (!known) return {};
  // Global: a run in another session (a second desktop user) meets it too.
  return L"Global\\patdbf-directory-" + std::to_wstring(info.dwVolumeSerialNumber) + L"-" +
         std::to_wstring(info.nFileIndexHigh) + L"-" + std::to_wstring(info.nFileIndexLow);
}

}  // namespace

DirectoryLock::DirectoryLock() {
  const std::wstring name = lock_name();
  if (name.empty()) return;
  // A mutex that exists already, or one of another user that cannot even be
  // opened, belongs to another run.
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex == nullptr) return;
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    ::CloseHandle(mutex);
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(mutex);
  held_ = true;
}

DirectoryLock::~DirectoryLock() {
  if (held_) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace console
