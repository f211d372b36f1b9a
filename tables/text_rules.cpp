#include "tables/text_rules.h"

#include <charconv>
#include <cstring>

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

int commonness(char c) { return kCommonness[static_cast<unsigned char>(c)]; }

// Position of the piece's least common byte, other than `besides`.
std::size_t rarest_byte_at(std::string_view piece, std::size_t besides = std::string_view::npos) {
  std::size_t best = besides == 0 ? 1 : 0;
  for (std::size_t i = best + 1; i < piece.size(); ++i) {
    if (i != besides && commonness(piece[i]) < commonness(piece[best])) best = i;
  }
  return best;
}

}  // namespace

std::size_t find(std::string_view s, std::string_view piece) {
  if (piece.empty() || piece.size() > s.size()) return 0;
  auto at = s.find(piece);
  return at == std::string_view::npos ? 0 : at + 1;
}

// Scans backwards for the piece's first byte (memrchr runs through the
// blank padding of a line quickly) and compares from there.
std::size_t find_last(std::string_view s, std::string_view piece) {
  if (piece.empty() || piece.size() > s.size()) return 0;
  const char* const base = s.data();
  std::size_t candidates = s.size() - piece.size() + 1;  // starts 0 .. candidates - 1
  while (candidates > 0) {
    const void* hit = memrchr(base, piece[0], candidates);
    if (hit == nullptr) return 0;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
    if (std::memcmp(base + at, piece.data(), piece.size()) == 0) return at + 1;
    candidates = at;
  }
  return 0;
}

std::size_t search(std::string_view s, std::string_view piece, std::size_t start) {
  if (piece.empty() || start > s.size() || piece.size() > s.size() - start) return std::string_view::npos;
  const std::size_t rare = rarest_byte_at(piece);
  // A second byte sorts out most places where only the rare one matches.
  const std::size_t other = piece.size() > 1 ? rarest_byte_at(piece, rare) : rare;
  const char* const base = s.data();
  // The rare byte of a match lies in [first, last].
  const char* first = base + start + rare;
  const char* const last = base + (s.size() - piece.size()) + rare;
  while (first <= last) {
    const void* hit = std::memchr(first, piece[rare], static_cast<std::size_t>(last - first) + 1);
    if (hit == nullptr) break;
    const char* at = static_cast<const char*>(hit) - rare;
    if (at[other] == piece[other] && std::memcmp(at, piece.data(), piece.size()) == 0) {
      return static_cast<std::size_t>(at - base);
    }
    first = static_cast<const char*>(hit) + 1;
  }
  return std::string_view::npos;
}

bool contains(std::string_view s, std::string_view piece) { return find(s, piece) > 0; }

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

std::string replace_all(std::string_view s, std::string_view piece, std::string_view by) {
  if (piece.empty() || piece.size() > s.size()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  std::size_t at = 0;
  for (;;) {
    std::size_t hit = s.find(piece, at);
    if (hit == std::string_view::npos) break;
    out.append(s.substr(at, hit - at));
    out.append(by);
    at = hit + piece.size();
  }
  out.append(s.substr(at));
  return out;
}

std::string remove_all(std::string_view s, std::string_view piece) { return replace_all(s, piece, ""); }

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
  return t.empty() || static_cast<unsigned char>(t[0]) < 32;
}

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
  if (number.back() == '.') number.pop_back();
  if (number.front() == '.') number.insert(number.begin(), '0');
  double value = 0.0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return negative ? -value : value;
}

std::string number_text(long long n) { return std::to_string(n); }

}  // namespace text
