#define NCURSES_NOMACROS
#include "console/terminal_console.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <curses.h>
#include <unistd.h>

#include "console/alert_keys.h"
#include "console/interrupts.h"
#include "console/shell_command.h"

namespace console {

namespace {

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;
constexpr short kAlertPair = 1;      // bright white on red
constexpr short kHighlightPair = 2;  // bright white on blue
// Long enough for the bytes of an arrow key to arrive together, short enough
// that a lone Esc answers at once.
constexpr int kEscapeDelayMs = 50;
// Twenty screens a second still look like lines scrolling by.
constexpr auto kPrintedLinesInterval = std::chrono::milliseconds(50);

KeyPress key_of(int c) {
  switch (c) {
    case ERR:
      return KeyPress{Key::EndOfInput, 0};
    case '\r':
    case '\n':
    case KEY_ENTER:
      return KeyPress{Key::Enter, 0};
    case '\t':
      return KeyPress{Key::Tab, 0};
    case KEY_BTAB:
      return KeyPress{Key::BackTab, 0};
    case KEY_UP:
      return KeyPress{Key::Up, 0};
    case KEY_DOWN:
      return KeyPress{Key::Down, 0};
    case KEY_LEFT:
      return KeyPress{Key::Left, 0};
    case KEY_RIGHT:
      return KeyPress{Key::Right, 0};
    case KEY_PPAGE:
      return KeyPress{Key::PageUp, 0};
    case KEY_NPAGE:
      return KeyPress{Key::PageDown, 0};
    case 27:
      return KeyPress{Key::Escape, 0};
    default:
      if (c >= 32 && c <= 126) return KeyPress{Key::Character, static_cast<char>(c)};
      return KeyPress{Key::Other, 0};
  }
}

// A key wait is cut into spells of this length: an interrupt that arrives
// just before a spell's read begins does not cut the read short, and is seen
// when the spell is over.
constexpr int kKeyWaitSpellMs = 100;

// Waits for a key; an interrupt ends the wait as if the input had run out.
// A read that fails before its spell is over is the end of the input.
KeyPress wait_for_key(WINDOW* window) {
  wtimeout(window, kKeyWaitSpellMs);
  for (;;) {
    if (pending_interrupt() != 0) return KeyPress{Key::EndOfInput, 0};
    const auto began = std::chrono::steady_clock::now();
    const int c = wgetch(window);
    if (c != ERR) return key_of(c);
    if (pending_interrupt() == 0 &&
        std::chrono::steady_clock::now() - began < std::chrono::milliseconds(kKeyWaitSpellMs / 2)) {
      return KeyPress{Key::EndOfInput, 0};
    }
  }
}

// Writes the bytes of `text` from the window's cursor, at most `room` of them.
void put_text(WINDOW* window, std::string_view text, int room) {
  const int n = std::min(static_cast<int>(text.size()), std::max(room, 0));
  for (int i = 0; i < n; ++i) waddch(window, static_cast<unsigned char>(text[static_cast<std::size_t>(i)]));
}

}  // namespace

TerminalConsole::TerminalConsole() {
  // Only the character type follows the user's locale: number formatting
  // elsewhere in the program must not change with it.
  std::setlocale(LC_CTYPE, "");
  initscr();
  cbreak();
  noecho();
  nonl();
  set_escdelay(kEscapeDelayMs);
  if (has_colors()) {
    start_color();
    init_pair(kAlertPair, COLOR_WHITE, COLOR_RED);
    init_pair(kHighlightPair, COLOR_WHITE, COLOR_BLUE);
    colours_ = true;
  }
  // The program's screen is at most 80x25 at the top-left of the terminal,
  // so lines wrap and scroll as on that screen.
  screen_ = newwin(std::min(LINES, kScreenRows), std::min(COLS, kScreenCols), 0, 0);
  if (screen_ == nullptr) screen_ = stdscr;
  keypad(screen_, TRUE);
  wsetscrreg(screen_, 0, rows() - 1);
  werase(screen_);
  refresh_screen();
}

TerminalConsole::~TerminalConsole() { release_screen(); }

// Ending the screen twice would move the cursor back over what was written
// to the terminal in between, so the screen is ended here and only here.
void TerminalConsole::release_screen() {
  if (released_) return;
  show_printed_lines();
  released_ = true;
  if (status_ != nullptr) delwin(status_);
  status_ = nullptr;
  if (screen_ != stdscr) delwin(screen_);
  screen_ = nullptr;
  endwin();
}

ScreenSize TerminalConsole::screen_size() const { return ScreenSize{LINES, COLS}; }

int TerminalConsole::rows() const { return getmaxy(screen_); }
int TerminalConsole::cols() const { return getmaxx(screen_); }

void TerminalConsole::refresh_screen() {
  draw_held_lines();
  wrefresh(screen_);
  screen_stale_ = false;
  last_refresh_ = Clock::now();
}

void TerminalConsole::show_printed_lines() {
  if (!released_ && screen_stale_) refresh_screen();
}

void TerminalConsole::draw_line(std::string_view text) {
  // CR LF: back to the first column, then one row down, the screen scrolling
  // up when the cursor is on its last row; long text wraps the same way.
  // Only printed lines scroll: a text written at the last place of the
  // screen stays where it is.
  scrollok(screen_, TRUE);
  if (cursor_row_ >= rows() - 1) {
    wscrl(screen_, 1);
  } else {
    ++cursor_row_;
  }
  wmove(screen_, cursor_row_, 0);
  for (char c : text) waddch(screen_, static_cast<unsigned char>(c));
  getyx(screen_, cursor_row_, cursor_col_);
  scrollok(screen_, FALSE);
}

// From the last row no character moves the cursor up again, and every line
// scrolls the screen at least one row. So of the lines printed there, the
// screen's height of them decides what it shows; earlier ones need no drawing.
void TerminalConsole::hold_line(std::string_view text) {
  const auto most = static_cast<std::size_t>(std::max(rows(), 1));
  if (held_lines_.size() < most) held_lines_.resize(most);
  const std::size_t slot = (held_first_ + held_count_) % most;
  held_lines_[slot].assign(text);
  if (held_count_ < most) {
    ++held_count_;
  } else {
    held_first_ = (held_first_ + 1) % most;
  }
}

void TerminalConsole::draw_held_lines() {
  const std::size_t most = held_lines_.size();
  for (std::size_t i = 0; i < held_count_; ++i) draw_line(held_lines_[(held_first_ + i) % most]);
  held_first_ = 0;
  held_count_ = 0;
}

void TerminalConsole::clear() {
  if (released_) return;
  held_count_ = 0;
  werase(screen_);
  wmove(screen_, 0, 0);
  refresh_screen();
  cursor_row_ = 0;
  cursor_col_ = 0;
}

void TerminalConsole::write_at(int row, int col, std::string_view text) {
  if (released_) return;
  if (row < 0 || row >= rows() || col < 0 || col >= cols()) return;
  draw_held_lines();
  wmove(screen_, row, col);
  put_text(screen_, text, cols() - col);
  cursor_row_ = row;
  cursor_col_ = std::min(col + static_cast<int>(text.size()), cols() - 1);
  refresh_screen();
}

void TerminalConsole::show_field(const EditField& field, const std::string& shown, int cursor) {
  if (released_) return;
  if (field.row < 0 || field.row >= rows() || field.col < 0 || field.col >= cols()) return;
  draw_held_lines();
  wmove(screen_, field.row, field.col);
  put_text(screen_, shown, cols() - field.col);
  cursor_row_ = field.row;
  cursor_col_ = std::min(field.col + (cursor >= 0 ? cursor : field.width), cols() - 1);
  wmove(screen_, cursor_row_, cursor_col_);
  refresh_screen();
}

void TerminalConsole::show_line(std::string_view text) {
  if (released_) return;
  if (held_count_ > 0 || cursor_row_ >= rows() - 1) {
    hold_line(text);
  } else {
    draw_line(text);
  }
  screen_stale_ = true;
  if (Clock::now() - last_refresh_ >= kPrintedLinesInterval) refresh_screen();
}

KeyPress TerminalConsole::read_key() {
  if (released_) return KeyPress{Key::EndOfInput, 0};
  draw_held_lines();
  wmove(screen_, cursor_row_, cursor_col_);
  refresh_screen();
  return wait_for_key(screen_);
}

int TerminalConsole::alert(const std::vector<std::string>& lines, const std::vector<std::string>& buttons) {
  if (released_) return quit_button(buttons);
  show_printed_lines();
  std::string button_row;
  for (const std::string& button : buttons) button_row += (button_row.empty() ? " " : "   ") + button + " ";
  int inner = static_cast<int>(button_row.size());
  for (const std::string& line : lines) inner = std::max(inner, static_cast<int>(line.size()));
  const int width = std::min(inner + 4, cols());
  const int height = std::min(static_cast<int>(lines.size()) + 4, rows());
  WINDOW* box_window = newwin(height, width, (rows() - height) / 2, (cols() - width) / 2);
  if (box_window == nullptr) return quit_button(buttons);
  keypad(box_window, TRUE);
  const chtype box_colour = colours_ ? (COLOR_PAIR(kAlertPair) | A_BOLD) : A_REVERSE;
  const chtype lit_colour = colours_ ? (COLOR_PAIR(kHighlightPair) | A_BOLD) : A_BOLD;
  curs_set(0);

  auto show = [&](int highlighted) {
    wbkgd(box_window, box_colour);
    werase(box_window);
    box(box_window, 0, 0);
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) + 1 < height - 2; ++i) {
      wmove(box_window, static_cast<int>(i) + 1, 2);
      put_text(box_window, lines[i], width - 4);
    }
    int x = std::max((width - static_cast<int>(button_row.size())) / 2, 1);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      x += i == 0 ? 0 : 2;
      const std::string label = " " + buttons[i] + " ";
      wmove(box_window, height - 2, x);
      if (static_cast<int>(i) == highlighted) wattron(box_window, lit_colour);
      put_text(box_window, label, width - 1 - x);
      if (static_cast<int>(i) == highlighted) wattroff(box_window, lit_colour);
      x += static_cast<int>(label.size());
    }
    wrefresh(box_window);
  };
  const int chosen = choose_button(buttons, [&] { return wait_for_key(box_window); }, show);

  delwin(box_window);
  curs_set(1);
  touchwin(screen_);
  refresh_screen();
  return chosen;
}

