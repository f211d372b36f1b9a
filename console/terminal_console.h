#pragma once
// The ncurses terminal, used when standard input and output are terminals:
// an 80x25 screen, edit fields shown in place, printed lines scrolling up in
// the screen's scrolling region, and the alert box centred, bright white on
// red with the highlighted button bright white on blue. A status line can
// stand on the terminal's bottom row, in a window of its own over the screen.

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

 private:
  int rows() const;     // screen rows in use: at most 25
  int cols() const;     // screen columns in use: at most 80

  void restore_status_row();

  WINDOW* screen_ = nullptr;  // the 80x25 screen
  WINDOW* status_ = nullptr;  // the status line, while one is shown
  bool released_ = false;     // release_screen() has given the terminal back
  int cursor_row_ = 0;  // where the next print_line starts from
  int cursor_col_ = 0;
  bool colours_ = false;  // the terminal shows colours
};

}  // namespace console
