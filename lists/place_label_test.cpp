/*
 * Checks the label and the list line side by side for each kind of country, using fields padded to
 * record width so that the trimming is exercised too.
 */
#include "lists/place_label.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lists {
namespace {

// The fields as a record holds them: city 60, state and country 2 characters.
struct PaddedPlace {
  PaddedPlace(std::string city, std::string state, std::string country)
      : city_(pad(std::move(city), 60)), state_(pad(std::move(state), 2)), country_(pad(std::move(country), 2)) {}
  // The returned views point into this object's strings, so the object must outlive them.
  PlaceFields fields() const { return {city_, state_, country_}; }

 private:
  static std::string pad(std::string s, std::size_t width) {
    // Pads with blanks, and would also cut a value longer than the field.
    s.resize(width, ' ');
    return s;
  }
  std::string city_, state_, country_;
};

TEST(PlaceLabel, LabelAndListLineByCountry) {
  struct Case {
    const char* city;
    const char* state;
    const char* country;
    const char* label;
    std::optional<std::string> line;
  };
  // An empty city and "\tBerlin" still get a label but no list line, while the same empty city
  // under "IL" gives ", Israel".
  const Case cases[] = {
      {"Springfield", "IL", "US", "Springfield IL, US", "Springfield IL, US"},
      {"Haifa", "XX", "IL", "Haifa, IL", "Haifa, Israel"},
      {"Paris", "XX", "FR", "Paris, FR", "Paris, FR"},
      {"A Coruna", "XX", "ES", "A Coruna, ES", "A Coruna, ES"},
      {"", "TX", "US", " TX, US", " TX, US"},
      {"New York", "", "US", "New York , US", "New York , US"},
      {"", "XX", "IL", ", IL", ", Israel"},
      {"", "XX", "FR", ", FR", std::nullopt},
      {"\tBerlin", "XX", "DE", "\tBerlin, DE", std::nullopt},
      {"Paris", "XX", "", "Paris, ", "Paris, "},
      {"Tokyo", "", "JP", "Tokyo, JP", "Tokyo, JP"},
  };
  for (const Case& c : cases) {
    // Names the failing row by its expected label.
    SCOPED_TRACE(c.label);
    const PaddedPlace place(c.city, c.state, c.country);
    EXPECT_EQ(place_label(place.fields()), c.label);
    EXPECT_EQ(place_list_line(place.fields()), c.line);
  }
}

TEST(PlaceLabel, OnlyTrailingBlanksOfTheFieldsAreRemoved) {
  // The two leading blanks stay in the label; those after "Homburg" go with the padding.
  const PaddedPlace place("  Bad Homburg  ", "XX", "DE");
  EXPECT_EQ(place_label(place.fields()), "  Bad Homburg, DE");
}

}  // namespace
}  // namespace lists
