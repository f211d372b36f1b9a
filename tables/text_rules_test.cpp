/*
 * Pins down the edge behaviour of the text functions: absent markers, empty pieces, positions
 * outside the text, bytes above 127 and malformed numbers. Several tests walk a local table of
 * inputs and expected results, streaming the row's input into the failure message. The checks are
 * EXPECT macros, so one bad row does not hide the rows after it. The tests share no state and can
 * run in any order. Some expectations combine functions, since callers add offsets to the result
 * of find and pass it on to from.
 */
#include "tables/text_rules.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(TextRulesTest, Search) {
  const struct {
    std::string_view s, piece;
    std::size_t first, last;
  } cases[] = {
      {"abcabc", "bc", 2, 5}, {"abc", "", 0, 0},   {"", "", 0, 0},      {"ab", "abc", 0, 0},
      {"abc", "abc", 1, 1},   {"abc", "x", 0, 0},  {"aaa", "aa", 1, 2}, {std::string_view("a\0b", 3), std::string_view("\0", 1), 2, 2},
  };
  // The row "aaa" / "aa" gives 1 and 2, so occurrences may overlap when searching, unlike in
  // replace_all. The row with a zero byte passes explicit lengths, because a view made from a
  // plain literal would end at that byte.
  for (const auto& c : cases) {
    EXPECT_EQ(find(c.s, c.piece), c.first) << c.s << " / " << c.piece;
    EXPECT_EQ(find_last(c.s, c.piece), c.last) << c.s << " / " << c.piece;
    EXPECT_EQ(contains(c.s, c.piece), c.first > 0) << c.s << " / " << c.piece;
  }
  EXPECT_FALSE(contains("abc", ""));
}

TEST(TextRulesTest, SearchFromOffset) {
  constexpr std::size_t npos = std::string_view::npos;
  const struct {
    std::string_view s, piece;
    std::size_t start, at;
  } cases[] = {
      {"<TD>a</TD><TITLE>x", "<TITLE>", 0, 10}, {"<TD>a</TD><TITLE>x", "<TITLE>", 10, 10},
      {"<TD>a</TD><TITLE>x", "<TITLE>", 11, npos}, {"abcabc", "bc", 2, 4},
      {"+1\">+1\">", "+1\">", 1, 4},           {"xxQxxQyy", "xQy", 0, 4},
      {"abc", "abc", 0, 0},                     {"abc", "bc", 3, npos},
      {"abc", "", 0, npos},                     {"ab", "abc", 0, npos},
      {"abc", "c", 4, npos},                    {std::string_view("a\0b\0c", 5), std::string_view("\0c", 2), 0, 3},
  };
  // Offsets here count from 0, unlike the positions of find. In "xxQxxQyy" the piece "xQy" nearly
  // matches at 1, where "xQ" is followed by x, and really matches at 4. A start beyond the end, as
  // in "abc" from 4, must give npos.
  for (const auto& c : cases) EXPECT_EQ(search(c.s, c.piece, c.start), c.at) << c.s << " / " << c.piece;
  // Long texts of few letters: many places where some bytes of the piece match.
  std::string page;
  // The term i / 13 shifts the pattern by one letter every 13 characters, so the page does not
  // simply repeat every five. At i = 13 the index is (91 + 1) % 5 = 2, where the plain cycle would
  // give 1.
  for (unsigned i = 0; i < 3000; ++i) page += "ab<c "[(i * 7 + i / 13) % 5];
  for (std::string_view piece : {"a", "<c", "ab<c ", "c a", "b<cab", "zz", "a b<c ab"}) {
    for (std::size_t from : {0u, 1u, 17u, 2990u}) {
      // The standard find serves as the reference. An empty piece must stay out of this list: the
      // standard find reports it at the start offset, while search gives npos.
      EXPECT_EQ(search(page, piece, from), std::string_view(page).find(piece, from)) << piece << " from " << from;
    }
  }
  // Padding after a line: the last occurrence is found through the blanks.
  EXPECT_EQ(find_last(std::string("a<BR>b<BR>c") + std::string(15000, ' '), "<BR>"), 7u);
}

TEST(TextRulesTest, FromPosition) {
  const struct {
    long p;
    std::string_view rest;
  } cases[] = {{0, "abc"}, {1, "abc"}, {2, "bc"}, {3, "c"}, {4, ""}, {5, ""}, {-1, "c"}, {-2, "bc"}, {-3, "abc"}, {-7, "abc"}};
  // For "abc", -2 starts at the second character, and -7 reaches past the front and is held at the
  // first.
  for (const auto& c : cases) EXPECT_EQ(from("abc", c.p), c.rest) << c.p;
  EXPECT_EQ(from("", -1), "");
  EXPECT_EQ(from("", 0), "");
}

