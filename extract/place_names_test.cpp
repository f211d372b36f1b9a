#include "extract/place_names.h"

#include <gtest/gtest.h>

#include <vector>

namespace extract {
namespace {

constexpr PlaceOwner kInv = PlaceOwner::kInventor;
constexpr PlaceOwner kAss = PlaceOwner::kAssignee;

struct FixUpCase {
  const char* city;
  const char* country;
  PlaceOwner owner;
  const char* expected;
};

void expect_cases(const std::vector<FixUpCase>& cases) {
  for (const FixUpCase& c : cases) {
    SCOPED_TRACE(std::string("city «") + c.city + "» country «" + c.country + "» " +
                 (c.owner == kInv ? "inventor" : "assignee"));
    EXPECT_EQ(fix_place_name(c.city, c.country, c.owner), c.expected);
  }
}

TEST(PlaceNameFixUps, StripMarkupInTurn) {
  expect_cases({
      {"<I>Rome", "IT", kInv, "Rome"},
      {"Tokyo</I>", "JP", kInv, ""},  // "I>" of the closing tag cuts everything before it
      {"Lyon N/A", "FR", kAss, "Lyon "},
      {"Bonn</B>", "DE", kAss, "Bonn"},
      {"Bonn</Bx", "DE", kAss, "Bonn"},
      {"Oslo</Ix", "NO", kAss, "Oslo"},
      // Each step works on what the one before left: after "I>" the "N/A" cut.
      {"<I>Lille N/A</B>", "FR", kInv, "Lille "},
      {"Paris", "FR", kInv, "Paris"},
      {"", "", kAss, ""},
  });
}

TEST(PlaceNameFixUps, KoreanHyphenatedCities) {
  expect_cases({
      {"Suwon-Si", "KR", kInv, "Suwon-si"},
      {"Suwon-Si", "KR)", kAss, "Suwon-si"},  // an assignee's country may run on
      {"Suwon-Si", "JP", kInv, "Suwon-Si"},
      {"Gyeonggi-Do  ", "KR", kAss, "Gyeonggi-do"},
      {"Seoul-SI-KU", "KR", kInv, "Seoul-si-ku"},
      {"Seoul", "KR", kInv, "Seoul"},
  });
}

TEST(PlaceNameFixUps, NamedVariants) {
  expect_cases({
      {"Gottingen", "DE", kAss, "Goettingen"},
      {"Gottingen", "AT", kAss, "Gottingen"},
      {"LaFayette Hill", "US", kInv, "Lafayette"},
      {"West LaFayette", "US", kInv, "West LaFayette"},
      {"Den Haag", "NL", kInv, "The Hague"},
      {"The Haag", "NL", kAss, "The Hague"},
      {"'s-Gravenhage", "NL", kInv, "The Hague"},
      {"'s-Gravenhage", "BE", kInv, "'s-Gravenhage"},
      {"'s-Hertogenbosch", "NL", kAss, "Den Bosch"},
      {"'s-Hertogenbosch", "DE", kAss, "'s-Hertogenbosch"},
      {"'s-Gravenzande", "NL", kInv, "Gravenzande"},
      {".ANG.lesund", "NO", kInv, "Alesund"},
      {".ANG.lesund", "NO", kAss, ".ANG.lesund"},
  });
}

TEST(PlaceNameFixUps, LeadingNumbers) {
  expect_cases({
      {"75008 Paris", "FR", kInv, "Paris"},
      {"75008 Paris", "FR", kAss, "Paris"},
      {"75008", "FR", kInv, "8"},  // no sixth character is no blank: the four-digit rule
      {"00000 Paris", "FR", kInv, "00000 Paris"},  // zero is no number above zero
      {"1050 Brussels", "BE", kInv, "Brussels"},
      {"1050 Brussels", "BE", kAss, "1050 Brussels"},
      {"3 Rivers", "US", kInv, "vers"},
      {"1234-Wien", "AT", kInv, "Wien"},
      {"1234 -Wien", "AT", kInv, "Wien"},
      {"2595 AA Den Haag", "NL", kInv, "Den Haag"},  // the postal code rule wins, no "The Hague"
      {"2595 AA Den Haag", "NL", kAss, "Den Haag"},
      {"2595 AA Den Haag", "BE", kInv, "AA Den Haag"},
      {"2595 AA Den Haag", "BE", kAss, "2595 AA Den Haag"},
      {"  75008 Paris", "FR", kAss, "  75008 Paris"},  // leading blanks shift the positions
  });
}

TEST(PlaceNameFixUps, OnlyTheFirstVariantApplies) {
  expect_cases({
      // A Korean city with a postal code: the hyphen rule comes first.
      {"12345 Suwon-Si", "KR", kInv, "12345 Suwon-si"},
      // After the markup is stripped the Dutch mapping sees the clean city.
      {"<I>Den Haag</I>", "NL", kInv, "The Hague"},
  });
}

}  // namespace
}  // namespace extract
