// Drives the ncurses terminal through tmux and checks what a person sees.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::string shell_quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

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

bool have_tmux() { return std::system("env -u TMUX tmux -V >/dev/null 2>&1") == 0; }

// One tmux server of its own (its own socket), with one 80x25 session that
// runs `program`; the server is ended with the test.
class TmuxSession {
 public:
  explicit TmuxSession(const std::string& program)
      : tmux_("env -u TMUX tmux -L patdbf-console-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++) + " -f /dev/null") {
    std::system((tmux_ + " new-session -d -s probe -x 80 -y 25 " + shell_quoted(program)).c_str());
  }
  ~TmuxSession() { std::system((tmux_ + " kill-server >/dev/null 2>&1").c_str()); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The screen rows as the pane shows them.
  std::vector<std::string> screen() const {
    const std::string text = output_of(tmux_ + " capture-pane -p -t probe 2>/dev/null");
    std::vector<std::string> rows;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      rows.push_back(text.substr(start, end - start));
    return rows;
  }
  // The pane with its colour escape codes.
  std::string screen_with_colours() const { return output_of(tmux_ + " capture-pane -p -e -t probe 2>/dev/null"); }
  void send(const std::string& keys) const { std::system((tmux_ + " send-keys -t probe " + keys).c_str()); }

 private:
  static inline int counter_ = 0;
  std::string tmux_;  // the tmux command with its socket
};

// Waits (up to a few seconds) until `ready` holds.
template <typename Condition>
bool eventually(Condition ready) {
  for (int i = 0; i < 200; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return ready();
}

std::string row_text(const std::vector<std::string>& rows, std::size_t r) { return r < rows.size() ? rows[r] : ""; }

class TerminalTmuxTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!have_tmux()) GTEST_SKIP() << "tmux is not installed: the real terminal path is not tested";
  }
  testing_support::ScratchDir dir_;
  std::string result_ = (dir_.path() / "result.txt").string();
};

TEST_F(TerminalTmuxTest, FirstQuestionAtRow15AndEscKeepsY) {
  TmuxSession session(std::string(PATDBF_TMUX_PROBE) + " " + shell_quoted(result_));
  const std::string question = "Run downloading of patents by dravo1.exe first? ";
  std::vector<std::string> rows;
  ASSERT_TRUE(eventually([&] {
    rows = session.screen();
    // Waits for the field as well: under load the question may show first.
    return row_text(rows, 15).find("first?  Y") != std::string::npos;
  })) << "the question never appeared";
  const std::string row = row_text(rows, 15);
  EXPECT_EQ(row.substr(0, 2), "  ");
  EXPECT_EQ(row.substr(2, question.size()), question.substr(0, question.size()));
  ASSERT_GT(row.size(), 51u);
  EXPECT_EQ(row.substr(50, 2), " Y");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r == 15) continue;
    EXPECT_EQ(rows[r].find_first_not_of(' '), std::string::npos) << "row " << r << ": " << rows[r];
  }

  session.send("Escape");
  ASSERT_TRUE(eventually([&] { return fs::exists(result_) && fs::file_size(result_) > 0; })) << "the form did not end";
  EXPECT_EQ(testing_support::read_file(result_), "Y");
}

TEST_F(TerminalTmuxTest, TypedAnswerEndsTheForm) {
  TmuxSession session(std::string(PATDBF_TMUX_PROBE) + " " + shell_quoted(result_));
  ASSERT_TRUE(eventually([&] { return row_text(session.screen(), 15).find("first?  Y") != std::string::npos; }));
  session.send("n");
  ASSERT_TRUE(eventually([&] { return fs::exists(result_) && fs::file_size(result_) > 0; }));
  EXPECT_EQ(testing_support::read_file(result_), "n");
}

TEST_F(TerminalTmuxTest, AlertBoxIsCentredInRedAndChosenByLetter) {
  TmuxSession session(std::string(PATDBF_TMUX_PROBE) + " " + shell_quoted(result_) + " alert");
  std::vector<std::string> rows;
  ASSERT_TRUE(eventually([&] {
    rows = session.screen();
    for (const std::string& r : rows)
      if (r.find("Default") != std::string::npos) return true;
    return false;
  })) << "the alert never appeared";
  std::size_t message_row = rows.size();
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (rows[r].find("Error BASE/2012  Open error: p1.htm") != std::string::npos) message_row = r;
  ASSERT_LT(message_row, rows.size());
  EXPECT_NE(rows[message_row + 1].find("(DOS Error 2)"), std::string::npos);
  // Centred: the box's rows stand in the middle of the 25 rows and columns.
  EXPECT_GE(message_row, 9u);
  EXPECT_LE(message_row, 12u);
  const std::size_t left = rows[message_row].find("Error");
  const std::size_t right = left + std::string("Error BASE/2012  Open error: p1.htm").size();
  EXPECT_LE(left > 80 - right ? left - (80 - right) : (80 - right) - left, 2u);
  // Red background (41) around the text and blue (44) under the lit button.
  const std::string coloured = session.screen_with_colours();
  EXPECT_NE(coloured.find("41m"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("44m"), std::string::npos) << coloured;

  session.send("r");
  ASSERT_TRUE(eventually([&] { return fs::exists(result_) && fs::file_size(result_) > 0; }));
  EXPECT_EQ(testing_support::read_file(result_), "1");
}

TEST_F(TerminalTmuxTest, PrintedLinesScrollTheScreenUp) {
  TmuxSession session(std::string(PATDBF_TMUX_PROBE) + " " + shell_quoted(result_) + " lines");
  std::vector<std::string> rows;
  ASSERT_TRUE(eventually([&] {
    rows = session.screen();
    return row_text(rows, 24).find("line 30") != std::string::npos;
  })) << "the last line never reached the bottom row";
  for (std::size_t r = 0; r < 25; ++r) EXPECT_EQ(row_text(rows, r), "line " + std::to_string(r + 6)) << "row " << r;
  session.send("x");
  ASSERT_TRUE(eventually([&] { return fs::exists(result_) && fs::file_size(result_) > 0; }));
}

}  // namespace
