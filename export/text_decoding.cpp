/*
 * Brings field bytes of unknown encoding to UTF-8 and resolves the character references in them.
 * decode_field_text settles the encoding for the whole text first, because decoded references are
 * appended as UTF-8 and must not land among unconverted bytes. Validation and reference parsing
 * both work by length: a helper reports how many bytes belong together, and the caller steps over
 * them. The table of high controls serves raw bytes and numeric references alike, and converted
 * characters are written by append_utf8.
 */
#include "export/text_decoding.h"

#include <optional>

#include "export/html_entities.h"

namespace dataset {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80 to 0x9F; the undefined ones keep their number.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t windows1252_code_point(unsigned char byte) {
  // Outside this range a Windows-1252 byte equals its code point: 0xFC is U+00FC, while 0x80 takes
  // entry 0, U+20AC.
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at `at`, or 0.
std::size_t utf8_sequence_length(std::string_view s, std::size_t at) {
  const auto b0 = static_cast<unsigned char>(s[at]);
  if (b0 < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // 0xC0 and 0xC1 are left out because they could only encode values below 0x80, which have a
  // one-byte form.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    if (b0 == 0xE0) low = 0xA0;   // overlong
    if (b0 == 0xED) high = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    if (b0 == 0xF0) low = 0x90;   // overlong
    if (b0 == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  // Has to come before the second byte is read, since a sequence cut off by the end of the text
  // would be read past it.
  if (at + length > s.size()) return 0;
  const auto b1 = static_cast<unsigned char>(s[at + 1]);
  if (b1 < low || b1 > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!is_continuation(static_cast<unsigned char>(s[at + i]))) return 0;
  }
  return length;
}

bool is_ascii_letter_or_digit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

int digit_value(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char32_t numeric_reference_code_point(unsigned long n) {
  // Tested first, as these numbers would otherwise pass as ordinary code points. 150 is 0x96,
  // entry 22, which gives U+2013.
  if (n >= 0x80 && n <= 0x9F) return kHighControls[n - 0x80];
  if (n == 0 || (n >= 0xD800 && n <= 0xDFFF) || n > 0x10FFFF) return kReplacement;
  return static_cast<char32_t>(n);
}

// The reference starting with the "&" at `at`: its code point and length,
// or nullopt when the text there is no complete reference.
struct Reference {
  char32_t code_point;
  std::size_t length;
};

std::optional<Reference> numeric_reference(std::string_view s, std::size_t at) {
  std::size_t i = at + 2;  // after "&#"
  int base = 10;
  if (i < s.size() && (s[i] == 'x' || s[i] == 'X')) {
    base = 16;
    ++i;
  }
  const std::size_t first_digit = i;
  unsigned long n = 0;
  // Leaving n alone once it is too large prevents overflow and still ends in U+FFFD: a long row of
  // nines stops growing at 9999999.
  while (i < s.size() && digit_value(s[i], base) >= 0) {
    // Past this the number is beyond any code point; the digits are still read.
    if (n <= 0x10FFFF) n = n * static_cast<unsigned long>(base) + static_cast<unsigned long>(digit_value(s[i], base));
    ++i;
  }
  // Refuses "&#;" and "&#x;" for having no digits, and "&#12a;" because the digits do not run up
  // to the ";".
  if (i == first_digit || i >= s.size() || s[i] != ';') return std::nullopt;
  return Reference{numeric_reference_code_point(n), i + 1 - at};
}

std::optional<Reference> named_reference_at(std::string_view s, std::size_t at) {
  constexpr std::size_t kLongestName = 8;  // "thetasym"
  // The length limit keeps an "&" before a long word from scanning all of it: at most nine
  // characters are taken, and anything but ";" after them means no reference.
  std::size_t i = at + 1;
  while (i < s.size() && i - at - 1 <= kLongestName && is_ascii_letter_or_digit(s[i])) ++i;
  if (i == at + 1 || i >= s.size() || s[i] != ';') return std::nullopt;
  const std::optional<char32_t> code_point = named_reference(s.substr(at + 1, i - at - 1));
  if (!code_point) return std::nullopt;
  return Reference{*code_point, i + 1 - at};
}

}  // namespace

void append_utf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // The lead byte takes the bits above the low six: U+00FC gives 0xC0 | 3 = 0xC3, then 0x80 |
    // 0x3C = 0xBC.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = utf8_sequence_length(bytes, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string windows1252_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char b : bytes) append_utf8(out, windows1252_code_point(static_cast<unsigned char>(b)));
  return out;
}

std::string decode_character_references(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  // Everything before this input position has been written to out.
  std::size_t done = 0;
  for (std::size_t at = s.find('&'); at != std::string_view::npos; at = s.find('&', at + 1)) {
    std::optional<Reference> ref;
    if (at + 1 < s.size() && s[at + 1] == '#') {
      ref = numeric_reference(s, at);
    } else {
      ref = named_reference_at(s, at);
    }
    // The "&" stays in the uncopied stretch and goes out unchanged later. The search resumes at
    // the next character, so "&&amp;" still gives "&&".
    if (!ref) continue;
    out.append(s.substr(done, at - done));
    append_utf8(out, ref->code_point);
    done = at + ref->length;
    // The loop searches from at + 1, which is now the character after the ";". In "&amp;lt;" done
    // is 5, no further "&" is found, and "lt;" is copied as it is.
    at = done - 1;
  }
  out.append(s.substr(done));
  return out;
}

std::string decode_field_text(std::string_view bytes) {
  // Most fields are plain ASCII without references: they stay as they are.
  bool plain = true;
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80 || c == '&') {
      plain = false;
      break;
    }
  }
  if (plain) return std::string(bytes);
  // A single malformed byte sends the whole text down the Windows-1252 path, so a valid pair 0xC3
  // 0xA9 elsewhere in it becomes two characters.
  if (is_valid_utf8(bytes)) return decode_character_references(bytes);
  return decode_character_references(windows1252_to_utf8(bytes));
}

}  // namespace dataset
