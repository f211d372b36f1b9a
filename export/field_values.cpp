/*
 * Converts the fields of table records into the values that the export stores. Input that cannot
 * be read as a number or date becomes NULL instead of an error, while character fields always give
 * text. Numbers are checked character by character before parsing, and dates are read from text
 * that has already been decoded.
 */
#include "export/field_values.h"

#include <charconv>

#include "export/iso_date.h"
#include "export/text_decoding.h"
#include "tables/text_rules.h"

namespace dataset {
namespace {

std::string_view without_blanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') + 1 - first);
}

// Sign, digits and at most one point, with a digit somewhere.
bool is_number_text(std::string_view s, bool* has_point) {
  *has_point = false;
  bool digit = false;
  std::size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      digit = true;
    } else if (s[i] == '.' && !*has_point) {
      *has_point = true;
    } else {
      return false;
    }
  }
  return digit;
}

}  // namespace

std::string character_value(std::string_view field) { return decode_field_text(text::trim_right(field)); }

Value numeric_value(std::string_view field) {
  const std::string_view s = without_blanks(field);
  bool has_point = false;
  // from_chars alone would stop at the letter in "12a" and return 12, so the whole text is checked
  // first.
  if (!is_number_text(s, &has_point)) return std::monostate{};
  if (!has_point) {
    std::int64_t n = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
    // A value past 64 bits, such as twenty nines, fails here and goes on to be read as a double.
    if (error == std::errc{} && end == s.data() + s.size()) return n;
  }
  // from_chars takes neither "5." nor ".5" the way the table engine writes
  // and reads them, so the point gets a digit on either side.
  std::string text(s);
  // "5." becomes "5.0" and "-.5" becomes "-0.5".
  if (text.back() == '.') text += '0';
  const std::size_t point = text.find('.');
  if (point != std::string::npos && (point == 0 || text[point - 1] == '-')) text.insert(point, 1, '0');
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

Value memo_value(std::optional<std::string_view> text) {
  if (!text) return std::monostate{};
  return decode_field_text(*text);
}

Value iso_date_value(std::string_view decoded_text) {
  std::optional<std::string> iso = iso_date(decoded_text);
  if (!iso) return std::monostate{};
  return *iso;
}

}  // namespace dataset
