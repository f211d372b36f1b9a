#pragma once
// The two-stage list mechanism: lines are printed through the console's echo
// file into a list file, then the list copy writes the final file.

#include <string>
#include <string_view>

namespace console {
class Console;
}

namespace lists {

// Creates `file_name` afresh and makes it the console's echo file; a file that
// cannot be created raises "Create error" (TERM/2013); after "Default" lines
// go to the screen only.
void open_echo_file(console::Console& console, const std::string& file_name);
// Appends one SUB, closes the echo file; later printing goes to the screen only.
void close_echo_file(console::Console& console);

// The list copy: the first k bytes lose every CR LF, then every LF, then their
// trailing blanks; the rest goes in 512-byte pieces, every LF widened to
// CR LF when `widen`; the first short piece loses its trailing blanks.
void copy_list(const std::string& list_file, const std::string& final_file, std::size_t first_piece,
               bool widen);

}  // namespace lists
