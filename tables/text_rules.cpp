/*
 * Searches, cuts, replaces, trims, compares and converts text byte by byte. find() and find_last()
 * count positions from 1 and return 0 for no match, and the functions that cut at a marker build
 * on them; search() counts from 0 and returns npos instead. Functions that return a string_view
 * point into the caller's text, which must outlive the result, while replacing and changing case
 * make new strings. Letter case is known for ASCII letters alone.
 */
#include "tables/text_rules.h"

#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace text {

namespace {

// How common each byte is in the pages the program reads (downloaded patent
// and citation pages: HTML markup and English text), on a log scale; the
// search looks for the piece's least common byte first.
constexpr unsigned char kCommonness[256] = {
      0,   0,   0,   0,   0,   0,   0,   0,   0,  26, 179,   0,   0, 179,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
    238,  18, 206,  62,   0, 141, 155,  21,  86,  86,  60,  21, 119, 121, 156, 201,
    170, 166, 161, 128, 120, 128, 110, 109, 105, 123, 102,  90, 210, 200, 210,  84,
      0, 160, 153, 129, 174, 162, 159, 130, 151, 149,  48,  65, 142, 118, 146, 156,
    160,  70, 173, 146, 202, 114,  77,  87,  57,  72,  26, 106,   0, 106,   0,  32,
      0, 206, 158, 180, 173, 214, 167, 175, 184, 197,  12,  85, 195, 170, 199, 189,
    165,   8, 196, 176, 209, 148, 137, 133,  99, 115,  66,  21,   0,  21,  15,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,
};

// Without the cast, a byte from 128 up would be a negative index where char is signed.
int commonness(char c) { return kCommonness[static_cast<unsigned char>(c)]; }

// Position of the piece's least common byte, other than `besides`.
std::size_t rarest_byte_at(std::string_view piece, std::size_t besides = std::string_view::npos) {
  // Starts from the first position allowed, so with besides == 0 the piece needs at least two
  // bytes. Among equally common bytes the earliest wins.
  std::size_t best = besides == 0 ? 1 : 0;
  for (std::size_t i = best + 1; i < piece.size(); ++i) {
    if (i != besides && commonness(piece[i]) < commonness(piece[best])) best = i;
  }
  return best;
}

}  // namespace

std::size_t find(std::string_view s, std::string_view piece) {
  // An empty piece counts as not found. Otherwise the result is one more than the offset: "=" in
  // "a=b" gives 2.
  if (piece.empty() || piece.size() > s.size()) return 0;
  auto at = s.find(piece);
  return at == std::string_view::npos ? 0 : at + 1;
}

// Scans backwards for the piece's first byte (which runs through the blank
// padding of a line quickly) and compares from there.
std::size_t find_last(std::string_view s, std::string_view piece) {
  if (piece.empty() || piece.size() > s.size()) return 0;
  const char* const base = s.data();
  std::size_t candidates = s.size() - piece.size() + 1;  // starts 0 .. candidates - 1
  while (candidates > 0) {
    const std::size_t at = s.rfind(piece[0], candidates - 1);
    if (at == std::string_view::npos) return 0;
    if (std::memcmp(base + at, piece.data(), piece.size()) == 0) return at + 1;
    // Only starts before the failed one remain. For "ab" in "abac" there are 3 starts; offset 2
    // fails, candidates becomes 2, and offset 0 matches, giving 1.
    candidates = at;
  }
  return 0;
}

// The places from `at` on (up to `last`, in steps of 16 or 32) where the
// bytes at `rare` and `other` are those of the piece; `test(place)` is asked
// for each, in order, and the first place it accepts is returned. Places past
// the last whole step are left to the caller: `*next` is the first of them.
template <typename Test>
std::size_t candidates_sse2(const char* base, std::size_t at, std::size_t last, std::size_t rare, std::size_t other,
                            char rare_byte, char other_byte, Test test, std::size_t* next) {
#if defined(__SSE2__)
  const __m128i rare_bytes = _mm_set1_epi8(rare_byte);
  const __m128i other_bytes = _mm_set1_epi8(other_byte);
  // All 16 places must be valid starts. The furthest byte loaded is then at most last + rare or
  // last + other, which still lies inside the text.
  for (; at + 15 <= last; at += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at + rare));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at + other));
    // Bit k of the mask is set when both chosen bytes match for the place at + k, so the lowest
    // set bit is the earliest candidate.
    auto found = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, rare_bytes), _mm_cmpeq_epi8(b, other_bytes))));
    while (found != 0) {
      const std::size_t place = at + static_cast<std::size_t>(__builtin_ctz(found));
      if (test(place)) return place;
      // Clears the lowest set bit, moving on to the next candidate: binary 10100 becomes 10000.
      found &= found - 1;
    }
  }
