/*
 * Does nothing, because POSIX streams already write LF unchanged.
 */
#include "console/standard_streams.h"

namespace console {

void write_standard_streams_as_bytes() {}

}  // namespace console
