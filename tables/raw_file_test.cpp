/*
 * Runs RawFile on real files: bytes written at far offsets must come back from there, and read_at
 * must accept the end of the file with a smaller count where read_exact reports Short.
 */
#include "tables/raw_file.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/scratch_dir.h"

namespace tables {
namespace {

// Offsets past 2 GiB and 4 GiB, where a 32-bit offset would wrap or turn
// negative. The file is sparse where the file system allows it.
TEST(RawFileTest, ReadsAndWritesAboveTwoAndFourGiB) {
  testing_support::ScratchDir dir;
  RawFile file;
  ASSERT_EQ(file.create("big.dbf"), 0);
  const std::uint64_t past_2g = (std::uint64_t{1} << 31) + 7;
  // Cut to 32 bits this is 3, so a wrapped write would leave size() far below past_4g + 4.
  const std::uint64_t past_4g = (std::uint64_t{1} << 32) + 3;
  ASSERT_TRUE(file.write_at(past_2g, "two", 3).ok());
  ASSERT_TRUE(file.write_at(past_4g, "four", 4).ok());
  EXPECT_EQ(file.size(), past_4g + 4);

  char got[4] = {};
  ASSERT_TRUE(file.read_exact(past_2g, got, 3).ok());
  EXPECT_EQ(std::string(got, 3), "two");
  ASSERT_TRUE(file.read_exact(past_4g, got, 4).ok());
  EXPECT_EQ(std::string(got, 4), "four");
  // Only three bytes follow this offset.
  EXPECT_EQ(file.read_exact(past_4g + 1, got, 4).kind, IoStatus::Kind::Short);

  // Keeps just the "t" of "two".
  ASSERT_TRUE(file.truncate(past_2g + 1).ok());
  EXPECT_EQ(file.size(), past_2g + 1);
  ASSERT_TRUE(file.truncate(10).ok());
  file.close();
}

TEST(RawFileTest, TheEndOfTheFileIsNoError) {
  testing_support::ScratchDir dir;
  RawFile file;
  ASSERT_EQ(file.create("t.dbf"), 0);
  ASSERT_TRUE(file.write_at(0, "abc", 3).ok());
  char got[8] = {};
  // Neither read can yield 99, so a count left unset shows.
  std::size_t n = 99;
  ASSERT_TRUE(file.read_at(1, got, 8, &n).ok());
  EXPECT_EQ(n, 2u);
  ASSERT_TRUE(file.read_at(10, got, 8, &n).ok());
  EXPECT_EQ(n, 0u);
  RawFile missing;
  EXPECT_NE(missing.open_existing("none.dbf"), 0);
  EXPECT_FALSE(missing.is_open());
}

}  // namespace
}  // namespace tables
