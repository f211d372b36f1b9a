#include "console/closing_window.h"

namespace console {

// A terminal stays open after the program: the summary stays in it.
void keep_window_until_a_key() {}

}  // namespace console
