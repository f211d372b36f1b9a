#pragma once
// The ncurses terminal, used when standard input and output are terminals:
// an 80x25 screen, edit fields shown in place, printed lines scrolling up in
// the screen's scrolling region, and the alert box centred, bright white on
// red with the highlighted button bright white on blue. A status line can
// stand on the terminal's bottom row, in a window of its own over the screen.
//
// Printed lines reach the terminal at most twenty times a second, and of the
// lines printed in between only those that stay on the screen are drawn: a
// list of a hundred thousand lines, drawn and sent line by line, would take
// ten times as long as the rest of the run. Every form, key read, alert,
// command run, the end of a list and the end of the screen show them all
// first, so that what a person sees whenever the program waits or stops is
// the screen as if every line had been drawn.

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "console/console.h"

typedef struct _win_st WINDOW;

namespace console {

class TerminalConsole : public Console {
 public:
  // Takes over the terminal of standard input and output.
  TerminalConsole();
  // Gives the terminal back as it was, unless release_screen() has.
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void clear() override;
  void write_at(int row, int col, std::string_view text) override;
  KeyPress read_key() override;
  int alert(const std::vector<std::string>& lines, const std::vector<std::string>& buttons) override;
  // Releases the screen first when the error stream is the terminal too, so
  // that the text stays readable after the program ends.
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
  void show_printed_lines() override;

 private:
  using Clock = std::chrono::steady_clock;

  int rows() const;     // screen rows in use: at most 25
  int cols() const;     // screen columns in use: at most 80
  // Draws the held lines, then sends the screen to the terminal.
  void refresh_screen();
  // Draws one printed line from the cursor: CR LF, then the text.
  void draw_line(std::string_view text);
  // Keeps a line printed on the last row for drawing later.
  void hold_line(std::string_view text);
  // Draws the held lines in the order they were printed.
  void draw_held_lines();

  void restore_status_row();

  WINDOW* screen_ = nullptr;  // the 80x25 screen
  WINDOW* status_ = nullptr;  // the status line, while one is shown
  bool released_ = false;     // release_screen() has given the terminal back
  int cursor_row_ = 0;  // where the next print_line starts from
  int cursor_col_ = 0;
  bool colours_ = false;  // the terminal shows colours
  bool screen_stale_ = false;  // printed lines not yet sent to the terminal
  std::vector<std::string> held_lines_;  // ring of the lines held, one per screen row
  std::size_t held_first_ = 0;  // the oldest held line in the ring
  std::size_t held_count_ = 0;
  Clock::time_point last_refresh_{};  // when the screen was last sent
};

}  // namespace console
