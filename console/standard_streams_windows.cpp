/*
 * Puts stdout and stderr into binary mode, which turns off newline translation.
 */
#include "console/standard_streams.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace console {

void write_standard_streams_as_bytes() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace console
