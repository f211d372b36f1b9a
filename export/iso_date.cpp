/*
 * Parses a date text in one pass from left to right and builds the ISO form from its parts.
 * iso_date drives a DateScanner over the month, an optional day and the year, while small helpers
 * look up the month name and the length of the month. The scanner reports no errors itself: a
 * missing part comes back empty, and iso_date rejects what does not fit.
 */
#include "export/iso_date.h"

#include <array>

namespace dataset {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december",
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// 1 to 12, or 0 when the word names no month.
int month_number(std::string_view word) {
  std::string w;
  for (char c : word) w += lower(c);
  // Four letters match neither a full name nor the three-letter rule below.
  if (w == "sept") return 9;
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (w == kMonths[i] || (w.size() == 3 && kMonths[i].substr(0, 3) == w)) return static_cast<int>(i) + 1;
  }
  return 0;
}

int days_in_month(int year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // 1900 is no leap year, 2000 is. The month must be 1 to 12, as it indexes the array.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads the text left to right; every step leaves `at` after what it took.
class DateScanner {
 public:
  explicit DateScanner(std::string_view s) : s_(s) {}

  void skip_blanks() {
    while (at_ < s_.size() && s_[at_] == ' ') ++at_;
  }
  bool take(char c) {
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  std::string_view word() {
    const std::size_t start = at_;
    while (at_ < s_.size() && is_letter(s_[at_])) ++at_;
    return s_.substr(start, at_ - start);
  }
  std::string_view digits() {
    const std::size_t start = at_;
    while (at_ < s_.size() && is_digit(s_[at_])) ++at_;
    return s_.substr(start, at_ - start);
  }
  bool at_end() const { return at_ == s_.size(); }

 private:
  std::string_view s_;
  std::size_t at_ = 0;
};

int number_of(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// Needs n from 0 to 99: 5 gives "-05".
void append_two_digits(std::string& out, int n) {
  out += '-';
  out += static_cast<char>('0' + n / 10);
  out += static_cast<char>('0' + n % 10);
}

}  // namespace

std::optional<std::string> iso_date(std::string_view text) {
  DateScanner scan(text);
  scan.skip_blanks();
  const int month = month_number(scan.word());
  if (month == 0) return std::nullopt;
  scan.take('.');
  scan.skip_blanks();
  std::string_view first = scan.digits();
  std::string_view day, year;
  // Four digits right after the month are the year, as in "March 1992"; otherwise, as in "June 19,
  // 2018", they are the day.
  if (first.size() == 4) {
    year = first;
  } else {
    day = first;
    scan.take(',');
    scan.skip_blanks();
    year = scan.digits();
  }
  scan.skip_blanks();
  // The lengths are checked before number_of is called, so it never gets more than four digits and
  // cannot overflow.
  if (!scan.at_end() || year.size() != 4 || year[0] == '0' || day.size() > 2) return std::nullopt;
  std::string iso(year);
  append_two_digits(iso, month);
  if (day.empty()) return iso;  // also "March, 1992"
  const int d = number_of(day);
  if (d < 1 || d > days_in_month(number_of(year), month)) return std::nullopt;
  append_two_digits(iso, d);
  return iso;
}

}  // namespace dataset
