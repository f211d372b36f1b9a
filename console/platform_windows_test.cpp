/*
 * Compares what the platform calls answer with exact names, paths and command lines. The order of
 * steps within a test matters: the program is installed first in the last PATH entry, then in the
 * one before it, then in the current directory, and each search must find the nearer copy. The
 * quoting test also reads back the environment variable that program_command_line sets in this
 * process.
 */
#include "console/platform.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <windows.h>

#include "testing/environment.h"
#include "testing/fake_downloader.h"
#include "testing/scratch_dir.h"

// The Windows answers: names match without regard to case, ".\" for the
// current directory, PATH split at ";" (its entries may stand in quotes),
// only programs and batch files run, cmd.exe's quoting.

namespace console {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;
using testing_support::write_file;
using Names = std::vector<std::string>;

TEST(MatchingFilesTest, WildcardsMatchRegularFilesWithoutRegardToCase) {
  ScratchDir dir;
  for (const char* name : {"p1.htm", "p2.htm", "p10.htm", "p1.txt", "q1.htm", "P3.HTM", "p1.htm.bak"}) write_file(name, "x");
  fs::create_directory("p9.htm");
  const struct {
    const char* pattern;
    Names names;
  } cases[] = {
      {"p*.htm", {"P3.HTM", "p1.htm", "p10.htm", "p2.htm"}},
      {"P?.HTM", {"P3.HTM", "p1.htm", "p2.htm"}},
      {"*.txt", {"p1.txt"}},
      {"P1.htm", {"p1.htm"}},
      {"*1*", {"p1.htm", "p1.htm.bak", "p1.txt", "p10.htm", "q1.htm"}},
      {"x*", {}},
      {"p9.htm", {}},
      {"", {}},
  };
  // Upper case is used for the match alone: names come back in their own spelling and sort by
  // bytes, so "P3.HTM" precedes "p1.htm".
  for (const auto& c : cases) EXPECT_EQ(matching_files(c.pattern), c.names) << c.pattern;
  // The four are "P3.HTM", "p1.htm", "p10.htm" and "p2.htm"; the directory "p9.htm" is not
  // counted.
  EXPECT_EQ(delete_matching("p*.htm"), 4);
}

TEST(FindProgramTest, DotBackslashAndPathAtSemicolons) {
  ScratchDir dir;
  fs::create_directories("bin 1;x");
  fs::create_directories("bin2");
  testing_support::install_fake_downloader("bin2\\dravo1.exe");
  // The first entry needs its quotes because of the ";" in the name; the second ends in a
  // backslash, which must not be doubled when the name is joined on.
  testing_support::ScopedVariable path("PATH", "\"" + (dir.path() / "bin 1;x").string() + "\";" +
                                                   (dir.path() / "bin2").string() + "\\");
  EXPECT_EQ(find_program("dravo1.exe"), (dir.path() / "bin2").string() + "\\dravo1.exe");
  testing_support::install_fake_downloader("bin 1;x\\dravo1.exe");
  EXPECT_EQ(find_program("dravo1.exe"), (dir.path() / "bin 1;x").string() + "\\dravo1.exe");
  testing_support::install_fake_downloader("dravo1.exe");
  EXPECT_EQ(find_program("dravo1.exe"), ".\\dravo1.exe");
}

TEST(FindProgramTest, SkipsFilesThatAreNoProgramAndDirectories) {
  ScratchDir dir;
  write_file("dravo1.exe", "not a program");
  fs::create_directories("bin\\dravo1.exe");
  // The first two bytes decide, so this text passes for a program; it is only looked up, not
  // started.
  write_file("bin\\kordel3.exe", "MZ and the rest");
  testing_support::ScopedVariable path("PATH", (dir.path() / "bin").string());
  EXPECT_EQ(find_program("dravo1.exe"), std::nullopt);
  EXPECT_EQ(find_program("kordel3.exe"), (dir.path() / "bin").string() + "\\kordel3.exe");
}

TEST(ProgramCommandLineTest, DoubleQuotesAndPercentOutsideThem) {
  EXPECT_EQ(program_command_line(".\\dravo1.exe"), "\".\\dravo1.exe\"");
  EXPECT_EQ(program_command_line("C:\\a %PATH% b\\dravo1.exe"), "\"%PATDBF_PROGRAM%\"");
  char handed_over[MAX_PATH] = {};
  ::GetEnvironmentVariableA("PATDBF_PROGRAM", handed_over, MAX_PATH);
  EXPECT_STREQ(handed_over, "C:\\a %PATH% b\\dravo1.exe");
}

}  // namespace
}  // namespace console
