#pragma once
// The named character references a page may hold ("ouml" in "&ouml;").

#include <optional>
#include <string_view>

namespace dataset {

// The code point of a named reference, the name given without "&" and ";"
// and in its exact case ("Ouml" and "ouml" differ); nullopt for a name HTML 4
// does not define.
std::optional<char32_t> named_reference(std::string_view name);

}  // namespace dataset
