/*
 * Checks the field conversions against fixed inputs, with Value() standing for NULL.
 */
#include "export/field_values.h"

#include <gtest/gtest.h>

namespace {

using dataset::Value;

TEST(FieldValues, NumericFields) {
  // Comparing two variants compares the type held first, so 7 must come back as an integer and
  // "1." as a real; an equal number of the other type fails.
  const std::pair<const char*, Value> cases[] = {
      {"   7", Value(std::int64_t{7})},
      {"  -7", Value(std::int64_t{-7})},
      {"2016", Value(std::int64_t{2016})},
      {"   0.33333", Value(0.33333)},
      {"  -7.50000", Value(-7.5)},
      {"   1.", Value(1.0)},
      {"  .5", Value(0.5)},
      {"  -.5", Value(-0.5)},
      {"99999999999999999999", Value(1e20)},  // past 64 bits
      {"    ", Value()},                      // blank
      {"", Value()},
      {"***", Value()},                       // did not fit when written
      {"*****.***", Value()},
      {"  12a", Value()},
      {"1 2", Value()},
      {"-", Value()},
      {".", Value()},
      {"1.2.3", Value()},
  };
  for (const auto& [field, value] : cases) EXPECT_EQ(dataset::numeric_value(field), value) << field;
}

TEST(FieldValues, CharacterFieldsLoseOnlyTheTrailingBlanks) {
  EXPECT_EQ(dataset::character_value("  Gothenburg   "), "  Gothenburg");
  EXPECT_EQ(dataset::character_value("          "), "");
  // Only blanks at the very end go; the one before the line break stays.
  EXPECT_EQ(dataset::character_value("a\tb \r\n  "), "a\tb \r\n");
  // The single byte f6 is not valid UTF-8 and comes out as the two bytes of the same letter.
  EXPECT_EQ(dataset::character_value("G\xf6teborg  "), "G\xc3\xb6teborg");
}

TEST(FieldValues, MemoAndDate) {
  EXPECT_EQ(dataset::memo_value(std::nullopt), Value());
  EXPECT_EQ(dataset::memo_value("text &amp; more</p>"), Value("text & more</p>"));
  EXPECT_EQ(dataset::iso_date_value("March 1992"), Value("1992-03"));
  EXPECT_EQ(dataset::iso_date_value("Mrz 1992"), Value());
}

}  // namespace
