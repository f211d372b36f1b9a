/*
 * Checks NtxIndex from two sides: the bytes it leaves on disk and the pairs it hands back in
 * order. The byte tests flush or close the index before they read the file, because changed pages
 * stay in memory until then. The order tests hold the index against a std::set of (key, record)
 * pairs or against answers worked out by hand. Tests that make files declare a ScratchDir before
 * any index, so it is destroyed after them.
 */
#include "tables/ntx_index.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "testing/scratch_dir.h"

namespace tables {
namespace {

using testing_support::read_file;
using testing_support::to_hex;

using Pair = std::pair<std::string, std::uint32_t>;

// Reads four bytes, lowest first: the loop starts at the last one, so 00 04 00 00 gives 1024. at()
// throws when the field runs past the end of the bytes.
std::uint32_t get(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b.at(at + static_cast<std::size_t>(i)));
  return v;
}

// The casts to unsigned char keep a byte of 0x80 or more from being sign-extended into the upper
// bits.
std::uint32_t get16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b.at(at)) | (static_cast<std::uint32_t>(static_cast<unsigned char>(b.at(at + 1))) << 8);
}

std::vector<Pair> pairs_of(NtxIndex& index) {
  std::vector<Pair> out;
  for (const IndexEntry& e : index.all_entries()) out.emplace_back(e.key, e.record);
  return out;
}

// The number is taken modulo 997, so 5 and 1002 both give "k5" and different records come to share
// a key. A key length of 0 cuts the text to nothing.
std::string key_text(int n, int key_length) {
  std::string k = "k" + std::to_string(n % 997);
  k.resize(static_cast<std::size_t>(key_length), ' ');
  return k;
}

TEST(NtxMaxKeys, FollowsTheFormula) {
  EXPECT_EQ(ntx_max_keys(10), 50);
  // 1022 / 25 is 40, less 1 is 39, and an odd result above 2 drops to 38.
  EXPECT_EQ(ntx_max_keys(15), 38);
  EXPECT_EQ(ntx_max_keys(64), 12);
  EXPECT_EQ(ntx_max_keys(74), 10);
  EXPECT_EQ(ntx_max_keys(80), 10);
  // 1022 / 266 is 3, less 1 leaves 2, which is already even.
  EXPECT_EQ(ntx_max_keys(256), 2);
  EXPECT_EQ(ntx_max_keys(1), 90);
}

TEST(NtxIndexFile, HeaderPageBytes) {
  testing_support::ScratchDir dir;
  NtxIndex index;
  ASSERT_TRUE(index.create("nr.ntx", "nr", 10, true, {{"n1        ", 2}}).ok());
  ASSERT_TRUE(index.close().ok());
  std::string b = read_file("nr.ntx");
  ASSERT_EQ(b.size(), 2048u);
  // Low byte first: the root page at 1024 (byte 4), no free page (byte 8), 18 as key length + 8,
  // the key length 10, at most 50 and at least 25 keys a page, and the expression from byte 22.
  EXPECT_EQ(to_hex(b.substr(0, 24)), "06 00 01 00 00 04 00 00 00 00 00 00 12 00 0a 00 00 00 32 00 19 00 6e 72");
  EXPECT_EQ(b.substr(24, 254), std::string(254, '\0'));
  // The unique flag stands behind the 256 bytes of the expression field: 22 + 256 = 278.
  EXPECT_EQ(b[278], 1);
  // The key page is compared with itself here, so this line only shows that header bytes 279 to
  // 1023 are zero.
  EXPECT_EQ(b.substr(279), std::string(1024 - 279 + 1024, '\0').substr(0, 1024 - 279) + b.substr(1024));
  // Key page: one key, offsets of the 51 slots in order, slot 0 holds it.
  std::string page = b.substr(1024);
  EXPECT_EQ(to_hex(page.substr(0, 6)), "01 00 68 00 7a 00");  // 2 + 2*51 = 104, +18
  // An item is a child offset (0 in a leaf), the record number and then the key, four bytes each
  // for the first two, so the key begins at 104 + 8 = 112.
  EXPECT_EQ(to_hex(page.substr(104, 8)), "00 00 00 00 02 00 00 00");
  EXPECT_EQ(page.substr(112, 10), "n1        ");
}

// Random inserts and removes against a std::set, for a page size of 2 keys
// (key length 256) and of 50 keys (key length 10), through close and reopen.
class NtxRandomChanges : public ::testing::TestWithParam<int> {};

// The set orders its pairs by key bytes and then record number, the order the index promises, so
// both can be compared element by element.
TEST_P(NtxRandomChanges, AgreeWithASortedSet) {
  testing_support::ScratchDir dir;
  const int key_length = GetParam();
  std::mt19937 random(7);
  std::set<Pair> expected;
  std::vector<IndexEntry> start;
  for (std::uint32_t r = 1; r <= 300; ++r) expected.emplace(key_text(static_cast<int>(random() % 5000), key_length), r);
  for (const Pair& p : expected) start.push_back({p.first, p.second});
  {
    NtxIndex index;
    ASSERT_TRUE(index.create("x.ntx", "c", key_length, false, start).ok());
    ASSERT_EQ(pairs_of(index), std::vector<Pair>(expected.begin(), expected.end()));
    std::uint32_t next_record = 301;
    for (int step = 0; step < 6000; ++step) {
      if (random() % 2 == 0 || expected.empty()) {
        // The record number is fresh each time, so the pair is never a repeat and the insert must
        // succeed even when the key is already there.
        Pair p{key_text(static_cast<int>(random() % 5000), key_length), next_record++};
        EXPECT_TRUE(index.insert(p.first, p.second));
        expected.insert(p);
      } else {
        auto it = expected.begin();
        std::advance(it, static_cast<long>(random() % expected.size()));
        EXPECT_TRUE(index.remove(it->first, it->second));
        expected.erase(it);
      }
      if (step % 1000 == 0) {
        ASSERT_EQ(pairs_of(index), std::vector<Pair>(expected.begin(), expected.end()));
      }
    }
    // Every key made by key_text begins with "k", so this one cannot be present.
    EXPECT_FALSE(index.remove("absent", 1));
    ASSERT_TRUE(index.close().ok());
  }
  NtxIndex again;
  ASSERT_TRUE(again.open("x.ntx").ok());
  EXPECT_EQ(pairs_of(again), std::vector<Pair>(expected.begin(), expected.end()));
  // Remove everything; the tree shrinks back to one empty root.
  for (const Pair& p : expected) ASSERT_TRUE(again.remove(p.first, p.second));
  EXPECT_TRUE(again.all_entries().empty());
  EXPECT_FALSE(again.first());
}

