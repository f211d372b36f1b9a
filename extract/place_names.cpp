#include "extract/place_names.h"

#include <array>

#include "tables/text_rules.h"

namespace extract {
namespace {

// One stripping step: where the marker occurs, the city keeps only the text
// on one side of its first occurrence.
struct Stripping {
  std::string_view marker;  // text whose first occurrence cuts the city
  bool keep_after;          // keep the text after it (else before it)
};

// Run in this order, each on the result of the one before.
constexpr std::array<Stripping, 4> kStrippings = {{
    {"I>", true},     // an italic tag opened or closed in front of the city
    {"N/A", false},   // the page's "not available" filler
    {"</B", false},   // bold markup after the city
    {"</I", false},   // italic markup after the city
}};

// The city's character at position p (1-based) is a blank; a position
// beyond the end is no character and so never a blank.
bool blank_at(std::string_view city, long p) { return text::sub(city, p, 1) == " "; }

// The city's first k characters read as a number above zero.
bool leading_number(std::string_view city, long k) { return text::read_number(text::left(city, k)) > 0; }

bool country_is(std::string_view country, std::string_view code) { return text::begins_with(country, code); }

// One variant mapping: its condition and the city it gives.
struct Mapping {
  bool (*applies)(std::string_view city, std::string_view country);
  std::string (*result)(std::string_view city);
  bool inventors_only;  // assignees keep such cities as they are
};

// Tested in this order; only the first that applies is used.
const std::array<Mapping, 10> kMappings = {{
    // Korean "Suwon-Si": the part after the first hyphen in small letters.
    {[](std::string_view city, std::string_view country) {
       return country_is(country, "KR") && text::contains(city, "-");
     },
     [](std::string_view city) {
       std::string_view trimmed = text::trim_right(city);
       std::size_t hyphen = text::find(trimmed, "-");
       return std::string(text::left(trimmed, static_cast<long>(hyphen))) +
              text::lower(text::from(trimmed, static_cast<long>(hyphen) + 1));
     },
     false},
    {[](std::string_view city, std::string_view country) {
       return country_is(country, "DE") && text::contains(city, "Gottingen");
     },
     [](std::string_view) { return std::string("Goettingen"); }, false},
    {[](std::string_view city, std::string_view) { return text::begins_with(city, "LaFayette"); },
     [](std::string_view) { return std::string("Lafayette"); }, false},
    // A five-digit postal code and a blank in front of the city.
    {[](std::string_view city, std::string_view) { return leading_number(city, 5) && blank_at(city, 6); },
     [](std::string_view city) { return std::string(text::from(city, 7)); }, false},
    // A Dutch postal code "1234 AB " in front of the city.
    {[](std::string_view city, std::string_view country) {
       return leading_number(city, 4) && blank_at(city, 5) && blank_at(city, 8) && country_is(country, "NL");
     },
     [](std::string_view city) { return std::string(text::from(city, 9)); }, false},
    {[](std::string_view city, std::string_view country) {
       return (text::begins_with(city, "Den Haag") || text::begins_with(city, "The Haag") ||
               text::contains(city, "Gravenhage")) &&
              country_is(country, "NL");
     },
     [](std::string_view) { return std::string("The Hague"); }, false},
    {[](std::string_view city, std::string_view country) {
       return text::contains(city, "Hertogenbosch") && country_is(country, "NL");
     },
     [](std::string_view) { return std::string("Den Bosch"); }, false},
    // "'s-Gravenzande" loses its apostrophe prefix.
    {[](std::string_view city, std::string_view country) {
       return text::contains(city, "Gravenzande") && country_is(country, "NL");
     },
     [](std::string_view) { return std::string("Gravenzande"); }, false},
    // The page spells a ring-A as ".ANG.".
    {[](std::string_view city, std::string_view) { return text::begins_with(city, ".ANG."); },
     [](std::string_view city) { return "A" + std::string(text::from(city, 6)); }, true},
    // Any other leading number of up to four digits, with a hyphen after it.
    {[](std::string_view city, std::string_view) { return leading_number(city, 4); },
     [](std::string_view city) {
       std::string_view rest = text::trim_left(text::from(city, 5));
       return std::string(text::begins_with(rest, "-") ? text::from(rest, 2) : rest);
     },
     true},
}};

std::string strip(std::string_view city) {
  std::string result(city);
  for (const Stripping& step : kStrippings) {
    if (!text::contains(result, step.marker)) continue;
    result = std::string(step.keep_after ? text::after_first(result, step.marker)
                                         : text::before_first(result, step.marker));
  }
  return result;
}

}  // namespace

std::string fix_place_name(std::string_view city, std::string_view country, PlaceOwner owner) {
  std::string stripped = strip(city);
  for (const Mapping& mapping : kMappings) {
    if (mapping.inventors_only && owner != PlaceOwner::kInventor) continue;
    if (mapping.applies(stripped, country)) return mapping.result(stripped);
  }
  return stripped;
}

}  // namespace extract
