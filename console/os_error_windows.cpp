#include "console/os_error.h"

#include <cerrno>
#include <cstdlib>
#include <windows.h>

namespace console {

// The C library keeps the system's code of a failed call in _doserrno beside
// its errno; a failure without a system call (a bad argument) leaves only
// errno.
int last_os_error() { return _doserrno != 0 ? static_cast<int>(_doserrno) : errno; }

void set_last_os_error(int code) {
  _doserrno = static_cast<unsigned long>(code);
  errno = 0;
}

int missing_file_os_error() { return ERROR_FILE_NOT_FOUND; }
int directory_os_error() { return ERROR_ACCESS_DENIED; }
int not_regular_os_error() { return ERROR_INVALID_PARAMETER; }
int disk_full_os_error() { return ERROR_DISK_FULL; }
int io_os_error() { return ERROR_GEN_FAILURE; }

}  // namespace console
