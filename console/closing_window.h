#pragma once
// A console window that was opened for this program alone (a double-click on
// patdbf.exe in Explorer) closes as soon as the program ends, and the summary
// of the run would go with it before anybody could read it.

namespace console {

// Waits for a key, after one line asking for it, when the window the program
// writes to closes as it ends; returns at once everywhere else (a terminal,
// a command prompt, a script).
void keep_window_until_a_key();

}  // namespace console
