#pragma once
// The scripted console, used when standard input and output are not both
// terminals: keys are bytes read from standard input (byte_keys.h), and the
// screen is plain lines on standard output, without escape codes.

#include <cstdio>

#include "console/byte_keys.h"
#include "console/console.h"

namespace console {

class ScriptedConsole : public Console {
 public:
  // Reads keys from `in` and writes lines to `out` and errors to `err`.
  ScriptedConsole(std::FILE* in, std::FILE* out, std::FILE* err);
  ScriptedConsole(const ScriptedConsole&) = delete;
  ScriptedConsole& operator=(const ScriptedConsole&) = delete;

  // Nothing to show: a scripted screen has no place to clear.
  void clear() override {}
  // Prints `text` as one line.
  void write_at(int row, int col, std::string_view text) override;
  KeyPress read_key() override { return keys_.next_key(); }
  // Prints the lines and the buttons; keys as in alert_keys.h, so input that
  // has run out chooses "Quit".
  int alert(const std::vector<std::string>& lines, const std::vector<std::string>& buttons) override;
  void write_error(std::string_view bytes) override;
  CommandStart run_command(const std::string& command_line) override;

 protected:
  void show_line(std::string_view text) override;
  // Fields are not shown: their prompts are, and the answers are the input.
  void show_field(const EditField&, const std::string&, int) override {}

 private:
  void put_line(std::string_view text);

  std::FILE* in_;        // keys
  std::FILE* out_;       // screen lines
  std::FILE* err_;       // standard error stream
  ByteKeyDecoder keys_;  // keys from `in_`
};

}  // namespace console
