#pragma once
// The place of an inventor or assignee row: its place label, which names the
// place in the words table, and its line in the place list. Both are built
// from the row's city, state and country with trailing blanks removed:
//
//   country   place label            line in the place list
//   "US"      «Springfield IL, US»   the same
//   "IL"      «Haifa, IL»            «Haifa, Israel»
//   other     «Paris, FR»            the same, or none for an empty city or
//                                     one that begins with a control character

#include <optional>
#include <string>
#include <string_view>

namespace lists {

// The place fields of one row, full width as they stand in the record.
struct PlaceFields {
  std::string_view city;     // C 60
  std::string_view state;    // C 2 ("XX" for non-U.S. rows while the statistics run)
  std::string_view country;  // C 2
};

// City, blank, state, ", ", country for country exactly "US"; otherwise
// city, ", ", country. A U.S. row with an empty city gives « TX, US».
std::string place_label(const PlaceFields& place);

// The row's line in the place list, or nothing when the row is skipped (a
// country other than "US" and "IL" with a blank city by the blank-line test).
std::optional<std::string> place_list_line(const PlaceFields& place);

}  // namespace lists
