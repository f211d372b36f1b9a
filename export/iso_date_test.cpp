/*
 * Checks iso_date with tables of accepted and rejected texts, and with each month in four forms.
 */
#include "export/iso_date.h"

#include <gtest/gtest.h>

namespace {

using dataset::iso_date;

TEST(IsoDate, EveryMonthByNameAndAbbreviation) {
  const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                         "July",    "August",   "September", "October", "November", "December"};
  // Names start at index 0 and months at 1. For May the abbreviation is the name itself, so both
  // forms give the same text.
  for (int m = 1; m <= 12; ++m) {
    const std::string name = names[m - 1];
    char expected_day[16], expected_month[16];
    std::snprintf(expected_day, sizeof expected_day, "2018-%02d-19", m);
    std::snprintf(expected_month, sizeof expected_month, "1992-%02d", m);
    EXPECT_EQ(iso_date(name + " 19, 2018"), expected_day) << name;
    EXPECT_EQ(iso_date(name + " 1992"), expected_month) << name;
    EXPECT_EQ(iso_date(name.substr(0, 3) + " 1992"), expected_month) << name;
    EXPECT_EQ(iso_date(name.substr(0, 3) + ". 19, 2018"), expected_day) << name;
  }
}

TEST(IsoDate, WrittenForms) {
  const std::pair<const char*, const char*> cases[] = {
      {"June 19, 2018", "2018-06-19"},
      {"June 5, 2018", "2018-06-05"},      // single-digit day
      {"June 05, 2018", "2018-06-05"},
      {"December 6, 2016", "2016-12-06"},
      {"September 30, 2015", "2015-09-30"},
      {"June 19 2018", "2018-06-19"},      // no comma
      {"  June 19, 2018  ", "2018-06-19"},
      {"june 19, 2018", "2018-06-19"},
      {"Sept 2009", "2009-09"},
      {"Sep 2009", "2009-09"},
      {"Mar., 1992", "1992-03"},
      {"March, 1992", "1992-03"},
      {"February 29, 2016", "2016-02-29"},  // leap year
      {"February 29, 2000", "2000-02-29"},
  };
  // The result is an optional, which equals the text only if it holds a value, so a rejected date
  // fails too.
  for (const auto& [text, iso] : cases) EXPECT_EQ(iso_date(text), iso) << text;
}

TEST(IsoDate, NotDates) {
  // Near misses for the rules: "Marc" is neither a full name nor three letters, 1900 is divisible
  // by 100 but not by 400, "19 June 2018" has no month word at its start, and a second comma is
  // left over where the year should begin.
  const char* cases[] = {
      "",        "   ",          "1992",         "March",         "Marc 1992",      "Mayday 1992",
      "June 31, 2018", "February 29, 2015", "February 29, 1900", "June 0, 2018", "June 123, 2018",
      "June 19, 18",   "June 19, 02018",    "March 0992",        "19 June 2018", "2018-06-19",
      "June 19, 2018 (filed)",  "June 19,, 2018", "n/a",
  };
  for (const char* text : cases) EXPECT_EQ(iso_date(text), std::nullopt) << text;
}

}  // namespace
