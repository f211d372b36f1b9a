// The console of this process on every platform; which one it is, is chosen
// in process_console_posix.cpp and process_console_windows.cpp.

#include <memory>

#include "console/console.h"
#include "console/process_console_platform.h"

namespace console {

// Made on first use and destroyed at exit, which gives the terminal (or the
// Windows console) back.
Console& process_console() {
  static const std::unique_ptr<Console> the_console = make_process_console();
  return *the_console;
}

}  // namespace console
