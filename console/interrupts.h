#pragma once
// Interrupts from outside the run: Ctrl-C, SIGTERM and SIGHUP. Once caught
// they no longer end the process at once; the run notes the first one and
// stops at its next safe point, where every table it has open can be closed
// whole.

namespace console {

// From now on Ctrl-C, SIGTERM and SIGHUP are noted instead of ending the
// process. A key wait of the console returns when one arrives, and a command
// being waited for runs to its end. Call it once, before the console takes
// the terminal.
void catch_interrupts();

// The signal number of the first interrupt noted (2, 15 or 1); 0 when none.
int pending_interrupt();

}  // namespace console
