/*
 * Walks the pattern and the name side by side, without recursion or allocation; they match only
 * when both are used up.
 */
#include "console/wildcard.h"

namespace console {

// Greedy match with a single backtrack point: the last "*" seen.
bool wildcard_match(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (star != std::string_view::npos) {
      // The star takes one more character and the rest is tried again: "*ab" on "aab" fails at the
      // second a, then matches from there.
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace console