void TerminalConsole::write_error(std::string_view bytes) {
  if (isatty(STDERR_FILENO)) release_screen();
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

CommandStart TerminalConsole::run_command(const std::string& command_line) {
  if (released_) return run_shell_command(command_line);
  show_printed_lines();
  def_prog_mode();
  endwin();
  const CommandStart start = run_shell_command(command_line);
  reset_prog_mode();
  touchwin(screen_);
  refresh_screen();
  return start;
}

// The status line covers the terminal's bottom row, which is the screen's
// last row unless the terminal has more rows than the screen; it is drawn in
// reverse, and the cursor goes back to where the screen had it.
void TerminalConsole::show_status(std::string_view text) {
  if (released_) return;
  if (text.empty()) {
    restore_status_row();
    return;
  }
  // Held lines drawn later would land on top of the status line.
  draw_held_lines();
  screen_stale_ = false;
  if (status_ == nullptr) status_ = newwin(1, std::min(COLS, kScreenCols), LINES - 1, 0);
  if (status_ == nullptr) return;
  wbkgd(status_, A_REVERSE);
  werase(status_);
  wmove(status_, 0, 0);
  put_text(status_, text, getmaxx(status_));
  wnoutrefresh(status_);
  wmove(screen_, cursor_row_, cursor_col_);
  wnoutrefresh(screen_);
  doupdate();
}

void TerminalConsole::restore_status_row() {
  if (status_ == nullptr) return;
  const int row = getbegy(status_);
  wbkgd(status_, A_NORMAL);
  werase(status_);
  wnoutrefresh(status_);
  delwin(status_);
  status_ = nullptr;
  if (row < rows()) touchline(screen_, row, 1);
  wmove(screen_, cursor_row_, cursor_col_);
  wnoutrefresh(screen_);
  doupdate();
}

}  // namespace console
