#pragma once
// The text console: the one screen the program talks to. Three kinds stand
// behind this interface: the terminal (ncurses on POSIX, the Win32 console on
// Windows), the scripted console (keys as bytes on standard input, screen as
// plain lines on standard output) and the test double with a virtual screen.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/shell_command.h"

namespace console {

enum class Key {
  Character,  // a printable character (KeyPress::ch)
  Enter,
  Tab,
  BackTab,  // Shift-Tab
  Up,
  Down,
  Left,
  Right,
  PageUp,
  PageDown,
  Escape,
  EndOfInput,  // scripted input ran out
  Other,       // a key the form does not know
};

struct KeyPress {
  Key key = Key::Other;
  char ch = 0;  // the character for Key::Character
};

// A single-line edit field of a form.
struct EditField {
  enum class Kind { Text, Numeric };
  int row = 0;                // screen row, from 0 at the top
  int col = 0;                // screen column, from 0 at the left
  int width = 1;              // characters shown and kept
  Kind kind = Kind::Text;     // Numeric fields show their value right-aligned
  std::string value;          // text value (Text), kept at exactly `width`
  long long number = 0;       // numeric value (Numeric)
};

// The size of a terminal in characters.
struct ScreenSize {
  int rows = 25;
  int columns = 80;
};

// Where print_line copies its bytes while a list is printed: the echo file.
class EchoFile {
 public:
  virtual ~EchoFile() = default;
  // Appends the bytes to the file.
  virtual void append(std::string_view bytes) = 0;
};

class Console {
 public:
  virtual ~Console() = default;

  // Clears the screen and puts the cursor at row 0, column 0.
  virtual void clear() = 0;
  // Writes `text` at a row and column (from 0 at the top-left).
  virtual void write_at(int row, int col, std::string_view text) = 0;
  // Reads the next key, waiting for one.
  virtual KeyPress read_key() = 0;
  // Shows a modal alert box with `lines` and `buttons`; returns the index of
  // the chosen button. Scripted input that runs out chooses "Quit".
  virtual int alert(const std::vector<std::string>& lines, const std::vector<std::string>& buttons) = 0;
  // Writes bytes to the standard error stream.
  virtual void write_error(std::string_view bytes) = 0;
  // Releases the screen to a command line, runs it through the command
  // interpreter, waits for it, and takes the screen back. Exit status ignored
  // but for whether the program could be started (see run_shell_command).
  virtual CommandStart run_command(const std::string& command_line) = 0;

  // The size of the terminal itself (not capped at the 80x25 the program
  // uses); consoles without a terminal answer 80x25.
  virtual ScreenSize screen_size() const { return {}; }
  // Gives the terminal back at once, exactly once: later calls and the
  // destructor do nothing more, and write_error then writes straight to the
  // standard error stream, where the text stays above the shell's prompt.
  virtual void release_screen() {}
  // One status line on the bottom row of the terminal; "" removes it and
  // restores what it covered. Consoles other than the terminal show nothing.
  virtual void show_status(std::string_view /*text*/) {}

  // Prints CR LF and `text` on the scrolling screen and, while an echo file is
  // set, appends the same bytes to it.
  void print_line(std::string_view text);
  // Makes `file` the echo file (nullptr: printing goes to the screen only);
  // an echo file set before is destroyed. Dropping the echo file ends a list,
  // so the screen then shows every line printed.
  void set_echo_file(std::unique_ptr<EchoFile> file);
  EchoFile* echo_file() const { return echo_.get(); }
  // Takes the echo file back, which ends the list as dropping it does.
  std::unique_ptr<EchoFile> take_echo_file();

  // Runs a form over `fields` with the key table of the start-up dialogue;
  // afterwards each field holds its accepted value.
  void run_form(std::vector<EditField>& fields);

 protected:
  // Shows CR LF and `text` on the screen (the echo copy is done by print_line).
  virtual void show_line(std::string_view text) = 0;
  // Shows a field's current value at its place, with the cursor at `cursor`
  // (0-based within the field; -1 when the field is not being edited).
  virtual void show_field(const EditField& field, const std::string& shown, int cursor) = 0;
  // Brings the screen up to date with the lines printed so far, for a
  // console that puts off showing them.
  virtual void show_printed_lines() {}

 private:
  std::unique_ptr<EchoFile> echo_;  // echo file, or none
};

// The console for this process: the terminal (ncurses on POSIX, the Win32
// console on Windows) when standard input and output are terminals, the
// scripted console otherwise.
Console& process_console();

}  // namespace console
