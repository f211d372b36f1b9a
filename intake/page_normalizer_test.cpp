#include "intake/page_normalizer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <random>
#include <string>

#include "intake/line_table.h"
#include "tables/text_rules.h"
#include "testing/scratch_dir.h"

namespace {

using testing_support::read_file;
using testing_support::ScratchDir;
using testing_support::to_hex;
using testing_support::write_file;

std::string converted(const std::string& input) {
  write_file("p1.htm", input);
  intake::convert_pages('p', 1);
  return read_file("p1.txt");
}

// `count` filler bytes (no CR, LF or blank).
std::string filler(std::size_t count) { return std::string(count, 'x'); }

struct Case {
  const char* what;
  std::string input;
  std::string output;
};

TEST(PageNormalizer, LineEndsAndTrailingBlanks) {
  ScratchDir dir;
  const Case cases[] = {
      {"empty input", "", ""},
      {"lone LF", "a\nb", "a\r\nb"},
      {"CR LF stays", "a\r\nb\r\n", "a\r\nb\r\n"},
      {"CR CR LF stays", "a\r\r\nb", "a\r\r\nb"},
      {"lone CR stays", "a\rb", "a\rb"},
      {"CR CR becomes CR", "a\r\rb", "a\rb"},
      {"three CRs become two", "a\r\r\rb", "a\r\rb"},
      {"four CRs become two", "a\r\r\r\rb", "a\r\rb"},
      {"CR at the very end", "a\r", "a\r"},
      {"other bytes pass", std::string("a\0\x1a\t\xff", 5), std::string("a\0\x1a\t\xff", 5)},
      {"blanks inside and before a line end stay", "a b  \r\nc", "a b  \r\nc"},
      {"short file loses trailing blanks", "abc   ", "abc"},
      {"CR LF then blanks", "abc\r\n  ", "abc\r\n"},
      {"only blanks", "     ", ""},
      {"LF then blanks", "a\n ", "a\r\n"},
      {"511 bytes ending in blanks", filler(508) + "   ", filler(508)},
      {"512 bytes ending in blanks keep them", filler(509) + "   ", filler(509) + "   "},
      {"1024 bytes ending in blanks keep them", filler(1021) + "   ", filler(1021) + "   "},
      // Blanks that end the last full piece are not the short piece's.
      {"blanks across the last seam", filler(510) + "     ", filler(510) + "  "},
      {"all-blank short piece", filler(512) + "   ", filler(512)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_hex(converted(c.input)), to_hex(c.output)) << c.what;
  }
}

// Bytes 512 and 513 (counted from 1) sit on the first seam.
TEST(PageNormalizer, SeamBetweenPiecesChangesNothing) {
  ScratchDir dir;
  const Case cases[] = {
      {"CR LF across the seam", filler(511) + "\r\n" + filler(87), filler(511) + "\r\n" + filler(87)},
      {"LF first in a piece", filler(512) + "\nab", filler(512) + "\r\nab"},
      {"CR CR across the seam", filler(511) + "\r\r" + filler(10), filler(511) + "\r" + filler(10)},
      {"CR CR LF across the seam", filler(511) + "\r\r\n" + filler(10), filler(511) + "\r\r\n" + filler(10)},
      {"CR CR CR LF across the seam", filler(511) + "\r\r\r\n", filler(511) + "\r\r\n"},
      {"CR run filling a piece", std::string(512, '\r') + "\r\nz", std::string(256, '\r') + "\r\nz"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_hex(converted(c.input)), to_hex(c.output)) << c.what;
  }
}

TEST(PageNormalizer, SixHundredBytePageWithSeamLineEnd) {
  ScratchDir dir;
  std::string page;
  while (page.size() < 511) page += "<td>cell</td>\r\n";
  page.resize(511);
  page += "\r\n";
  while (page.size() < 600) page += "ab\r\n";
  page.resize(600);
  const std::string text = converted(page);
  EXPECT_EQ(text.find("\r\r"), std::string::npos);
  EXPECT_EQ(text.substr(511, 2), "\r\n");
}

// The whole-file rule stated plainly, to hold the streaming copy against on
// inputs that cross the 512-byte seams and the read-buffer border.
std::string whole_file_rule(const std::string& input) {
  std::string out = text::replace_all(text::replace_all(input, "\n", "\r\n"), "\r\r", "\r");
  std::size_t drop = input.size() % 512;
  while (drop > 0 && !out.empty() && out.back() == ' ') {
    out.pop_back();
    --drop;
  }
  return out;
}

TEST(PageNormalizer, AgreesWithTheWholeFileRuleOnMixedBytes) {
  ScratchDir dir;
  std::mt19937 random(12345);
  const char alphabet[] = {'\r', '\n', ' ', 'a'};
  const std::size_t sizes[] = {1, 511, 512, 513, 1023, 1500, (1u << 20) - 3, (1u << 20) + 700, (2u << 20) + 1};
  for (std::size_t size : sizes) {
    std::string input(size, 'a');
    for (char& c : input) c = alphabet[random() % 4];
    // Long CR and blank runs over the read-buffer border.
    if (size > (1u << 20)) {
      for (std::size_t i = (1u << 20) - 5; i < (1u << 20) + 4; ++i) input[i] = '\r';
    }
    const std::string text = converted(input);
    ASSERT_EQ(text, whole_file_rule(input)) << "size " << size;
  }
  // Sparse line ends, as in pages: long runs are copied many bytes at a time,
  // and the line ends fall at every place within such a run.
  for (std::size_t size : sizes) {
    std::string input(size, 'a');
    for (char& c : input) {
      const unsigned pick = random() % 40;
      c = pick < 3 ? alphabet[pick] : static_cast<char>('b' + pick % 20);
    }
    ASSERT_EQ(converted(input), whole_file_rule(input)) << "sparse, size " << size;
  }
}

// The conversion hands back what it wrote: the same bytes as the text file,
// and a line table taken from them holds the lines of the file.
TEST(PageConversion, HandsBackTheTextFileAndItsLines) {
  ScratchDir dir;
  std::mt19937 random(777);
  const char alphabet[] = {'\r', '\n', ' ', 'a', '\x1a'};
  const std::size_t sizes[] = {0, 1, 2, 700, 5000, (1u << 20) + 10};
  long long number = 1;
  for (std::size_t size : sizes) {
    for (int variant = 0; variant < 3; ++variant, ++number) {
      std::string input(size, 'a');
      for (char& c : input) {
        const unsigned pick = random() % 23;
        c = pick < 5 ? alphabet[pick] : static_cast<char>('b' + pick);
      }
      if (variant == 1 && size > 0) input.back() = '\x1a';
      if (variant == 2 && size > 0) input.back() = '\r';
      write_file("p" + std::to_string(number) + ".htm", input);
    }
  }
  intake::PageConversion conversion('p', 1);
  intake::ConvertedPage page;
  intake::LineTable taken(7);
  intake::LineTable loaded(7);
  intake::PageFault fault;
  for (long long n = 1; n < number; ++n) {
    ASSERT_TRUE(conversion.convert(page, fault)) << n;
    ASSERT_EQ(fault.kind, intake::PageFault::Kind::None) << n;
    const std::string file = read_file("p" + std::to_string(n) + ".txt");
    ASSERT_EQ(std::string(page.bytes.data(), page.size), file) << n;
    taken.take_page(page);
    loaded.load_bytes(file);
    ASSERT_EQ(taken.line_count(), loaded.line_count()) << n;
    for (taken.go_first(), loaded.go_first(); !loaded.at_end(); taken.move_on(), loaded.move_on()) {
      ASSERT_EQ(taken.raw(), loaded.raw()) << n << " line " << loaded.position();
    }
  }
  EXPECT_FALSE(conversion.convert(page, fault));
}

// The loop may be left at any page (an error report's "Quit" throws out of
// it): the conversion still leaves the files of a whole conversion.
TEST(PageConversion, LeftEarlyStillConvertsEveryPageUpToTheFirstMissing) {
  ScratchDir dir;
  for (int n = 1; n <= 40; ++n) write_file("p" + std::to_string(n) + ".htm", "page " + std::to_string(n) + "\n");
  write_file("p42.htm", "after the gap\n");
  {
    intake::PageConversion conversion('p', 1);
    intake::ConvertedPage page;
    intake::PageFault fault;
    ASSERT_TRUE(conversion.convert(page, fault));
    EXPECT_EQ(std::string(page.bytes.data(), page.size), "page 1\r\n");
  }
  for (int n = 1; n <= 40; ++n) EXPECT_EQ(read_file("p" + std::to_string(n) + ".txt"), "page " + std::to_string(n) + "\r\n");
  EXPECT_FALSE(std::filesystem::exists("p41.txt"));
  EXPECT_FALSE(std::filesystem::exists("p42.txt"));
}

// A page whose text file cannot be created is handed out with its text and
// the fault, in its place among the others; the numbers run up to the
// largest one.
TEST(PageConversion, PagesInOrderUpToTheLargestNumber) {
  ScratchDir dir;
  const long long largest = std::numeric_limits<long long>::max();
  for (long long n = largest - 2; n != largest; ++n) write_file("p" + std::to_string(n) + ".htm", "x\n");
  write_file("p" + std::to_string(largest) + ".htm", "last\n");
  std::filesystem::create_directory("p" + std::to_string(largest - 1) + ".txt");
  intake::PageConversion conversion('p', largest - 2);
  intake::ConvertedPage page;
  intake::PageFault fault;
  EXPECT_TRUE(conversion.convert(page, fault));
  EXPECT_EQ(fault.kind, intake::PageFault::Kind::None);
  ASSERT_TRUE(conversion.convert(page, fault));
  EXPECT_EQ(fault.kind, intake::PageFault::Kind::NotCreated);
  EXPECT_EQ(std::string(page.bytes.data(), page.size), "x\r\n");
  ASSERT_TRUE(conversion.convert(page, fault));
  EXPECT_EQ(std::string(page.bytes.data(), page.size), "last\r\n");
  EXPECT_FALSE(conversion.convert(page, fault));
  EXPECT_FALSE(conversion.convert(page, fault));
}

TEST(PageNormalizer, HeldBlanksAcrossTheReadBuffer) {
  ScratchDir dir;
  const std::string head = filler((1u << 20) - 40) + std::string(40, ' ');
  EXPECT_EQ(converted(head + std::string(100, ' ')), head);
  EXPECT_EQ(converted(head + std::string(100, ' ') + "z"), head + std::string(100, ' ') + "z");
}

TEST(ConvertPages, StopsAtTheFirstMissingNumber) {
  ScratchDir dir;
  write_file("p1.htm", "one\n");
  write_file("p2.htm", "two\n");
  write_file("p4.htm", "four\n");
  write_file("p2.txt", "an older and longer page text");
  intake::convert_pages('p', 1);
  EXPECT_EQ(read_file("p1.txt"), "one\r\n");
  EXPECT_EQ(read_file("p2.txt"), "two\r\n");
  EXPECT_FALSE(std::filesystem::exists("p3.txt"));
  EXPECT_FALSE(std::filesystem::exists("p4.txt"));
}

TEST(ConvertPages, ZeroNegativeNumbersAndOtherPrefix) {
  ScratchDir dir;
  EXPECT_EQ(intake::page_file_name('p', -3, ".htm"), "p-3.htm");
  EXPECT_EQ(intake::page_file_name('q', 0, ".txt"), "q0.txt");
  write_file("q-1.htm", "m\n");
  write_file("q0.htm", "z\n");
  write_file("q1.htm", "o\n");
  write_file("p0.htm", "not a citation page");
  intake::convert_pages('q', -1);
  EXPECT_EQ(read_file("q-1.txt"), "m\r\n");
  EXPECT_EQ(read_file("q0.txt"), "z\r\n");
  EXPECT_EQ(read_file("q1.txt"), "o\r\n");
  EXPECT_FALSE(std::filesystem::exists("p0.txt"));
}

// An input that cannot be opened reads as no bytes at all.
TEST(ConvertPages, UnreadableInputGivesAnEmptyOutput) {
  ScratchDir dir;
  write_file("p1.txt", "text of an earlier run");
  intake::convert_page("p1.htm", "p1.txt");
  ASSERT_TRUE(std::filesystem::exists("p1.txt"));
  EXPECT_EQ(read_file("p1.txt"), "");
}

// A directory stands for a page text file that cannot be replaced: it stays,
// and the next page is still converted.
TEST(ConvertPages, OutputThatCannotBeReplacedIsKept) {
  ScratchDir dir;
  write_file("p1.htm", "one\n");
  write_file("p2.htm", "two\n");
  std::filesystem::create_directory("p1.txt");
  write_file("p1.txt/inside", "kept");
  intake::convert_pages('p', 1);
  EXPECT_EQ(read_file("p1.txt/inside"), "kept");
  EXPECT_EQ(read_file("p2.txt"), "two\r\n");
}

}  // namespace
