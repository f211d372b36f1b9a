#pragma once
// The search links of list2.txt: one link into the patent search service per
// row of citing.dbf. A row with tc 1 (a single-hit page) links to a search for
// the patents citing its cited number; the rows of a results page link each to
// its citing patent.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace console {
class Console;
}
namespace tables {
class Engine;
}

namespace citations {

// Scheme and host of the patent search service.
inline constexpr std::string_view kServiceAddress = "http://patft.uspto.gov";

// Link to the search for the patents that cite `cited` (trailing blanks off).
std::string cited_number_link(std::string_view cited);
// Link to the patent `citing` itself (trailing blanks off).
std::string citing_number_link(std::string_view citing);

// One row of citing.dbf as the links read it.
struct LinkRow {
  std::string patnr;   // all 15 characters, blanks included
  double count = 0;    // tc
  std::string citing;  // all 15 characters
};

// The group rule over the rows in record order, calling `emit` with each link.
// A row with tc 1 gives its cited-number link; any other row starts a group of
// at most tc rows (at least the row itself) whose patnr is exactly its own,
// each giving its citing-number link.
void for_each_search_link(const std::vector<LinkRow>& rows,
                          const std::function<void(const std::string&)>& emit);

// Reads citing.dbf (slot 2, open, no index) in record order, prints its links
// into list0.txt, closes with "x" and copies it to list2.txt.
void write_search_links(tables::Engine& engine, console::Console& console);

}  // namespace citations
