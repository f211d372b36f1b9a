/*
 * Checks file matching, program search and sh quoting against exact results. Files are made under
 * relative names, so the tests depend on ScratchDir being the working directory while they run.
 * The search tests also replace PATH for their own length, because find_program reads it anew at
 * each call.
 */
#include "console/platform.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "testing/scratch_dir.h"

namespace console {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;
using testing_support::write_file;
using Names = std::vector<std::string>;

void make_executable(const fs::path& path, std::string_view script = "#!/bin/sh\n") {
  write_file(path, script);
  fs::permissions(path, fs::perms::owner_all);
}

TEST(MatchingFilesTest, WildcardsMatchRegularFilesOnly) {
  ScratchDir dir;
  for (const char* name : {"p1.htm", "p2.htm", "p10.htm", "p1.txt", "q1.htm", "P3.HTM", "p1.htm.bak"}) write_file(name, "x");
  // The name fits "p*.htm", yet no case expects it: a directory is not a regular file.
  fs::create_directory("p9.htm");
  const struct {
    const char* pattern;
    Names names;
  } cases[] = {
      {"p*.htm", {"p1.htm", "p10.htm", "p2.htm"}},
      {"p?.htm", {"p1.htm", "p2.htm"}},
      {"*.txt", {"p1.txt"}},
      {"p1.htm", {"p1.htm"}},
      {"*", {"P3.HTM", "p1.htm", "p1.htm.bak", "p1.txt", "p10.htm", "p2.htm", "q1.htm"}},
      {"*1*", {"p1.htm", "p1.htm.bak", "p1.txt", "p10.htm", "q1.htm"}},
      {"x*", {}},
      {"p9.htm", {}},
      {"", {}},
  };
  // Names sort by bytes: "P" comes before "p", and "p10.htm" before "p2.htm" because "1" is less
  // than "2".
  for (const auto& c : cases) EXPECT_EQ(matching_files(c.pattern), c.names) << c.pattern;
}

// The POSIX answers: case counts, "./" for the current directory, PATH split
// at ":", only files with the execute bit run, sh's single quotes.

// Sets PATH for one test and puts the old value back.
class PathOverride {
 public:
  explicit PathOverride(const std::string& path) {
    // Copied before setenv, which may make the pointer from getenv invalid.
    if (const char* old = std::getenv("PATH")) old_ = old;
      setenv("PATH", path.c_str(), 1);
  }
  ~PathOverride() { setenv("PATH", old_.c_str(), 1); }

 private:
  std::string old_;
};

TEST(FindProgramTest, CurrentDirectoryThenPath) {
  ScratchDir dir;
  fs::create_directories("bin1");
  fs::create_directories("bin2");
  make_executable("bin2/dravo1.exe");
  // "bin1" is empty, so the search has to go on past the first entry to find the program in
  // "bin2".
  PathOverride path((dir.path() / "bin1").string() + ":" + (dir.path() / "bin2").string());
  EXPECT_EQ(find_program("dravo1.exe"), (dir.path() / "bin2" / "dravo1.exe").string());
  make_executable("dravo1.exe");
  EXPECT_EQ(find_program("dravo1.exe"), "./dravo1.exe");
  EXPECT_EQ(find_program("kordel3.exe"), std::nullopt);
}

TEST(FindProgramTest, SkipsFilesThatCannotRunAndDirectories) {
  ScratchDir dir;
  // Two decoys: this file lacks the execute bit, and the directory made below has it but is no
  // regular file.
  write_file("dravo1.exe", "not a program");
  fs::create_directories("bin/dravo1.exe");
  PathOverride path((dir.path() / "bin").string());
  EXPECT_EQ(find_program("dravo1.exe"), std::nullopt);
}

TEST(ProgramCommandLineTest, SingleQuotesForSh) {
  EXPECT_EQ(program_command_line("./dravo1.exe"), "'./dravo1.exe'");
  EXPECT_EQ(program_command_line("a'b"), "'a'\\''b'");
}

}  // namespace
}  // namespace console
