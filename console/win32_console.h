#pragma once
// The Win32 console, used on Windows when standard input and output are the
// console: a screen buffer of its own, 80x25, shown while the program runs
// and swapped back for commands and at the end (the window shows what it
// showed before); edit fields shown in place, printed lines scrolling up,
// and the alert box centred, bright white on red with the highlighted button
// bright white on blue.

#include <string>
#include <vector>

#include "console/console.h"

namespace console {

class Win32Console : public Console {
 public:
  // Takes over the console of standard input and output.
  Win32Console();
  // Gives the console back as it was.
  ~Win32Console() override;
  Win32Console(const Win32Console&) = delete;
  Win32Console& operator=(const Win32Console&) = delete;

  void clear() override;
  void write_at(int row, int col, std::string_view text) override;
  KeyPress read_key() override;
  int alert(const std::vector<std::string>& lines, const std::vector<std::string>& buttons) override;
  // Gives the console back first when the error stream is the console too,
  // so that the text stays readable after the program ends.
  void write_error(std::string_view bytes) override;
  CommandStart run_command(const std::string& command_line) override;
  ScreenSize screen_size() const override;
  // After it the screen calls do nothing: keys read as the end of input and
  // alerts choose "Quit".
  void release_screen() override;
  void show_status(std::string_view text) override;

 protected:
  void show_line(std::string_view text) override;
  void show_field(const EditField& field, const std::string& shown, int cursor) override;

 private:
  struct Cell {
    char ch = ' ';
    unsigned short colour = 0;
  };
  // Writes bytes from a place on one row in `colour`, cut at the right edge.
  void put(int row, int col, std::string_view text, unsigned short colour);
  void put_char(char c);            // at the cursor, wrapping and scrolling as a printed line does
  void scroll_up();                 // the whole screen one row up, a blank row at the bottom
  std::vector<Cell> save(int row, int col, int width, int height) const;
  void restore(const std::vector<Cell>& cells, int row, int col, int width, int height);
  void take_screen();               // our buffer shown, our input mode set
  void give_screen();               // the user's buffer and input mode back
  KeyPress next_key();              // the next key event, other events skipped

  void* input_ = nullptr;           // standard input handle
  void* user_buffer_ = nullptr;     // the screen buffer shown before
  void* screen_ = nullptr;          // our 80x25 screen buffer
  unsigned long user_input_mode_ = 0;
  int cursor_row_ = 0;              // where the next print_line starts from
  int cursor_col_ = 0;
  bool released_ = false;           // the console has been given back for good
  std::vector<Cell> status_covered_;  // the bottom row under the status line
};

}  // namespace console