#endif
  *next = at;
  // Without SSE2 the loop above is left out and *next is the start that was passed in, so the
  // caller's byte scan covers the whole range.
  return std::string_view::npos;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define PATDBF_HAVE_AVX2_SEARCH 1
// Same method as candidates_sse2, 32 places at a time. The attribute allows AVX2 instructions in
// this function whatever the build's target, so call it only when have_avx2() is true; a processor
// without them would stop on an illegal instruction.
template <typename Test>
__attribute__((target("avx2"))) std::size_t candidates_avx2(const char* base, std::size_t at, std::size_t last,
                                                             std::size_t rare, std::size_t other, char rare_byte,
                                                             char other_byte, Test test, std::size_t* next) {
  const __m256i rare_bytes = _mm256_set1_epi8(rare_byte);
  const __m256i other_bytes = _mm256_set1_epi8(other_byte);
  for (; at + 31 <= last; at += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + at + rare));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + at + other));
    auto found = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(a, rare_bytes), _mm256_cmpeq_epi8(b, other_bytes))));
    while (found != 0) {
      const std::size_t place = at + static_cast<std::size_t>(__builtin_ctz(found));
      if (test(place)) return place;
      found &= found - 1;
    }
  }
  *next = at;
  return std::string_view::npos;
}

bool have_avx2() {
  // The static keeps the answer, so the processor is asked once.
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}
#endif

// Candidates are the places where the piece's two least common bytes both
// match, tested many places at a time where the processor allows it; each
// one is then compared in full.
std::size_t search(std::string_view s, std::string_view piece, std::size_t start) {
  // The order of the tests matters: start is checked against the size before the subtraction,
  // which would otherwise wrap round.
  if (piece.empty() || start > s.size() || piece.size() > s.size() - start) return std::string_view::npos;
  const std::size_t rare = rarest_byte_at(piece);
  // A one-byte piece has no second byte, so both tests look at the same position.
  const std::size_t other = piece.size() > 1 ? rarest_byte_at(piece, rare) : rare;
  const char* const base = s.data();
  const std::size_t last = s.size() - piece.size();  // the last place a match can start
  auto matches_at = [&](std::size_t place) {
    // The byte scan at the end knows only that the rare byte matches, so the other byte is a cheap
    // test before the full comparison.
    return base[place + other] == piece[other] && std::memcmp(base + place, piece.data(), piece.size()) == 0;
  };
  std::size_t at = start;
  std::size_t found = std::string_view::npos;
#if defined(PATDBF_HAVE_AVX2_SEARCH)
  // Each stage leaves in `at` the first place it did not test. With start 0 and last 59, this one
  // covers places 0 to 31, the SSE2 stage 32 to 47, and the byte scan 48 to 59.
  if (have_avx2()) found = candidates_avx2(base, at, last, rare, other, piece[rare], piece[other], matches_at, &at);
#endif
  if (found == std::string_view::npos) {
    found = candidates_sse2(base, at, last, rare, other, piece[rare], piece[other], matches_at, &at);
  }
  if (found != std::string_view::npos) return found;
  // The rest: skip ahead by the rare byte.
  while (at <= last) {
    // Looks for the rare byte where it would stand for the places at to last, hence the shift by
    // rare here and its subtraction from the hit.
    const void* hit = std::memchr(base + at + rare, piece[rare], last - at + 1);
    if (hit == nullptr) break;
    const std::size_t place = static_cast<std::size_t>(static_cast<const char*>(hit) - base) - rare;
    if (matches_at(place)) return place;
    at = place + 1;
  }
  return std::string_view::npos;
}

bool contains(std::string_view s, std::string_view piece) { return find(s, piece) > 0; }

// A negative p counts from the end and 0 is taken as 1: for "abcdef", 3 gives "cdef" and -2 gives
// "ef". Reaching back beyond the start gives the whole text, a p past the end gives nothing.
std::string_view from(std::string_view s, long p) {
  const long length = static_cast<long>(s.size());
  if (p < 0) {
    long k = -p;
    return k >= length ? s : s.substr(static_cast<std::size_t>(length - k));
  }
  if (p == 0) p = 1;
  if (p > length) return {};
  return s.substr(static_cast<std::size_t>(p - 1));
}

