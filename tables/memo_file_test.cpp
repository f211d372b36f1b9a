#include "tables/memo_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/scratch_dir.h"

namespace tables {
namespace {

using testing_support::from_hex;
using testing_support::read_file;
using testing_support::to_hex;
using testing_support::write_file;

TEST(MemoFile, NewFileIsOneHeaderBlock) {
  testing_support::ScratchDir dir;
  MemoFile memo;
  ASSERT_TRUE(memo.create("t.dbt").ok());
  std::string b = read_file("t.dbt");
  ASSERT_EQ(b.size(), 512u);
  EXPECT_EQ(to_hex(b.substr(0, 16)), "01 00 00 00 00 02 00 00 56 6f 73 74 72 65 6c 00");
  EXPECT_EQ(b.substr(16), std::string(496, '\0'));
}

TEST(MemoFile, TextsTakeLengthPlus512Over512Blocks) {
  testing_support::ScratchDir dir;
  MemoFile memo;
  ASSERT_TRUE(memo.create("t.dbt").ok());
  std::uint32_t block = 0;
  ASSERT_TRUE(memo.write_text(std::string(511, 'a'), &block).ok());
  EXPECT_EQ(block, 1u);
  // 511 bytes and the first 0x1A fill block 1; the second 0x1A lies in block
  // 2, which the next text overwrites.
  ASSERT_TRUE(memo.flush().ok());
  EXPECT_EQ(read_file("t.dbt").size(), 512u + 513);
  ASSERT_TRUE(memo.write_text(std::string(512, 'b'), &block).ok());
  EXPECT_EQ(block, 2u);
  ASSERT_TRUE(memo.write_text("c", &block).ok());
  EXPECT_EQ(block, 4u);
  ASSERT_TRUE(memo.flush().ok());
  std::string b = read_file("t.dbt");
  EXPECT_EQ(b.size(), 4 * 512u + 3);
  EXPECT_EQ(to_hex(b.substr(0, 4)), "05 00 00 00");
  EXPECT_EQ(b.substr(4 * 512), "c\x1a\x1a");
  EXPECT_EQ(b.substr(512 + 511, 1), "\x1a");
  EXPECT_EQ(b.substr(1024, 514), std::string(512, 'b') + "\x1a\x1a");

  MemoFile again;
  ASSERT_TRUE(again.open("t.dbt").ok());
  EXPECT_EQ(again.next_free_block(), 5u);
  std::string text;
  ASSERT_TRUE(again.read_text(1, &text).ok());
  EXPECT_EQ(text, std::string(511, 'a'));
  ASSERT_TRUE(again.read_text(2, &text).ok());
  EXPECT_EQ(text, std::string(512, 'b'));
  ASSERT_TRUE(again.read_text(40, &text).ok());
  EXPECT_EQ(text, "");
}

// Texts are held and written in blocks; the file ends up with the bytes it
// gets when every text is written at once, and a read sees every text.
TEST(MemoFile, HeldTextsGiveTheSameFile) {
  testing_support::ScratchDir dir;
  const std::vector<std::string> texts = {std::string(511, 'a'), "b", std::string(1200, 'c'), std::string(511, 'd'),
                                          std::string(512, 'e'), "f"};
  MemoFile at_once;
  MemoFile held;
  ASSERT_TRUE(at_once.create("once.dbt").ok());
  ASSERT_TRUE(held.create("held.dbt").ok());
  std::uint32_t block = 0;
  for (const std::string& text : texts) {
    ASSERT_TRUE(at_once.write_text(text, &block).ok());
    ASSERT_TRUE(at_once.flush().ok());
    ASSERT_TRUE(held.write_text(text, &block).ok());
  }
  EXPECT_EQ(read_file("held.dbt").size(), 512u);  // nothing written yet
  std::string text;
  ASSERT_TRUE(held.read_text(3, &text).ok());
  EXPECT_EQ(text, std::string(1200, 'c'));
  ASSERT_TRUE(held.write_text("g", &block).ok());
  ASSERT_TRUE(at_once.write_text("g", &block).ok());
  at_once.close();
  held.close();
  EXPECT_EQ(to_hex(read_file("held.dbt")), to_hex(read_file("once.dbt")));
}

// A header whose next free block lies far past the end of the file ("me 1"
// over it) puts the next text after the file's last block instead of
// stretching the file to some 400 GB.
TEST(MemoFile, NextFreeBlockPastTheEndGoesAfterTheLastBlock) {
  testing_support::ScratchDir dir;
  write_file("d.dbt", "me 1" + std::string(508, '\0') + "abc\x1a\x1a");
  MemoFile memo;
  ASSERT_TRUE(memo.open("d.dbt").ok());
  EXPECT_EQ(memo.next_free_block(), 2u);
  std::uint32_t block = 0;
  ASSERT_TRUE(memo.write_text("x", &block).ok());
  EXPECT_EQ(block, 2u);
  memo.close();
  const std::string b = read_file("d.dbt");
  ASSERT_EQ(b.size(), 1024u + 3);
  EXPECT_EQ(to_hex(b.substr(0, 4)), "03 00 00 00");
  EXPECT_EQ(b.substr(512, 5), "abc\x1a\x1a");
  EXPECT_EQ(b.substr(1024), "x\x1a\x1a");
}

TEST(MemoFile, ShortHeaderIsRefused) {
  testing_support::ScratchDir dir;
  write_file("s.dbt", from_hex("01 00"));
  MemoFile memo;
  EXPECT_EQ(memo.open("s.dbt").kind, IoStatus::Kind::Short);
  EXPECT_EQ(memo.open("absent.dbt").kind, IoStatus::Kind::Unopened);
}

}  // namespace
}  // namespace tables
