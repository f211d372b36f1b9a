#pragma once
// The keys of the modal alert box, shared by every console: Left/Right and
// Tab/Shift-Tab move the highlight (round the ends), Enter or Space choose the
// highlighted button, the first letter of a button (either case) chooses that
// button, Esc chooses nothing and the box is shown again, and input that has
// run out chooses "Quit".

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"

namespace console {

// Shows the box through `show` (with the highlighted button's index) and reads
// keys through `next_key` until a button is chosen; returns its index. With no
// buttons, returns 0 at once.
int choose_button(const std::vector<std::string>& buttons, const std::function<KeyPress()>& next_key,
                  const std::function<void(int highlighted)>& show);

// Index of the button named "Quit" (0 when there is none).
int quit_button(const std::vector<std::string>& buttons);

}  // namespace console
