#pragma once
// The wildcard patterns of file names and variable names, the same on every
// platform.

#include <string_view>

namespace console {

// True when `name` matches `pattern`: "*" matches any run of characters, "?"
// exactly one, every other character itself (case counts).
bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace console
