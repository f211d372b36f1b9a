#include "console/directory_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/scratch_dir.h"

namespace {

TEST(DirectoryLock, OneHolderAtATimeAndNothingLeftBehind) {
  testing_support::ScratchDir dir;
  {
    const console::DirectoryLock first;
    ASSERT_TRUE(first.held());
    const console::DirectoryLock second;
    EXPECT_FALSE(second.held());
  }
  const console::DirectoryLock after_release;
  EXPECT_TRUE(after_release.held());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
