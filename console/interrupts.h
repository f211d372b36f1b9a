#pragma once
// Interrupts from outside the run: Ctrl-C, SIGTERM and SIGHUP (on Windows:
// Ctrl-C and Ctrl-Break, the console window closed, logoff and shutdown).
// Once caught they no longer end the process at once; the run notes the first
// one and stops at its next safe point, where every table it has open can be
// closed whole.

namespace console {

// From now on Ctrl-C, SIGTERM and SIGHUP (and their Windows counterparts) are
// noted instead of ending the process. A key wait of the console returns when
// one arrives, and a command being waited for runs to its end. Call it once,
// before the console takes the terminal.
void catch_interrupts();

// The signal number of the first interrupt noted: 2 (Ctrl-C, Ctrl-Break), 15
// (SIGTERM; Windows: logoff, shutdown) or 1 (SIGHUP; Windows: the console
// window closed); 0 when none.
int pending_interrupt();

// Notes `signal_number` (2, 15 or 1) as if it had come from outside: the
// tests' hook for a run interrupted at a chosen place. REQUIRES:
// catch_interrupts() was called.
void raise_interrupt(int signal_number);

}  // namespace console
