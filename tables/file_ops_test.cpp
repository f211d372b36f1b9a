/*
 * Exercises the file operations on real files in a scratch directory, with the error report
 * answered by a fake console. Answers are queued with choose() before the call that will raise the
 * report, and the recorded alerts are compared afterwards. The plain operations must leave the
 * list of alerts empty; copy_file is the one that raises reports, so its tests cover Quit, Retry
 * and Default.
 */
#include "tables/file_ops.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "console/fake_console.h"
#include "tables/error_report.h"
#include "testing/platform_answers.h"
#include "testing/scratch_dir.h"

namespace tables {
namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::write_file;

// A fresh working directory, with reports shown on a fake console.
class FileOpsTest : public testing::Test {
 protected:
  void SetUp() override { set_report_console(&screen_); }
  // Runs before screen_ is destroyed, so the report never keeps a pointer to a dead console.
  void TearDown() override { set_report_console(nullptr); }
  testing_support::ScratchDir dir_;
  console::FakeConsole screen_;
};

TEST_F(FileOpsTest, ExistsWithAndWithoutWildcards) {
  write_file("p1.htm", "x");
  write_file("p12.txt", "x");
  // The directory has a name like the files', to show that file_exists does not count directories.
  fs::create_directory("p5.htm");
  const struct {
    const char* name;
    bool exists;
  } cases[] = {
      {"p1.htm", true}, {"p2.htm", false}, {"p*.htm", true}, {"p?.htm", true}, {"p??.htm", false},
      {"p??.txt", true}, {"*", true},      {"q*.htm", false}, {"p5.htm", false},
      {"P1.HTM", testing_support::file_names_ignore_case()},
  };
  for (const auto& c : cases) EXPECT_EQ(file_exists(c.name), c.exists) << c.name;
}

TEST_F(FileOpsTest, DeleteFile) {
  write_file("searches.txt", "x");
  EXPECT_EQ(delete_file("searches.txt"), 0);
  EXPECT_FALSE(fs::exists("searches.txt"));
  EXPECT_EQ(delete_file("searches.txt"), -1);
  // An empty directory is the telling case: std::filesystem::remove would delete it, so
  // delete_file has to refuse it beforehand.
  fs::create_directory("d");
  EXPECT_EQ(delete_file("d"), -1);
  EXPECT_TRUE(fs::exists("d"));
}

TEST_F(FileOpsTest, CreateWriteReadRoundTrip) {
  write_file("a.txt", "old contents that are longer");
  FileHandle out = create_file("a.txt");
  ASSERT_GE(out, 0);
  // The length is given because the text holds a NUL, which would otherwise end it after "ab". The
  // NUL, 0x1A and CR LF must all pass unchanged, as the files are opened in binary mode.
  EXPECT_EQ(write_block(out, std::string_view("ab\0\x1a\r\n", 6)), 6u);
  close_file(out);
  EXPECT_EQ(read_file("a.txt"), std::string("ab\0\x1a\r\n", 6));

  FileHandle in = open_for_reading("a.txt");
  ASSERT_GE(in, 0);
  char buffer[8] = {'-', '-', '-', '-', '-', '-', '-', '-'};
  EXPECT_EQ(read_block(in, buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 8), std::string("ab\0\x1a----", 8)) << "the other bytes of the buffer stay";
  // Six bytes are in the file: the first read took four, this one asks for eight and gets the two
  // left, and the next gets none.
  EXPECT_EQ(read_block(in, buffer, 8), 2u);
  EXPECT_EQ(read_block(in, buffer, 8), 0u);
  EXPECT_EQ(write_block(in, "x"), 0u) << "a file opened for reading is not written";
  close_file(in);
  EXPECT_EQ(read_file("a.txt").size(), 6u);
}

TEST_F(FileOpsTest, FailuresShowOnlyInTheResult) {
  EXPECT_EQ(open_for_reading("missing.txt"), -1);
  EXPECT_EQ(create_file("no/such/dir.txt"), -1);
  char buffer[4] = {};
  EXPECT_EQ(read_block(-1, buffer, 4), 0u);
  EXPECT_EQ(write_block(-1, "abc"), 0u);
  // This handle lies beyond the end of the handle table, unlike -1, and must be turned away by the
  // same range check.
  EXPECT_EQ(read_block(12345, buffer, 4), 0u);
  close_file(-1);
  close_file(12345);
  EXPECT_TRUE(screen_.alerts().empty());
}

TEST_F(FileOpsTest, WritingNothingCutsTheFileAtThePosition) {
  FileHandle out = create_file("cut.txt");
  write_block(out, "abcdef");
  // The position is 6 after the first write, so the cut keeps all six bytes and the next write
  // goes on from there.
  EXPECT_EQ(write_block(out, ""), 0u);
  write_block(out, "gh");
  close_file(out);
  EXPECT_EQ(read_file("cut.txt"), "abcdefgh");
}

TEST_F(FileOpsTest, HandlesAreReusedAfterClose) {
  write_file("a.txt", "a");
  FileHandle first = open_for_reading("a.txt");
  FileHandle second = open_for_reading("a.txt");
  EXPECT_NE(first, second);
  close_file(first);
  // A new handle takes the lowest free entry. The first handle was that entry when it was opened,
  // and closing it makes it so again, while the second one stays open and usable.
  EXPECT_EQ(open_for_reading("a.txt"), first);
  char c = 0;
  EXPECT_EQ(read_block(second, &c, 1), 1u);
  close_file(first);
  close_file(second);
}

TEST_F(FileOpsTest, CopyFileCopiesEveryPiece) {
  std::string bytes;
  // 16484 bytes make two full pieces of 8192 and a last one of 100, so the loop has to handle a
  // short final piece.
  for (int i = 0; i < 8192 * 2 + 100; ++i) bytes += static_cast<char>(i * 7);
  write_file("temp.mem", bytes);
  // The old target is over 30000 bytes long; if it were not truncated, its tail would remain
  // behind the copy.
  write_file("vsave.mem", "an older, longer snapshot file that must be replaced entirely" + std::string(30000, 'x'));
  copy_file("temp.mem", "vsave.mem");
  EXPECT_EQ(read_file("vsave.mem"), bytes);
  write_file("empty.txt", "");
  copy_file("empty.txt", "copy.txt");
  EXPECT_TRUE(fs::exists("copy.txt"));
  EXPECT_EQ(read_file("copy.txt"), "");
  EXPECT_TRUE(screen_.alerts().empty());
}

TEST_F(FileOpsTest, CopyOntoItselfKeepsTheFile) {
  write_file("temp.mem", "keep me");
  // The two names differ as text but lead to the same file, so comparing the strings would not be
  // enough.
  copy_file("temp.mem", "./temp.mem");
  EXPECT_EQ(read_file("temp.mem"), "keep me");
}

TEST_F(FileOpsTest, MissingSourceRaisesOpenErrorAndDefaultGivesUp) {
  write_file("vsave.mem", "kept");
  // Answers are button positions: 0 is Quit, 1 is Retry and 2 is Default.
  screen_.choose(2);
  copy_file("temp.mem", "vsave.mem");
  ASSERT_EQ(screen_.alerts().size(), 1u);
  EXPECT_EQ(screen_.alerts()[0].lines, (std::vector<std::string>{"Error BASE/2012  Open error: temp.mem", "(DOS Error 2)"}));
  EXPECT_EQ(screen_.alerts()[0].buttons, (std::vector<std::string>{"Quit", "Retry", "Default"}));
  EXPECT_EQ(read_file("vsave.mem"), "kept") << "the target is not touched when the source cannot be opened";
}

// A directory of the source's name opens for reading but holds no bytes; the
// copy must not leave an empty target as if it had copied something.
TEST_F(FileOpsTest, DirectoryAsSourceRaisesOpenError) {
  fs::create_directory("temp.mem");
  screen_.choose(2);
  copy_file("temp.mem", "vsave.mem");
  ASSERT_EQ(screen_.alerts().size(), 1u);
  EXPECT_EQ(screen_.alerts()[0].lines[0], "Error BASE/2012  Open error: temp.mem");
  EXPECT_FALSE(fs::exists("vsave.mem"));
}

TEST_F(FileOpsTest, RetryRunsTheOpenAgain) {
  // The source is created while the alert is up, so the second attempt finds the file and no
  // further alert follows.
  screen_.on_alert([](const console::FakeConsole::AlertCall&) { write_file("temp.mem", "now here"); });
  screen_.choose(1);
  copy_file("temp.mem", "vsave.mem");
  EXPECT_EQ(screen_.alerts().size(), 1u);
  EXPECT_EQ(read_file("vsave.mem"), "now here");
}

TEST_F(FileOpsTest, TargetThatCannotBeCreatedRaisesCreateError) {
  write_file("temp.mem", "x");
  // Retry leads to a second failure and a second alert; Default then ends the copy.
  screen_.choose(1);
  screen_.choose(2);
  copy_file("temp.mem", "nodir/vsave.mem");
  ASSERT_EQ(screen_.alerts().size(), 2u);
  EXPECT_EQ(screen_.alerts()[1].lines,
            (std::vector<std::string>{"Error BASE/2012  Create error: nodir/vsave.mem",
                                      "(DOS Error " + std::to_string(testing_support::os_codes().file_in_missing_directory) + ")"}));
}

TEST_F(FileOpsTest, ShortWriteRaisesWriteErrorAndQuitEndsTheRun) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fill";
  write_file("temp.mem", "x");
  screen_.choose(2);
  // The slash in the name keeps the device from being removed as an output in the way. The target
  // is unbuffered, so the very first write meets the full device, and error 28 is "no space left".
  copy_file("temp.mem", "/dev/full");
  ASSERT_EQ(screen_.alerts().size(), 1u);
  EXPECT_EQ(screen_.alerts()[0].lines, (std::vector<std::string>{"Error BASE/2016  Write error: /dev/full", "(DOS Error 28)"}));
  screen_.choose(0);
  // Quit leaves copy_file by an exception, so nothing after the report runs.
  EXPECT_THROW(copy_file("temp.mem", "/dev/full"), QuitRun);
  EXPECT_EQ(screen_.error_bytes(), "\r\nError BASE/2016  Write error: /dev/full (DOS Error 28)");
}

}  // namespace
}  // namespace tables
