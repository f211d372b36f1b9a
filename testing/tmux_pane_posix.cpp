/*
 * Drives a terminal program through the tmux command line. The constructor starts a detached
 * server, and each later call runs a separate tmux client that finds this server by the socket
 * name in tmux_. Queries read the client's output through a pipe, while actions only run it.
 * Nothing here waits for the program to draw, so a test has to poll.
 */
#include "testing/tmux_pane.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace testing_support {

namespace {

std::string output_of(const std::string& command) {
  std::string bytes;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char piece[4096];
    std::size_t n = 0;
    while ((n = std::fread(piece, 1, sizeof piece, pipe)) > 0) bytes.append(piece, n);
    ::pclose(pipe);
  }
  return bytes;
}

void run(const std::string& command) {
  if (std::system(command.c_str()) == -1) std::perror("tmux");
}

// With the process id, this gives each pane its own socket name.
int next_server = 0;  // tmux servers started by this test program

}  // namespace

// A tmux the test itself runs in is left alone.
bool have_tmux() { return std::system("env -u TMUX tmux -V >/dev/null 2>&1") == 0; }

TmuxPane::TmuxPane(const std::string& command, int columns, int rows)
    : tmux_("env -u TMUX tmux -L patdbf-test-" + std::to_string(::getpid()) + "-" + std::to_string(next_server++) +
            " -f /dev/null"),
      rows_(rows) {
  // The pane is made to stay before the command starts: a command that ends
  // at once would otherwise take the server with it.
  run(tmux_ + " new-session -d -s pane -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
      " 'sleep 60'");
  run(tmux_ + " set-option -t pane remain-on-exit on >/dev/null 2>&1");
  // -k ends the placeholder sleep; the quoting passes the command to tmux as one argument.
  run(tmux_ + " respawn-pane -k -t pane " + shell_quoted(command));
}

TmuxPane::~TmuxPane() { run(tmux_ + " kill-server >/dev/null 2>&1"); }

std::vector<std::string> TmuxPane::rows() const {
  const std::string screen = output_of(tmux_ + " capture-pane -p -t pane 2>/dev/null");
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1) {
    rows.push_back(screen.substr(start, end - start));
  }
  // Pads with empty rows, so indexes below rows_ stay valid even when the capture fails.
  rows.resize(static_cast<std::size_t>(rows_));
  return rows;
}

std::string TmuxPane::rows_with_colours() const { return output_of(tmux_ + " capture-pane -p -e -t pane 2>/dev/null"); }

// The keys go in unquoted for the shell to split: "'abc' Enter" becomes two arguments.
void TmuxPane::send(const std::string& keys) const { run(tmux_ + " send-keys -t pane " + keys); }

// Relies on remain-on-exit, which keeps the dead pane there to be asked; a failed query counts as
// not ended.
bool TmuxPane::ended() const { return output_of(tmux_ + " display-message -p -t pane '#{pane_dead}'") == "1\n"; }

std::string TmuxPane::cursor() const {
  std::string at = output_of(tmux_ + " display-message -p -t pane '#{cursor_x} #{cursor_y}'");
  if (!at.empty() && at.back() == '\n') at.pop_back();
  return at;
}

}  // namespace testing_support
