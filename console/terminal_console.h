#pragma once
// The ncurses terminal, used when standard input and output are terminals:
// an 80x25 screen, edit fields shown in place, printed lines scrolling up in
// the screen's scrolling region, and the alert box centred, bright white on
// red with the highlighted button bright white on blue.

#include "console/console.h"

typedef struct _win_st WINDOW;

namespace console {

class TerminalConsole : public Console {
 public:
  // Takes over the terminal of standard input and output.
  TerminalConsole();
  // Gives the terminal back as it was.
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void clear() override;
  void write_at(int row, int col, std::string_view text) override;
  KeyPress read_key() override;
  int alert(const std::vector<std::string>& lines, const std::vector<std::string>& buttons) override;
  // Ends the screen first when the error stream is the terminal too, so that
  // the text stays readable after the program ends.
  void write_error(std::string_view bytes) override;
  CommandStart run_command(const std::string& command_line) override;

 protected:
  void show_line(std::string_view text) override;
  void show_field(const EditField& field, const std::string& shown, int cursor) override;

 private:
  int rows() const;     // screen rows in use: at most 25
  int cols() const;     // screen columns in use: at most 80

  WINDOW* screen_ = nullptr;  // the 80x25 screen
  int cursor_row_ = 0;  // where the next print_line starts from
  int cursor_col_ = 0;
  bool colours_ = false;  // the terminal shows colours
};

}  // namespace console
