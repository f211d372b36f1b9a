#pragma once
// The test double of the console: a virtual 80x25 screen of characters, a
// queue of keys, and a record of everything else the program asks of the
// console. Nothing reaches the real terminal, the error stream or the command
// interpreter.
//
//   console::FakeConsole screen;
//   screen.type("n1");               // characters, in order
//   screen.press(console::Key::Enter);
//   screen.type("inv");
//   ... code under test runs forms and prints ...
//   EXPECT_EQ(screen.text_at(15, 2, 48), "Run downloading ...");
//   EXPECT_EQ(screen.printed(), (std::vector<std::string>{"line 1"}));
//
// When the key queue is empty, read_key() yields Key::EndOfInput, so a form
// ends as after Esc and an alert box chooses "Quit".

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"

namespace console {

class FakeConsole : public Console {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  // One call of alert(), as the program made it.
  struct AlertCall {
    std::vector<std::string> lines;    // the message lines
    std::vector<std::string> buttons;  // the button texts, in order
    int chosen = 0;                    // index of the button chosen
    int shows = 0;                     // times the box was drawn (Esc draws it again)
  };

  FakeConsole();
  FakeConsole(const FakeConsole&) = delete;
  FakeConsole& operator=(const FakeConsole&) = delete;

  // --- input ---------------------------------------------------------------
  // Queues each byte of `chars` as a Key::Character key.
  void type(std::string_view chars);
  // Queues one special key (Enter, Esc, Up, ...).
  void press(Key key);
  // Queues the index of the button the next alert chooses. Scripted choices
  // are used first; without one, the alert reads keys from the key queue.
  void choose(int button);
  // Called with each command line run_command() receives (for example to
  // leave the files a companion program would leave).
  void on_command(std::function<void(const std::string&)> action) { on_command_ = std::move(action); }
  // As on_command, for an action that also tells whether the command could
  // be started (for example the real command interpreter).
  void on_command_start(std::function<CommandStart(const std::string&)> action) {
    on_command_start_ = std::move(action);
  }
  // Called at each alert() before the choice is taken (for example to mend
  // what failed, so that "Retry" succeeds).
  void on_alert(std::function<void(const AlertCall&)> action) { on_alert_ = std::move(action); }
  // Keys still queued.
  std::size_t keys_left() const { return keys_.size(); }

  // --- what the program showed ---------------------------------------------
  // The 80 characters of a screen row (blanks where nothing was written).
  const std::string& row(int r) const { return screen_.at(static_cast<std::size_t>(r)); }
  // n characters of the screen from row, col.
  std::string text_at(int row, int col, int n) const;
  // Texts given to print_line, in order (without the CR LF).
  const std::vector<std::string>& printed() const { return printed_; }
  // Every alert() call, in order.
  const std::vector<AlertCall>& alerts() const { return alerts_; }
  // Every command line given to run_command(), in order.
  const std::vector<std::string>& commands() const { return commands_; }
  // All bytes written to the standard error stream.
  const std::string& error_bytes() const { return error_bytes_; }
  // Every text given to show_status(), in order ("" removes the line).
  const std::vector<std::string>& statuses() const { return statuses_; }
  // How many times clear() was called.
  int clears() const { return clears_; }
  // Cursor position of the field shown last while it was edited (-1 when the
  // last field shown was not being edited).
  int field_cursor() const { return field_cursor_; }

  // --- the Console ---------------------------------------------------------
  void clear() override;
  void write_at(int row, int col, std::string_view text) override;
  KeyPress read_key() override;
  int alert(const std::vector<std::string>& lines, const std::vector<std::string>& buttons) override;
  void write_error(std::string_view bytes) override { error_bytes_.append(bytes); }
  CommandStart run_command(const std::string& command_line) override;
  void show_status(std::string_view text) override { statuses_.emplace_back(text); }

 protected:
  void show_line(std::string_view text) override { printed_.emplace_back(text); }
  void show_field(const EditField& field, const std::string& shown, int cursor) override;

 private:
  std::vector<std::string> screen_;                         // kRows rows of kCols characters
  std::deque<KeyPress> keys_;                               // keys not read yet
  std::deque<int> choices_;                                 // scripted alert choices
  std::vector<std::string> printed_;                        // print_line texts
  std::vector<AlertCall> alerts_;                           // alert calls
  std::vector<std::string> commands_;                       // run_command lines
  std::vector<std::string> statuses_;                       // show_status texts
  std::string error_bytes_;                                 // standard error stream
  std::function<void(const std::string&)> on_command_;      // run_command action
  std::function<CommandStart(const std::string&)> on_command_start_;  // run_command action with its result
  std::function<void(const AlertCall&)> on_alert_;          // alert action
  int clears_ = 0;                                          // clear() calls
  int field_cursor_ = -1;                                   // see field_cursor()
};

}  // namespace console
