/*
 * Runs the choice in an alert box without knowing the screen or the keyboard: the caller supplies
 * one function to draw and one to read keys. The loop holds no state but the highlighted index,
 * redraws after each move, and ends when a key settles on a button or the input runs out.
 */
#include "console/alert_keys.h"

namespace console {

namespace {

char lower_letter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The first button whose first letter is `c` in either case, or -1.
int button_by_letter(const std::vector<std::string>& buttons, char c) {
  // An empty label has no first letter and is passed over. If two buttons share a letter, the
  // earlier one wins.
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (!buttons[i].empty() && lower_letter(buttons[i][0]) == lower_letter(c)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

int quit_button(const std::vector<std::string>& buttons) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i] == "Quit") return static_cast<int>(i);
  }
  return 0;
}

int choose_button(const std::vector<std::string>& buttons, const std::function<KeyPress()>& next_key,
                  const std::function<void(int highlighted)>& show) {
  // Without this, the % count below would divide by zero.
  if (buttons.empty()) return 0;
  const int count = static_cast<int>(buttons.size());
  int highlighted = 0;
  show(highlighted);
  for (;;) {
    const KeyPress press = next_key();
    switch (press.key) {
      case Key::Right:
      case Key::Tab:
        highlighted = (highlighted + 1) % count;
        show(highlighted);
        break;
      case Key::Left:
      case Key::BackTab:
        // Adding count first keeps the value from going negative: from 0 of 3 buttons, (0 + 3 - 1)
        // % 3 is 2, the last.
        highlighted = (highlighted + count - 1) % count;
        show(highlighted);
        break;
      case Key::Enter:
        return highlighted;
      case Key::Character: {
        if (press.ch == ' ') return highlighted;
        const int chosen = button_by_letter(buttons, press.ch);
        if (chosen >= 0) return chosen;
        break;
      }
      case Key::Escape:
        show(highlighted);
        break;
      case Key::EndOfInput:
        return quit_button(buttons);
      default:
        break;
    }
  }
}

}  // namespace console
