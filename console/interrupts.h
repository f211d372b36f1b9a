#pragma once
// Interrupts from outside (Ctrl-C, a request to end, the terminal going
// away): once caught, they no longer end the process at once but are noted,
// so that the run can stop where its files are whole.

namespace console {

// From now on Ctrl-C, SIGTERM and SIGHUP (on Windows: Ctrl-C and Ctrl-Break,
// the console window closed, logoff and shutdown) are noted instead of
// ending the process.
void catch_interrupts();

// The signal number of the first interrupt noted: 2 (Ctrl-C, Ctrl-Break),
// 15 (a request to end, logoff, shutdown) or 1 (the terminal or console
// window went away); 0 when none.
int pending_interrupt();

}  // namespace console