TEST(TextRulesTest, CharactersFromPosition) {
  const struct {
    long p, k;
    std::string_view piece;
  } cases[] = {
      {1, 2, "ab"}, {0, 2, "ab"}, {2, 0, ""}, {2, -1, ""}, {2, 10, "bcd"}, {5, 1, ""}, {9, 9, ""}, {-2, 1, "c"}, {-9, 2, "ab"},
  };
  // The start is settled before the characters are counted: -9 on "abcd" is held at the first
  // character and still yields two, "ab", so the overshoot does not use up the count.
  for (const auto& c : cases) EXPECT_EQ(sub("abcd", c.p, c.k), c.piece) << c.p << "," << c.k;
  EXPECT_EQ(left("abc", 2), "ab");
  EXPECT_EQ(left("abc", 0), "");
  EXPECT_EQ(left("abc", -1), "");
  EXPECT_EQ(left("abc", 9), "abc");
}

// An absent marker gives position 0, and callers do arithmetic on that 0 without testing it. These
// cases fix what comes out, so changing the 0 would change results elsewhere.
TEST(TextRulesTest, ConsequencesOfAnAbsentMarker) {
  EXPECT_EQ(before_first("Title: x", ":"), "Title");
  EXPECT_EQ(before_first("no marker", ":"), "");
  // The text from the search position of X plus 2 starts at the second
  // character when X is absent.
  EXPECT_EQ(from("abc", static_cast<long>(find("abc", ":")) + 2), "bc");
  // The colon is at 3, and adding 2 gives 5, which skips the colon and the blank after it.
  EXPECT_EQ(from("ab: c", static_cast<long>(find("ab: c", ":")) + 2), "c");
  // Last-occurrence position minus 10, X absent: the last 10 characters.
  EXPECT_EQ(from("0123456789abcdef", static_cast<long>(find_last("0123456789abcdef", "X")) - 10), "6789abcdef");
  // Here 0 - 10 asks for the last ten characters of a text of five, which gives the whole text.
  EXPECT_EQ(from("short", static_cast<long>(find_last("short", "X")) - 10), "short");
  EXPECT_EQ(after_first("a:b:c", ":"), "b:c");
  EXPECT_EQ(after_first("abc", ":"), "abc");
  EXPECT_EQ(after_last("a:b:c", ":"), "c");
  EXPECT_EQ(after_last("abc", ":"), "abc");
}

TEST(TextRulesTest, ReplaceEvery) {
  const struct {
    std::string_view s, piece, by, result;
  } cases[] = {
      {"aaa", "aa", "b", "ba"},
      {"\r\r\r", "\r\r", "\r", "\r\r"},
      {"abc", "", "x", "abc"},
      {"ab", "abc", "x", "ab"},
      {"a-b-c", "-", "", "abc"},
      {"aXa", "a", "aa", "aaXaa"},
      {"", "a", "b", ""},
  };
  // "\r\r\r" must give two returns: the first pair becomes one and the third is copied. Examining
  // the result again would shrink it to one, and with "a" replaced by "aa" it would never finish.
  for (const auto& c : cases) EXPECT_EQ(replace_all(c.s, c.piece, c.by), c.result) << c.s;
  EXPECT_EQ(remove_all("a b c", " "), "abc");
}

TEST(TextRulesTest, Trims) {
  // The trim stops at the last tab, so the blank before that tab stays too.
  EXPECT_EQ(trim_right(" \tab \t  "), " \tab \t");
  EXPECT_EQ(trim_left(" \t\r\nab "), "ab ");
  // A form feed is not among the characters removed on the left.
  EXPECT_EQ(trim_left("\fab"), "\fab");
  EXPECT_EQ(trim(" \r\n ab  "), "ab");
  // Right first: trailing tabs are not removed even after the left trim.
  EXPECT_EQ(trim("  ab\t "), "ab\t");
  EXPECT_EQ(trim("   "), "");
}

