/*
 * Builds the text for a place from its city, state and country. The list line reuses the label
 * except for Israel, whose name is spelled out, and for rows it leaves out.
 */
#include "lists/place_label.h"

#include "tables/text_rules.h"

namespace lists {
namespace {

bool is_us(const PlaceFields& place) { return text::exactly_equal(text::trim_right(place.country), "US"); }
bool is_israel(const PlaceFields& place) { return text::exactly_equal(text::trim_right(place.country), "IL"); }

std::string city_with(const PlaceFields& place, std::string_view country_name) {
  std::string out(text::trim_right(place.city));
  out += ", ";
  out += country_name;
  return out;
}

}  // namespace

std::string place_label(const PlaceFields& place) {
  if (!is_us(place)) return city_with(place, text::trim_right(place.country));
  std::string out(text::trim_right(place.city));
  // Added even when the state is empty, so "New York" without a state gives "New York , US".
  out += ' ';
  out += text::trim_right(place.state);
  out += ", ";
  out += text::trim_right(place.country);
  return out;
}

std::optional<std::string> place_list_line(const PlaceFields& place) {
  // Decided before the blank-city test, so a U.S. row without a city keeps its line.
  if (is_us(place)) return place_label(place);
  if (is_israel(place)) return city_with(place, "Israel");
  // Only rows of the other countries are dropped for a missing city.
  if (text::is_blank_line(place.city)) return std::nullopt;
  return place_label(place);
}

}  // namespace lists
