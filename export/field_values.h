#pragma once
// The values of the exported columns, and how a field of a table record
// becomes one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace dataset {

// NULL, INTEGER, REAL or TEXT (UTF-8).
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

enum class ColumnType { Text, Integer, Real };

// A character field: the blank padding at the end removed (leading blanks
// stay), the text decoded to UTF-8 (text_decoding.h). A field of blanks gives
// the empty text.
std::string character_value(std::string_view field);

// A numeric field: NULL when it is blank, filled with "*" or not a number
// ("12a"); otherwise an INTEGER when it has no decimal point and fits 64
// bits, else a REAL.
Value numeric_value(std::string_view field);

// A memo text: NULL when the field holds none, else the whole text decoded.
Value memo_value(std::optional<std::string_view> text);

// The ISO form of a date text (iso_date.h), or NULL.
Value iso_date_value(std::string_view decoded_text);

}  // namespace dataset
