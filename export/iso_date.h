#pragma once
// Dates as the pages write them ("June 19, 2018", "March 1992", "Sep 2009"),
// turned into ISO 8601 text that analysis tools sort and parse.

#include <optional>
#include <string>
#include <string_view>

namespace dataset {

// "June 19, 2018" gives "2018-06-19", "March 1992" gives "1992-03". A month
// is its English name or its first three letters ("Sept" too), in any case,
// with or without a "." after it; the comma before the year may be missing;
// blanks around the text are ignored. The year has four digits from 1000 on,
// and a day must exist in its month (no February 30). Anything else, an
// empty text included, gives nullopt.
std::optional<std::string> iso_date(std::string_view text);

}  // namespace dataset
