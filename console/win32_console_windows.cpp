/*
 * Draws on an 80x25 text screen and reads keys with direct Win32 calls. Text goes through put,
 * which leaves the cursor alone; its callers track the place in cursor_row_ and cursor_col_, and
 * the real cursor follows when a field is shown or a key is read. take_screen and give_screen swap
 * the shown buffer and the input mode together, around a command and at the end. Once released_ is
 * set there is no way back: drawing does nothing and read_key reports the end of input.
 */
#include "console/win32_console.h"

#include <algorithm>
#include <cstdio>
#include <windows.h>

#include "console/alert_keys.h"
#include "console/interrupts.h"
#include "console/shell_command.h"

namespace console {

namespace {

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr WORD kPlain = FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;  // light grey on black
constexpr WORD kBrightWhite = kPlain | FOREGROUND_INTENSITY;
constexpr WORD kAlertColour = kBrightWhite | BACKGROUND_RED;
constexpr WORD kHighlightColour = kBrightWhite | BACKGROUND_BLUE;
// The console input mode while the program reads keys: key by key, no echo;
// Ctrl-C still raises the console's interrupt.
constexpr DWORD kKeyInputMode = ENABLE_PROCESSED_INPUT | ENABLE_EXTENDED_FLAGS;
// A key wait is cut into spells of this length, so that an interrupt noted
// on the handler's thread ends it soon.
constexpr DWORD kKeyWaitSpellMs = 100;

HANDLE handle(void* h) { return static_cast<HANDLE>(h); }

// COORD takes the column first, so the swap is made here. Sizes go through it as well: at(kRows,
// kCols) is 80 wide and 25 high.
COORD at(int row, int col) { return COORD{static_cast<SHORT>(col), static_cast<SHORT>(row)}; }

// Pressing one of these alone is a key event too; next_key skips it, or the Shift before a capital
// letter would be read as Key::Other.
bool is_modifier(WORD key) {
  return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_CAPITAL || key == VK_LWIN ||
         key == VK_RWIN || key == VK_NUMLOCK || key == VK_SCROLL;
}

KeyPress key_of(const KEY_EVENT_RECORD& event) {
  const bool shift = (event.dwControlKeyState & SHIFT_PRESSED) != 0;
  switch (event.wVirtualKeyCode) {
    case VK_RETURN:
      return KeyPress{Key::Enter, 0};
    case VK_TAB:
      return KeyPress{shift ? Key::BackTab : Key::Tab, 0};
    case VK_UP:
      return KeyPress{Key::Up, 0};
    case VK_DOWN:
      return KeyPress{Key::Down, 0};
    case VK_LEFT:
      return KeyPress{Key::Left, 0};
    case VK_RIGHT:
      return KeyPress{Key::Right, 0};
    case VK_PRIOR:
      return KeyPress{Key::PageUp, 0};
    case VK_NEXT:
      return KeyPress{Key::PageDown, 0};
    case VK_ESCAPE:
      return KeyPress{Key::Escape, 0};
    default: {
      const auto c = static_cast<unsigned char>(event.uChar.AsciiChar);
      if (c >= 32 && c <= 126) return KeyPress{Key::Character, static_cast<char>(c)};
      return KeyPress{Key::Other, 0};
    }
  }
}

}  // namespace

Win32Console::Win32Console() {
  input_ = ::GetStdHandle(STD_INPUT_HANDLE);
  user_buffer_ = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (::GetConsoleMode(handle(input_), &mode)) user_input_mode_ = mode;
  HANDLE screen = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  // Without a buffer of its own the console draws in the user's; release_screen compares the two
  // handles to know whether there is one to close.
  screen_ = screen == INVALID_HANDLE_VALUE ? user_buffer_ : screen;
  // The window may not be larger than its buffer: shrink it to 80x25 first.
  SMALL_RECT window{0, 0, kCols - 1, kRows - 1};
  if (!::SetConsoleScreenBufferSize(handle(screen_), at(kRows, kCols))) {
    ::SetConsoleWindowInfo(handle(screen_), TRUE, &window);
    ::SetConsoleScreenBufferSize(handle(screen_), at(kRows, kCols));
  }
  ::SetConsoleWindowInfo(handle(screen_), TRUE, &window);
  take_screen();
  clear();
}

Win32Console::~Win32Console() { release_screen(); }

void Win32Console::take_screen() {
  ::SetConsoleActiveScreenBuffer(handle(screen_));
  ::SetConsoleMode(handle(input_), kKeyInputMode);
}

// Both go back together: a command or the user's shell needs the line input and echo that
// kKeyInputMode leaves out.
void Win32Console::give_screen() {
  ::SetConsoleActiveScreenBuffer(handle(user_buffer_));
  ::SetConsoleMode(handle(input_), user_input_mode_);
}

void Win32Console::release_screen() {
  if (released_) return;
  released_ = true;
  give_screen();
  // The standard output handle is left open; it is what screen_ holds when no buffer could be
  // made.
  if (screen_ != user_buffer_) ::CloseHandle(handle(screen_));
  screen_ = user_buffer_;
}

// Measures the user's window, not the 80x25 screen. The window's edges are inclusive, hence the
// added 1: Top 100 and Bottom 129 are 30 rows.
ScreenSize Win32Console::screen_size() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!::GetConsoleScreenBufferInfo(handle(user_buffer_), &info)) return {};
  return ScreenSize{info.srWindow.Bottom - info.srWindow.Top + 1, info.srWindow.Right - info.srWindow.Left + 1};
}

