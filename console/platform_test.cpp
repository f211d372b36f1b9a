#include "console/platform.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "console/shell_command.h"
#include "testing/environment.h"
#include "testing/fake_downloader.h"
#include "testing/scratch_dir.h"

// What the platform layer answers alike on every platform; the answers that
// differ are in platform_posix_test.cpp and platform_windows_test.cpp.

namespace console {
namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::ScratchDir;
using testing_support::write_file;
using Names = std::vector<std::string>;

TEST(PlatformTest, DeleteMatchingDeletesOnlyTheMatches) {
  ScratchDir dir;
  for (const char* name : {"p1.htm", "p2.htm", "p1.txt", "searches.txt"}) write_file(name, "x");
  fs::create_directory("p3.htm");
  EXPECT_EQ(delete_matching("p*.htm"), 2);
  EXPECT_EQ(matching_files("*"), (Names{"p1.txt", "searches.txt"}));
  EXPECT_EQ(delete_matching("p*.htm"), 0);
  EXPECT_TRUE(fs::is_directory("p3.htm"));
}

TEST(PlatformTest, TheCurrentDirectoryComesBeforePath) {
  ScratchDir dir;
  fs::create_directories("bin1");
  fs::create_directories("bin2");
  testing_support::install_fake_downloader(fs::path("bin2") / "dravo1.exe");
  testing_support::ScopedVariable path(
      "PATH", testing_support::path_list({(dir.path() / "bin1").string(), (dir.path() / "bin2").string()}));
  const std::optional<std::string> on_path = find_program("dravo1.exe");
  ASSERT_TRUE(on_path);
  EXPECT_TRUE(fs::equivalent(*on_path, dir.path() / "bin2" / "dravo1.exe")) << *on_path;
  testing_support::install_fake_downloader("dravo1.exe");
  const std::optional<std::string> here = find_program("dravo1.exe");
  ASSERT_TRUE(here);
  EXPECT_EQ(fs::path(*here).parent_path(), fs::path("."));
  EXPECT_EQ(find_program("kordel3.exe"), std::nullopt);
}

// The path of the program holds what the shell of the platform would
// otherwise read as quotes, commands or escapes. (A "%" is left to the
// Windows test of the command line's form: wine's cmd.exe, unlike Windows',
// expands the value of a variable once more.)
TEST(PlatformTest, NoCharacterOfTheProgramPathIsInterpreted) {
  ScratchDir dir;
  const fs::path odd = dir.path() / "it's $(mkdir bad) `mkdir bad` ; a & mkdir bad & ^ !x! dir";
  fs::create_directories(odd);
  testing_support::install_fake_downloader(odd / "dravo1.exe");
  EXPECT_EQ(run_shell_command(program_command_line((odd / "dravo1.exe").string())), CommandStart::Started);
  EXPECT_EQ(read_file("p1.htm"), "fresh page\n");
  EXPECT_FALSE(fs::exists("bad"));
}

TEST(PlatformTest, AProgramThatIsMissingOrNoProgramCouldNotStart) {
  ScratchDir dir;
  write_file("dravo1.exe", "not a program");
  EXPECT_EQ(run_shell_command(program_command_line("no-such-downloader.exe")), CommandStart::CouldNotStart);
  EXPECT_EQ(run_shell_command(program_command_line((dir.path() / "dravo1.exe").string())), CommandStart::CouldNotStart);
}

}  // namespace
}  // namespace console