TEST(TextRulesTest, CasingChangesOnlyAsciiLetters) {
  EXPECT_EQ(upper("inv-Ass 9\xe4\xfc"), "INV-ASS 9\xe4\xfc");
  // The characters @, [, ` and { stand directly beside the letter ranges, so a range check that is
  // off by one fails here.
  EXPECT_EQ(lower("ASS@[`{\xc4"), "ass@[`{\xc4");
  EXPECT_TRUE(same_ignoring_case("patNr", "PATNR"));
  EXPECT_FALSE(same_ignoring_case("patnr", "patn"));
  EXPECT_FALSE(same_ignoring_case("@", "`"));  // no letters: not changed by upper()
  // These two bytes differ by 32, just as a letter's two cases do, yet they must stay different
  // because they lie outside A-Z and a-z.
  EXPECT_FALSE(same_ignoring_case("\xe4", "\xc4"));
}

TEST(TextRulesTest, OrdinaryComparisonIsPrefixEquality) {
  const struct {
    std::string_view a, b;
    bool equal;
  } cases[] = {
      {"abcd", "ab", true}, {"ab", "abcd", false}, {"", "x", false}, {"x", "", true},
      {"", "", true},       {"ab", "ab", true},    {"ab ", "ab", true}, {"ab", "ab ", false},
  };
  // The order of the arguments matters: "abcd" equals "ab", but "ab" does not equal "abcd".
  // Swapping them at a call changes the result.
  for (const auto& c : cases) {
    EXPECT_EQ(equals(c.a, c.b), c.equal) << '"' << c.a << "\" = \"" << c.b << '"';
    EXPECT_EQ(differs(c.a, c.b), !c.equal) << '"' << c.a << "\" != \"" << c.b << '"';
  }
  EXPECT_TRUE(exactly_equal("ab", "ab"));
  EXPECT_FALSE(exactly_equal("ab ", "ab"));
  EXPECT_FALSE(exactly_equal("ab", "abc"));
  EXPECT_TRUE(begins_with("abc", "ab"));
  EXPECT_FALSE(begins_with("ab", "abc"));
}

TEST(TextRulesTest, OrderingIsUnsignedBytesShorterFirst) {
  EXPECT_TRUE(below("ab", "abc"));
  EXPECT_FALSE(below("abc", "ab"));
  EXPECT_FALSE(above("abc", "ab")) << "a longer text that begins with b is equal to it";
  // Neither text is above the other, yet "ab" is below "abc". The negation of above therefore
  // cannot stand in for below.
  EXPECT_FALSE(above("ab", "abc"));
  EXPECT_TRUE(above("abd", "abc"));
  EXPECT_FALSE(above("ab", "ab"));
  EXPECT_FALSE(below("ab", "ab"));
  // As signed characters 0x80 would be -128 and sort before 0x7f, so a comparison of plain char
  // can fail here.
  EXPECT_TRUE(below("a\x7f", "a\x80")) << "bytes compare unsigned";
  EXPECT_TRUE(above("\xff", "z"));
  EXPECT_TRUE(below("", "a"));
  // The first differing byte decides before length is considered: b is greater than a, although
  // "b" is shorter.
  EXPECT_FALSE(below("b", "abc"));
}

TEST(TextRulesTest, BlankLines) {
  const struct {
    std::string_view line;
    bool blank;
  } cases[] = {
      {"", true}, {"    ", true}, {"\t", true}, {"\r", true}, {"\x1a  ", true}, {" x", false}, {"x", false}, {"\t x", true},
  };
  // "\t x" counts as blank because only the first byte is looked at, while " x" does not, as a
  // blank is 32 and not below it. PrintToString makes control bytes readable in the failure
  // message.
  for (const auto& c : cases) EXPECT_EQ(is_blank_line(c.line), c.blank) << testing::PrintToString(std::string(c.line));
}

TEST(TextRulesTest, NumberReading) {
  const struct {
    std::string_view s;
    double value;
  } cases[] = {
      {"  -12.5abc", -12.5}, {"abc", 0},  {"1.2.3", 1.2}, {"2,345", 2},   {"12 34", 12}, {".5", 0.5},
      {"- 5", 0},            {"1975)", 1975}, {"\t\r\n+7", 7}, {"", 0}, {"-", 0}, {"5.", 5}, {"-.25", -0.25},
      {"1e5", 1},            {"007", 7},
  };
  // Reading stops quietly at the first character that does not fit: the second point in "1.2.3",
  // the comma in "2,345", the e in "1e5". Blanks are skipped only before the sign, so "- 5" finds
  // no digits and gives 0.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(read_number(c.s), c.value) << c.s;
}

TEST(TextRulesTest, NumberText) {
  EXPECT_EQ(number_text(17), "17");
  EXPECT_EQ(number_text(0), "0");
  EXPECT_EQ(number_text(-3), "-3");
}

}  // namespace
}  // namespace text