// Text is cut at the right edge because the Win32 call would run on into the next row: five
// characters at column 78 leave n at 2. Characters and colours are separate in the console, so
// each takes its own call.
void Win32Console::put(int row, int col, std::string_view text, unsigned short colour) {
  if (released_ || row < 0 || row >= kRows || col < 0 || col >= kCols) return;
  const DWORD n = static_cast<DWORD>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(kCols - col)));
  if (n == 0) return;
  DWORD done = 0;
  ::WriteConsoleOutputCharacterA(handle(screen_), text.data(), n, at(row, col), &done);
  ::FillConsoleOutputAttribute(handle(screen_), colour, n, at(row, col), &done);
}

void Win32Console::clear() {
  cursor_row_ = 0;
  cursor_col_ = 0;
  if (released_) return;
  DWORD done = 0;
  ::FillConsoleOutputCharacterA(handle(screen_), ' ', kRows * kCols, at(0, 0), &done);
  ::FillConsoleOutputAttribute(handle(screen_), kPlain, kRows * kCols, at(0, 0), &done);
  ::SetConsoleCursorPosition(handle(screen_), at(0, 0));
}

void Win32Console::write_at(int row, int col, std::string_view text) {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
  put(row, col, text, kPlain);
  cursor_row_ = row;
  cursor_col_ = std::min(col + static_cast<int>(text.size()), kCols - 1);
}

void Win32Console::show_field(const EditField& field, const std::string& shown, int cursor) {
  if (field.row < 0 || field.row >= kRows || field.col < 0 || field.col >= kCols) return;
  put(field.row, field.col, shown, kPlain);
  cursor_row_ = field.row;
  // A cursor of 0 or more counts from the start of the field; a negative one stands just behind
  // it, at column 15 for a field of width 5 at column 10.
  cursor_col_ = std::min(field.col + (cursor >= 0 ? cursor : field.width), kCols - 1);
  if (!released_) ::SetConsoleCursorPosition(handle(screen_), at(cursor_row_, cursor_col_));
}

void Win32Console::scroll_up() {
  if (released_) return;
  // The screen is moved to row -1 and clipped to itself: the top row falls out and the bottom row
  // is filled from blank.
  SMALL_RECT all{0, 0, kCols - 1, kRows - 1};
  CHAR_INFO blank{};
  blank.Char.AsciiChar = ' ';
  blank.Attributes = kPlain;
  ::ScrollConsoleScreenBufferA(handle(screen_), &all, &all, at(-1, 0), &blank);
}

