#include "console/scripted_console.h"

#include "console/alert_keys.h"
#include "console/interrupts.h"
#include "console/shell_command.h"

namespace console {

ScriptedConsole::ScriptedConsole(std::FILE* in, std::FILE* out, std::FILE* err)
    : in_(in), out_(out), err_(err), keys_([this] {
        // What the screen shows is out before the program waits for a key.
        std::fflush(out_);
        // An interrupt ends the input: the read returns early when one
        // arrives while it waits.
        if (pending_interrupt() != 0) return -1;
        const int c = std::fgetc(in_);
        return c == EOF ? -1 : c;
      }) {}

// Lines are written in blocks (a list phase prints a line for every record);
// reading a key, an error report, a command and the end of the program
// flush them.
void ScriptedConsole::put_line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fputc('\n', out_);
}

void ScriptedConsole::write_at(int, int, std::string_view text) { put_line(text); }

void ScriptedConsole::show_line(std::string_view text) { put_line(text); }

int ScriptedConsole::alert(const std::vector<std::string>& lines, const std::vector<std::string>& buttons) {
  auto show = [&](int highlighted) {
    for (const std::string& line : lines) put_line(line);
    std::string row;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (i > 0) row += ' ';
      const bool lit = static_cast<int>(i) == highlighted;
      row += lit ? "[" : " ";
      row += buttons[i];
      row += lit ? "]" : " ";
    }
    put_line(row);
  };
  return choose_button(buttons, [this] { return keys_.next_key(); }, show);
}

void ScriptedConsole::write_error(std::string_view bytes) {
  std::fflush(out_);
  std::fwrite(bytes.data(), 1, bytes.size(), err_);
  std::fflush(err_);
}

CommandStart ScriptedConsole::run_command(const std::string& command_line) {
  std::fflush(out_);
  return run_shell_command(command_line);
}

}  // namespace console
