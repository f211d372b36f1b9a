#pragma once
// Test support for the real terminal: a program run in an 80x25 tmux pane
// (or one of another size) whose screen a test reads and whose keys it sends.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "testing/scratch_dir.h"

namespace testing_support {

// True when tmux can be run.
bool have_tmux();

// A tmux server of its own (its own socket) with one pane running `command`
// through /bin/sh, 80x25 unless a size is given. The pane stays after the
// command ends, so that a test can see the last screen and wait for the end;
// the server is ended with the pane.
class TmuxPane {
 public:
  explicit TmuxPane(const std::string& command, int columns = 80, int rows = 25);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // The screen rows as the pane shows them.
  std::vector<std::string> rows() const;
  // The pane with its colour escape codes.
  std::string rows_with_colours() const;
  // Keys in tmux send-keys words: "Escape", "Enter", "'abc'".
  void send(const std::string& keys) const;
  // The command has ended.
  bool ended() const;
  // The cursor as "column row", counted from 0.
  std::string cursor() const;

 private:
  std::string tmux_;  // the tmux command with its socket
  int rows_;          // rows of the pane
};

// Waits up to ten seconds until `ready` holds; its last answer.
template <typename Condition>
bool eventually(Condition ready) {
  for (int i = 0; i < 400; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return ready();
}

}  // namespace testing_support