void Win32Console::put_char(char c) {
  put(cursor_row_, cursor_col_, std::string_view(&c, 1), kPlain);
  // Filling column 79 wraps at once, so cursor_col_ stays within 0 to 79 between calls.
  if (++cursor_col_ < kCols) return;
  cursor_col_ = 0;
  if (cursor_row_ >= kRows - 1) {
    scroll_up();
  } else {
    ++cursor_row_;
  }
}

// CR LF: back to the first column, then one row down, the screen scrolling up
// when the cursor is on its last row; long text wraps the same way. Only
// printed lines scroll: a text written at the last place stays where it is.
void Win32Console::show_line(std::string_view text) {
  // The line break comes before the text, not after it: on a cleared screen the first line lands
  // on row 1.
  if (cursor_row_ >= kRows - 1) {
    scroll_up();
  } else {
    ++cursor_row_;
  }
  cursor_col_ = 0;
  for (char c : text) put_char(c);
}

// An interrupt ends the wait as if the input had run out.
KeyPress Win32Console::next_key() {
  for (;;) {
    if (pending_interrupt() != 0) return KeyPress{Key::EndOfInput, 0};
    const DWORD waited = ::WaitForSingleObject(handle(input_), kKeyWaitSpellMs);
    if (waited == WAIT_TIMEOUT) continue;
    if (waited != WAIT_OBJECT_0) return KeyPress{Key::EndOfInput, 0};
    INPUT_RECORD record{};
    DWORD got = 0;
    if (!::ReadConsoleInputA(handle(input_), &record, 1, &got) || got == 0) return KeyPress{Key::EndOfInput, 0};
    if (record.EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
    // Letting go of a key is an event too; taking it would report the key twice.
    if (!event.bKeyDown || is_modifier(event.wVirtualKeyCode)) continue;
    return key_of(event);
  }
}

// put does not move the console's cursor, so it is brought to the tracked place before the wait.
KeyPress Win32Console::read_key() {
  if (released_) return KeyPress{Key::EndOfInput, 0};
  ::SetConsoleCursorPosition(handle(screen_), at(cursor_row_, cursor_col_));
  return next_key();
}

std::vector<Win32Console::Cell> Win32Console::save(int row, int col, int width, int height) const {
  std::vector<CHAR_INFO> raw(static_cast<std::size_t>(width * height));
  SMALL_RECT region{static_cast<SHORT>(col), static_cast<SHORT>(row), static_cast<SHORT>(col + width - 1),
                    static_cast<SHORT>(row + height - 1)};
  ::ReadConsoleOutputA(handle(screen_), raw.data(), at(height, width), at(0, 0), &region);
  std::vector<Cell> cells;
  for (const CHAR_INFO& c : raw) cells.push_back(Cell{c.Char.AsciiChar, c.Attributes});
  return cells;
}

void Win32Console::restore(const std::vector<Cell>& cells, int row, int col, int width, int height) {
  std::vector<CHAR_INFO> raw;
  for (const Cell& c : cells) {
    CHAR_INFO info{};
    info.Char.AsciiChar = c.ch;
    info.Attributes = c.colour;
    raw.push_back(info);
  }
  SMALL_RECT region{static_cast<SHORT>(col), static_cast<SHORT>(row), static_cast<SHORT>(col + width - 1),
                    static_cast<SHORT>(row + height - 1)};
  ::WriteConsoleOutputA(handle(screen_), raw.data(), at(height, width), at(0, 0), &region);
}

int Win32Console::alert(const std::vector<std::string>& lines, const std::vector<std::string>& buttons) {
  if (released_) return quit_button(buttons);
  std::string button_row;
  // Each label has a blank on both sides, and two more part the labels: OK and Quit take 4 + 2 + 6
  // = 12 columns. show steps by the same widths.
  for (const std::string& button : buttons) button_row += (button_row.empty() ? " " : "   ") + button + " ";
  int inner = static_cast<int>(button_row.size());
  for (const std::string& line : lines) inner = std::max(inner, static_cast<int>(line.size()));
  // The frame and a blank on each side make the 4 columns; two edges, a blank row and the button
  // row make the 4 rows. One line of 30 characters over 12 columns of buttons gives a box 34 wide
  // and 5 high at row 10, column 23.
  const int width = std::min(inner + 4, kCols);
  const int height = std::min(static_cast<int>(lines.size()) + 4, kRows);
  const int top = (kRows - height) / 2;
  const int left = (kCols - width) / 2;
  const std::vector<Cell> covered = save(top, left, width, height);
  CONSOLE_CURSOR_INFO cursor_info{};
  ::GetConsoleCursorInfo(handle(screen_), &cursor_info);
  CONSOLE_CURSOR_INFO hidden = cursor_info;
  hidden.bVisible = FALSE;
  ::SetConsoleCursorInfo(handle(screen_), &hidden);

  auto show = [&](int highlighted) {
    const std::string edge = "+" + std::string(static_cast<std::size_t>(width - 2), '-') + "+";
    const std::string side = "|" + std::string(static_cast<std::size_t>(width - 2), ' ') + "|";
    for (int r = 0; r < height; ++r) put(top + r, left, r == 0 || r == height - 1 ? edge : side, kAlertColour);
    // The last two rows hold the buttons and the edge, so a box cut to 25 rows shows its first 22
    // lines.
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) + 1 < height - 2; ++i) {
      put(top + 1 + static_cast<int>(i), left + 2, std::string_view(lines[i]).substr(0, static_cast<std::size_t>(width - 4)),
          kAlertColour);
    }
    int x = std::max((width - static_cast<int>(button_row.size())) / 2, 1);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      x += i == 0 ? 0 : 2;
      const std::string label = " " + buttons[i] + " ";
      // Keeps the frame whole: a label is cut before the right edge, and one with no room left
      // becomes an empty text, which put ignores.
      const std::size_t room = static_cast<std::size_t>(std::max(width - 1 - x, 0));
      put(top + height - 2, left + x, std::string_view(label).substr(0, room),
          static_cast<int>(i) == highlighted ? kHighlightColour : kAlertColour);
      x += static_cast<int>(label.size());
    }
  };
  const int chosen = choose_button(buttons, [this] { return next_key(); }, show);

  restore(covered, top, left, width, height);
  ::SetConsoleCursorInfo(handle(screen_), &cursor_info);
  return chosen;
}

void Win32Console::show_status(std::string_view text) {
  if (released_) return;
  const int row = kRows - 1;
  if (text.empty()) {
    if (!status_covered_.empty()) restore(status_covered_, row, 0, kCols, 1);
    status_covered_.clear();
    return;
  }
  // Saved for the first text only: with a status already up, the row holds that status, and saving
  // it would lose what lies beneath. An empty status_covered_ thus means that no status is shown.
  if (status_covered_.empty()) status_covered_ = save(row, 0, kCols, 1);
  std::string line(text.substr(0, kCols));
  line.resize(kCols, ' ');
  put(row, 0, line, kPlain);
}

void Win32Console::write_error(std::string_view bytes) {
  DWORD mode = 0;
  // GetConsoleMode succeeds for a console handle only, so with the error stream sent to a file the
  // screen stays up.
  if (::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode)) release_screen();
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

CommandStart Win32Console::run_command(const std::string& command_line) {
  // The command runs with the user's buffer and input mode. After a release these are in place
  // already, and taking the screen again would undo it.
  if (!released_) give_screen();
  const CommandStart start = run_shell_command(command_line);
  if (!released_) take_screen();
  return start;
}

}  // namespace console
