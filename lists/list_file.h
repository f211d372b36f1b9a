#pragma once
// The two-stage list mechanism: lines are printed through the console's echo
// file into a list file, then the list copy writes the final file.

#include <cstddef>
#include <string>
#include <string_view>

namespace console {
class Console;
}

namespace lists {

// Creates `file_name` afresh (".txt" added when it has no extension) and
// makes it the console's echo file; an echo file still open is closed first.
// A file that cannot be created raises "Create error" (TERM/2013, Quit, Retry,
// Default); after "Default" lines go to the screen only.
void open_echo_file(console::Console& console, const std::string& file_name);
// Appends one SUB, closes the echo file; later printing goes to the screen
// only. Does nothing when no echo file is open. A write to it that failed
// raises "Write error" (BASE/2016, Quit, Retry, Default); "Retry" writes the
// whole file again.
void close_echo_file(console::Console& console);

// The list copy: the first k bytes (k >= 2) lose only the CR LF that the echo
// file puts before the first line; the rest follows in 512-byte pieces, a full
// piece written whole, the first short one (empty when the rest is a multiple
// of 512 bytes) without its trailing blanks. With `widen` every LF after that
// CR LF becomes CR LF. A list file that cannot be read, a final file that
// cannot be created or a write that fails raises the error report ("Read
// error" BASE/2011, "Create error" BASE/2012, "Write error" BASE/2016; Quit,
// Retry, Default); "Retry" copies again from the start, and after "Default"
// the final file is noted as not replaced.
void copy_list(const std::string& list_file, const std::string& final_file, std::size_t first_piece,
               bool widen);

}  // namespace lists
