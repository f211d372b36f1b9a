#pragma once
// MAIN: the start-up dialogue, the settings snapshot and the phases of a run.

namespace console {
class Console;
}

namespace driver {

// Runs the whole program on the process console in the current directory;
// returns the exit status.
int run_program();
// Runs the program on a given console (tests pass the test double).
int run(console::Console& console);

}  // namespace driver
