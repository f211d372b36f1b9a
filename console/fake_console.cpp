/*
 * Plays both sides of the console in memory: tests queue keys and button choices, the code under
 * test consumes them, and what it shows is kept for later checks. Forms and alerts read from the
 * same key queue, so keys one leaves over go to the next.
 */
#include "console/fake_console.h"

#include "console/alert_keys.h"

namespace console {

FakeConsole::FakeConsole() : screen_(kRows, std::string(kCols, ' ')) {}

void FakeConsole::type(std::string_view chars) {
  for (char c : chars) keys_.push_back(KeyPress{Key::Character, c});
}

void FakeConsole::press(Key key) { keys_.push_back(KeyPress{key, 0}); }

void FakeConsole::choose(int button) { choices_.push_back(button); }

std::string FakeConsole::text_at(int row, int col, int n) const {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols || n <= 0) return {};
  // substr stops at the row's end: n = 5 at column 78 gives two characters.
  return screen_[static_cast<std::size_t>(row)].substr(static_cast<std::size_t>(col), static_cast<std::size_t>(n));
}

void FakeConsole::clear() {
  for (std::string& r : screen_) r.assign(kCols, ' ');
  ++clears_;
}

void FakeConsole::write_at(int row, int col, std::string_view text) {
  if (row < 0 || row >= kRows || col < 0) return;
  std::string& line = screen_[static_cast<std::size_t>(row)];
  for (std::size_t i = 0; i < text.size() && col + static_cast<int>(i) < kCols; ++i) {
    line[static_cast<std::size_t>(col) + i] = text[i];
  }
}

KeyPress FakeConsole::read_key() {
  if (keys_.empty()) return KeyPress{Key::EndOfInput, 0};
  KeyPress press = keys_.front();
  keys_.pop_front();
  return press;
}

int FakeConsole::alert(const std::vector<std::string>& lines, const std::vector<std::string>& buttons) {
  AlertCall call{lines, buttons, 0, 0};
  // Runs before choices_ is looked at, so the action can still queue the answer; alerts() does not
  // list this call yet.
  if (on_alert_) on_alert_(call);
  if (!choices_.empty()) {
    call.chosen = choices_.front();
    choices_.pop_front();
    call.shows = 1;
  } else {
    call.chosen = choose_button(buttons, [this] { return read_key(); }, [&call](int) { ++call.shows; });
  }
  alerts_.push_back(call);
  return call.chosen;
}

CommandStart FakeConsole::run_command(const std::string& command_line) {
  commands_.push_back(command_line);
  // An action set with on_command_start decides the result and keeps the on_command action from
  // running.
  if (on_command_start_) return on_command_start_(command_line);
  if (on_command_) on_command_(command_line);
  return CommandStart::Started;
}

void FakeConsole::show_field(const EditField& field, const std::string& shown, int cursor) {
  write_at(field.row, field.col, shown);
  // Overwritten at each showing, so it is -1 once a form has ended.
  field_cursor_ = cursor;
}

}  // namespace console
