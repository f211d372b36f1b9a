#include "console/os_error.h"

#include <cerrno>

namespace console {

int last_os_error() { return errno; }
void set_last_os_error(int code) { errno = code; }
int directory_os_error() { return EISDIR; }

}  // namespace console