INSTANTIATE_TEST_SUITE_P(KeyLengths, NtxRandomChanges, ::testing::Values(10, 256, 64));

TEST(NtxIndexFile, BuildsBalancedTreesOfEverySize) {
  testing_support::ScratchDir dir;
  for (int key_length : {256, 10}) {
    for (std::uint32_t n = 0; n < 200; ++n) {
      std::vector<IndexEntry> sorted;
      for (std::uint32_t r = 1; r <= n; ++r) sorted.push_back({key_text(static_cast<int>(r), 0) + "", r});
      // All keys become equal blanks, leaving the record number alone to decide the order. The
      // empty key passed to remove() below has to be blank-filled to match them.
      for (auto& e : sorted) e.key = std::string(static_cast<std::size_t>(key_length), ' ');
      NtxIndex index;
      ASSERT_TRUE(index.create("b.ntx", "c", key_length, false, sorted).ok());
      ASSERT_EQ(index.all_entries().size(), n);
      for (std::uint32_t r = 1; r <= n; ++r) {
        ASSERT_TRUE(index.remove(std::string(), r)) << n << " " << r;
      }
    }
  }
}

// Emptied pages are chained from the header through slot 0's child pointer
// and taken again before the file grows.
TEST(NtxIndexFile, FreedPagesAreChainedAndReused) {
  testing_support::ScratchDir dir;
  std::vector<IndexEntry> sorted;
  for (std::uint32_t r = 1; r <= 2000; ++r) sorted.push_back({std::string(10, ' '), r});
  NtxIndex index;
  ASSERT_TRUE(index.create("f.ntx", "c", 10, false, sorted).ok());
  for (std::uint32_t r = 1; r <= 1500; ++r) ASSERT_TRUE(index.remove(std::string(10, ' '), r));
  ASSERT_TRUE(index.flush().ok());
  const std::string b = read_file("f.ntx");
  std::uint32_t free_pages = 0;
  // Offset 8 of the header holds the first free page. In a page, the two bytes at 2 give the place
  // of slot 0, whose first four bytes lead to the next free page; 0 ends the chain.
  for (std::uint32_t at = get(b, 8); at != 0; at = get(b, at + get16(b, at + 2))) {
    ASSERT_LT(at + 1024, b.size() + 1);
    EXPECT_EQ(get16(b, at), 0u);  // no keys in a free page
    // The bound ends the loop if the chain should run in a circle.
    ASSERT_LT(++free_pages, 1000u);
  }
  EXPECT_GT(free_pages, 10u);
  for (std::uint32_t r = 3000; r < 3300; ++r) ASSERT_TRUE(index.insert("x", r));
  ASSERT_TRUE(index.close().ok());
  // An unchanged size shows that the pages needed for the 300 new pairs came from the chain. 2000
  // - 1500 + 300 leaves the 800 pairs counted below.
  EXPECT_EQ(read_file("f.ntx").size(), b.size());
  NtxIndex again;
  ASSERT_TRUE(again.open("f.ntx").ok());
  EXPECT_EQ(again.all_entries().size(), 800u);
}

TEST(NtxIndexFile, FindNextAndPrevious) {
  testing_support::ScratchDir dir;
  NtxIndex index;
  std::vector<IndexEntry> sorted = {{"n1  ", 2}, {"n10 ", 1}, {"n11 ", 3}, {"n11 ", 4}};
  ASSERT_TRUE(index.create("f.ntx", "nr", 4, false, sorted).ok());
  EXPECT_EQ(index.find("n1")->record, 2u);
  EXPECT_EQ(index.find("n11")->record, 3u);
  // No key starts with "n0", so the first one above it, "n1  ", is the answer.
  EXPECT_EQ(index.find("n0")->record, 2u);
  EXPECT_FALSE(index.find("o"));
  EXPECT_EQ(index.next_after("n11 ", 3)->record, 4u);
  EXPECT_FALSE(index.next_after("n11 ", 4));
  EXPECT_EQ(index.prev_before("n10 ", 1)->record, 2u);
  EXPECT_FALSE(index.prev_before("n1  ", 2));
  EXPECT_EQ(index.last()->record, 4u);
}

TEST(NtxIndexFile, UniqueRefusesAnEqualKey) {
  testing_support::ScratchDir dir;
  NtxIndex index;
  ASSERT_TRUE(index.create("u.ntx", "c", 2, true, {{"ab", 1}}).ok());
  // The record number differs, but a unique index refuses on the key alone.
  EXPECT_FALSE(index.insert("ab", 2));
  EXPECT_TRUE(index.insert("ac", 3));
  EXPECT_EQ(index.all_entries().size(), 2u);
}

}  // namespace
}  // namespace tables
