/*
 * Checks that a directory lock admits one holder at a time, is freed by its destructor, leaves the
 * directory usable and does not reach other directories.
 */
#include "console/directory_lock.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

#include "testing/scratch_dir.h"

namespace console {
namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::write_file;

std::size_t entries_in(const fs::path& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++n;
  return n;
}

TEST(DirectoryLockTest, OneHolderAtATimeAndTheDirectoryStaysUsable) {
  testing_support::ScratchDir dir;
  auto first = std::make_unique<DirectoryLock>();
  ASSERT_TRUE(first->held());
  // Refused even within one process: on POSIX each open has an flock of its own, on Windows the
  // named mutex already exists.
  EXPECT_FALSE(DirectoryLock().held());
  EXPECT_EQ(entries_in(dir.path()), 0u);

  write_file("ti.dbf", "table");
  fs::rename("ti.dbf", "ti2.dbf");
  EXPECT_EQ(read_file("ti2.dbf"), "table");
  fs::create_directory("sub");
  EXPECT_TRUE(fs::remove("ti2.dbf"));

  // Has to come before `again`, because held() is settled in the constructor and not tried later.
  first.reset();
  DirectoryLock again;
  EXPECT_TRUE(again.held());
}

TEST(DirectoryLockTest, AnotherDirectoryHasALockOfItsOwn) {
  testing_support::ScratchDir one;
  DirectoryLock here;
  ASSERT_TRUE(here.held());
  {
    testing_support::ScratchDir other;
    EXPECT_TRUE(DirectoryLock().held());
  }
}

}  // namespace
}  // namespace console