std::string_view sub(std::string_view s, long p, long k) {
  if (k <= 0) return {};
  std::string_view rest = from(s, p);
  return rest.substr(0, std::min(rest.size(), static_cast<std::size_t>(k)));
}

std::string_view left(std::string_view s, long k) {
  if (k <= 0) return {};
  return s.substr(0, std::min(s.size(), static_cast<std::size_t>(k)));
}

std::string_view before_first(std::string_view s, std::string_view marker) {
  std::size_t p = find(s, marker);
  // A missing marker gives an empty result here, but the whole text in after_first() and
  // after_last(). For "a=b" and "=", p is 2, so this returns "a" and after_first() returns "b".
  return p == 0 ? std::string_view{} : s.substr(0, p - 1);
}

std::string_view after_first(std::string_view s, std::string_view marker) {
  std::size_t p = find(s, marker);
  return p == 0 ? s : s.substr(p - 1 + marker.size());
}

std::string_view after_last(std::string_view s, std::string_view marker) {
  std::size_t p = find_last(s, marker);
  return p == 0 ? s : s.substr(p - 1 + marker.size());
}

// Adds to what out already holds. Neither s, piece nor by may point into out, whose bytes can move
// as it grows.
void append_replaced(std::string& out, std::string_view s, std::string_view piece, std::string_view by) {
  if (piece.empty() || piece.size() > s.size()) {
    out.append(s);
    return;
  }
  std::size_t at = 0;
  for (;;) {
    std::size_t hit = s.find(piece, at);
    if (hit == std::string_view::npos) break;
    out.append(s.substr(at, hit - at));
    out.append(by);
    // Goes on behind the piece, so inserted text is not searched again: replacing "aa" by "a" in
    // "aaa" gives "aa".
    at = hit + piece.size();
  }
  out.append(s.substr(at));
}

std::string replace_all(std::string_view s, std::string_view piece, std::string_view by) {
  std::string out;
  out.reserve(s.size());
  append_replaced(out, s, piece, by);
  return out;
}

std::string remove_all(std::string_view s, std::string_view piece) { return replace_all(s, piece, ""); }

// Strips blanks only, whereas trim_left() also strips tabs and line ends. trim() therefore keeps a
// trailing tab or newline, together with any blanks before it.
std::string_view trim_right(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

std::string_view trim_left(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  return s.substr(i);
}

std::string_view trim(std::string_view s) { return trim_left(trim_right(s)); }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// Not symmetric: a needs only to begin with b. "abc" equals "ab", but "ab" does not equal "abc",
// and an empty b equals everything. Use exactly_equal() where the lengths must agree too.
bool equals(std::string_view a, std::string_view b) {
  if (b.empty()) return true;
  return a.size() >= b.size() && a.substr(0, b.size()) == b;
}

bool differs(std::string_view a, std::string_view b) { return !equals(a, b); }

bool exactly_equal(std::string_view a, std::string_view b) { return a == b; }

bool below(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y;
  }
  // When one text begins with the other, the shorter is below: "ab" is below "abc", though above()
  // does not put "abc" above "ab".
  return a.size() < b.size();
}

// Not below(b, a): a longer a that begins with b is equal to b, not above it.
bool above(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x > y;
  }
  return false;
}

bool begins_with(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

bool is_blank_line(std::string_view line) {
  std::string_view t = trim_right(line);
  // A line whose first byte is a control character counts as blank whatever follows, such as one
  // starting with a tab. The cast keeps bytes from 128 up from passing as negative values.
  return t.empty() || static_cast<unsigned char>(t[0]) < 32;
}

// Reads the number at the front and ignores what follows: "-12.5 kg" gives -12.5, "1.2.3" gives
// 1.2, and "1e3" gives 1, as exponents are not read. Without a digit the result is 0.
double read_number(std::string_view s) {
  std::string_view t = trim_left(s);
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  std::size_t n = 0;
  bool point = false;
  bool digits = false;
  while (n < t.size()) {
    char c = t[n];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    ++n;
  }
  if (!digits) return 0.0;
  std::string number(t.substr(0, n));
  // Gives the point a digit on both sides or drops it: "5." becomes "5" and ".5" becomes "0.5".
  if (number.back() == '.') number.pop_back();
  if (number.front() == '.') number.insert(number.begin(), '0');
  double value = 0.0;
  // The result of from_chars is not checked; a number too large for a double leaves value at 0.
  std::from_chars(number.data(), number.data() + number.size(), value);
  return negative ? -value : value;
}

std::string number_text(long long n) { return std::to_string(n); }

}  // namespace text
