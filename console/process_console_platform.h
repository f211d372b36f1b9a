#pragma once
// The choice of this process's console, made by each platform.

#include <memory>

#include "console/console.h"

namespace console {

// The terminal's console when standard input and output are terminals, the
// scripted console otherwise. Called once, by process_console().
std::unique_ptr<Console> make_process_console();

}  // namespace console
