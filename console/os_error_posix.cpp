/*
 * Reads and writes the C library's errno, which each thread has for itself, and names the matching
 * errno constants.
 */
#include "console/os_error.h"

#include <cerrno>

namespace console {

int last_os_error() { return errno; }
void set_last_os_error(int code) { errno = code; }
int missing_file_os_error() { return ENOENT; }
int directory_os_error() { return EISDIR; }
int not_regular_os_error() { return EINVAL; }
int disk_full_os_error() { return ENOSPC; }
int io_os_error() { return EIO; }

}  // namespace console
