#pragma once
// MAIN: the start-up dialogue, the settings snapshot and the phases of a run.

#include "driver/run_options.h"

namespace console {
class Console;
}

namespace driver {

// Runs the whole program on the process console in the current directory;
// returns the exit status. Interrupts (Ctrl-C, SIGTERM, SIGHUP) stop the run
// at its next safe point with 128 + the signal number.
int run_program(const RunOptions& options = {});
// Runs the program on a given console (tests pass the test double).
int run(console::Console& console, const RunOptions& options = {});

}  // namespace driver
