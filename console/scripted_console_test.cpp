/*
 * Checks a scripted console against three real files that stand in for standard input, output and
 * error. A test first calls with_input(), which fills the input file and builds the console over
 * all three; it then drives the console and compares what out() and err() read back. The streams
 * belong to the fixture, which opens them before each test and closes them after it.
 */
#include "console/scripted_console.h"

#include <gtest/gtest.h>

#include "console/platform.h"
#include "testing/fake_downloader.h"
#include "testing/scratch_dir.h"

namespace console {
namespace {

// A scripted console over files of a scratch directory: `input` is what
// standard input holds. (The C library's temporary files are made in the
// drive's root on Windows, where parallel tests may fail to make them.)
class ScriptedConsoleTest : public testing::Test {
 protected:
  void SetUp() override {
    in_ = std::fopen((streams_.path() / "in").string().c_str(), "w+b");
    out_ = std::fopen((streams_.path() / "out").string().c_str(), "w+b");
    err_ = std::fopen((streams_.path() / "err").string().c_str(), "w+b");
    ASSERT_TRUE(in_ && out_ && err_);
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp has failed, so a stream may still be null
    // here.
    for (std::FILE* f : {in_, out_, err_})
      if (f) std::fclose(f);
  }
  ScriptedConsole& with_input(std::string_view input) {
    std::fwrite(input.data(), 1, input.size(), in_);
    // Puts the position back at the first byte; C also requires a reposition or flush between
    // writing and reading one update stream.
    std::rewind(in_);
    console_ = std::make_unique<ScriptedConsole>(in_, out_, err_);
    return *console_;
  }
  // Reads from the start each time, so it returns everything written so far. The flush and rewind
  // must come before the first read, as the console has just written to this same stream.
  static std::string contents(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string bytes;
    char piece[256];
    std::size_t n = 0;
    while ((n = std::fread(piece, 1, sizeof piece, f)) > 0) bytes.append(piece, n);
    return bytes;
  }
  std::string out() { return contents(out_); }
  std::string err() { return contents(err_); }

  testing_support::ScratchDir streams_;  // holds the three stream files
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  std::FILE* err_ = nullptr;
  std::unique_ptr<ScriptedConsole> console_;
};

EditField field(EditField::Kind kind, int width, std::string value, long long number = 0) {
  EditField f;
  f.kind = kind;
  f.width = width;
  f.value = std::move(value);
  f.number = number;
  return f;
}

TEST_F(ScriptedConsoleTest, AnswersTheThreeStartUpQuestions) {
  // One input serves both forms: "n" fills the one-character field, "1" and the carriage return
  // answer the numeric field, and "inv" fills the last.
  ScriptedConsole& screen = with_input("n1\rinv");
  std::vector<EditField> first{field(EditField::Kind::Text, 1, "Y")};
  screen.run_form(first);
  std::vector<EditField> second{field(EditField::Kind::Numeric, 10, "", 1), field(EditField::Kind::Text, 3, "inv")};
  screen.run_form(second);
  EXPECT_EQ(first[0].value, "n");
  EXPECT_EQ(second[0].number, 1);
  EXPECT_EQ(second[1].value, "inv");
}

TEST_F(ScriptedConsoleTest, ScreenIsPlainLines) {
  ScriptedConsole& screen = with_input("");
  screen.clear();
  screen.write_at(15, 2, "Run downloading? ");
  std::vector<EditField> form{field(EditField::Kind::Text, 1, "Y")};
  screen.run_form(form);
  screen.print_line("6543210");
  // The form adds only the line break after the question; the position 15, 2 and the field's "Y"
  // leave no trace.
  EXPECT_EQ(out(), "Run downloading? \n6543210\n");
}

TEST_F(ScriptedConsoleTest, AlertPrintsLinesAndButtonsAndQuitsAtEndOfInput) {
  ScriptedConsole& screen = with_input("");
  EXPECT_EQ(screen.alert({"Error BASE/2012  Open error: x", "(DOS Error 2)"}, {"Quit", "Retry", "Default"}), 0);
  // Each label is padded by one character on both sides, brackets for the highlighted button and
  // spaces for the others, with one more space between buttons.
  EXPECT_EQ(out(), "Error BASE/2012  Open error: x\n(DOS Error 2)\n[Quit]  Retry   Default \n");
}

TEST_F(ScriptedConsoleTest, AlertReadsItsKeysFromInput) {
  // Escape, "[" and "C" are the right arrow, moving from button 0 to 1; "x" begins neither label,
  // and the carriage return accepts 1.
  ScriptedConsole& screen = with_input("\x1b[Cx\r");
  EXPECT_EQ(screen.alert({"m"}, {"Quit", "Retry"}), 1);
}

TEST_F(ScriptedConsoleTest, ErrorStreamGetsTheBytesUnchanged) {
  ScriptedConsole& screen = with_input("");
  screen.write_error("\r\nError x\r\nCalled from MAIN(1)  ");
  EXPECT_EQ(err(), "\r\nError x\r\nCalled from MAIN(1)  ");
  EXPECT_EQ(out(), "");
}

TEST_F(ScriptedConsoleTest, RunCommandRunsTheProgramAndWaits) {
  testing_support::ScratchDir dir;
  testing_support::install_fake_downloader("dravo1.exe");
  ScriptedConsole& screen = with_input("");
  EXPECT_EQ(screen.run_command(program_command_line(*find_program("dravo1.exe"))), CommandStart::Started);
  // Reading the page straight after the call shows that the command was waited for.
  EXPECT_EQ(testing_support::read_file("p1.htm"), "fresh page\n");
  EXPECT_EQ(screen.run_command(program_command_line("no-such-downloader.exe")), CommandStart::CouldNotStart);
}

}  // namespace
}  // namespace console
