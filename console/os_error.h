#pragma once
// The operating system's number for a failed file call of the C library, as
// the run-time error report shows it ("(DOS Error 5)"): errno on POSIX; on
// Windows the system's own error code behind errno, so that every report
// there names the codes of the system (3 for a path that does not exist, 5
// for access denied), as the table files do.

namespace console {

// The number of the last failure (0 after set_last_os_error(0) and no
// failure since).
int last_os_error();
// Sets the number, 0 to forget the last failure before a call.
void set_last_os_error(int code);

// The numbers for failures the program tells of itself, without a call of
// the system that failed:
// a name under which nothing stands: ENOENT; Windows: ERROR_FILE_NOT_FOUND.
int missing_file_os_error();
// a directory where a file was wanted: EISDIR; Windows: ERROR_ACCESS_DENIED,
// as opening a directory as a file gives there.
int directory_os_error();
// a FIFO, device or socket where a regular file was wanted: EINVAL; Windows:
// ERROR_INVALID_PARAMETER.
int not_regular_os_error();
// a disk that is full: ENOSPC; Windows: ERROR_DISK_FULL.
int disk_full_os_error();
// a read or write that failed without a number: EIO; Windows:
// ERROR_GEN_FAILURE.
int io_os_error();

}  // namespace console
