#pragma once
// One citation page read off the line table: the service's answer to "which
// patents cite patent P". Three kinds are told apart: a page that reports no
// match, a single-hit page (one citing patent, number not taken) and a results
// page (the cited number and the count on the "Results of Search" line, then
// one hit line after every second "top>" line).

#include <string>
#include <string_view>
#include <vector>

namespace intake {
class LineTable;
}

namespace citations {

// One row of citing.dbf.
struct CitingRow {
  std::string patnr;   // the cited number
  double count = 0;    // the count the page states (1 on a single-hit page)
  std::string citing;  // the citing number; empty on a single-hit page

  friend bool operator==(const CitingRow&, const CitingRow&) = default;
};

enum class PageKind { Empty, NoMatch, SingleHit, Results };

// The kind of the loaded page; the no-match test comes before the single-hit
// test. Moves the position.
PageKind page_kind(intake::LineTable& lines);

// The rows a loaded page gives, in the order they are appended: none for an
// empty or no-match page, one for a single-hit page, at most the count for a
// results page.
std::vector<CitingRow> read_citation_page(intake::LineTable& lines);

// The cited number on the line after "<TITLE>Single": the text after its last
// "REF/" up to the first double quote that follows, without commas; empty when
// no quote follows or the line holds no "REF/".
std::string single_hit_cited_number(std::string_view line);
// The cited number on the "Results of Search" line: the text after its first
// "REF/" up to the next "<", without commas; empty when none follows or the
// line holds no "REF/".
std::string results_cited_number(std::string_view line);
// The count on the "Results of Search" line: the text after "</B>:", cut
// before the line's first "patent", trimmed, its thousands separators dropped
// and read as a number; 0 when the line holds no "patent".
double results_count(std::string_view line);
// The citing number of a hit line: the link text that ends at the line's last
// "</A>" (back to the nearest ">" before it, or to the line's start), without
// commas; empty when the line holds no "</A>".
std::string citing_number(std::string_view hit_line);

// Walks the hits of a results page: from the first "top>" line, while fewer
// than `count` rows were taken and a line was found, the next line is a hit
// line; the next hit's "top>" line is the second "top>" line after it.
std::vector<CitingRow> walk_hits(intake::LineTable& lines, const std::string& cited_number,
                                 double count);

}  // namespace citations
