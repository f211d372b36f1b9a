#include "citations/citation_page.h"

#include "intake/line_table.h"
#include "tables/text_rules.h"

namespace citations {
namespace {

constexpr std::string_view kNoMatchMarker = "No patents have matched";
constexpr std::string_view kSingleHitMarker = "<TITLE>Single";
constexpr std::string_view kResultsMarker = "Results of Search";
constexpr std::string_view kHitMarker = "top>";

// The text after a marker found at `marker_position`. A missing marker counts
// as found at position 0, so the text then starts at the marker's length.
std::string_view after_marker_at(std::string_view line, std::size_t marker_position,
                                 std::string_view marker) {
  return text::from(line, static_cast<long>(marker_position + marker.size()));
}

// A page answering a search that names no cited patent (a title or a class
// search) has no number to take: read from a fixed place, the line would give
// a slice of its markup («TA HTTP-EQUIV=», «Results of Sear»).
bool names_a_cited_patent(std::string_view line) { return text::find(line, "REF/") != 0; }

}  // namespace

PageKind page_kind(intake::LineTable& lines) {
  if (lines.line_count() == 0) return PageKind::Empty;
  if (lines.find(kNoMatchMarker)) return PageKind::NoMatch;
  if (lines.find(kSingleHitMarker)) return PageKind::SingleHit;
  return PageKind::Results;
}

// A search for «REF/6,103,599» states its number so; without the commas it
// is the patent number of the patent table.
std::string single_hit_cited_number(std::string_view line) {
  if (!names_a_cited_patent(line)) return {};
  std::string_view rest = after_marker_at(line, text::find_last(line, "REF/"), "REF/");
  return text::remove_all(text::before_first(rest, "\""), ",");
}

std::string results_cited_number(std::string_view line) {
  if (!names_a_cited_patent(line)) return {};
  std::string_view rest = after_marker_at(line, text::find(line, "REF/"), "REF/");
  return text::remove_all(text::before_first(rest, "<"), ",");
}

double results_count(std::string_view line) {
  std::string_view rest = after_marker_at(line, text::find(line, "</B>:"), "</B>:");
  const long patent_at = static_cast<long>(text::find(line, "patent"));
  std::string_view piece = text::trim(text::left(rest, patent_at - 1));
  // «1,234 patents» is 1234: the separator would otherwise end the number.
  return text::read_number(text::remove_all(piece, ","));
}

std::string citing_number(std::string_view hit_line) {
  const std::size_t end_at = text::find_last(hit_line, "</A>");
  if (end_at == 0) return {};
  std::string_view before_end = text::left(hit_line, static_cast<long>(end_at) - 1);
  // The whole link text, however long: numbers of eight digits and more have
  // ten characters and more with their commas.
  std::string_view link_text = text::after_last(before_end, ">");
  return text::remove_all(link_text, ",");
}

std::vector<CitingRow> walk_hits(intake::LineTable& lines, const std::string& cited_number,
                                 double count) {
  std::vector<CitingRow> rows;
  bool found = lines.find(kHitMarker);
  while (static_cast<double>(rows.size()) < count && found) {
    lines.move_on(1);
    rows.push_back(CitingRow{cited_number, count, citing_number(lines.text())});
    // Every hit has two "top>" lines, so the next hit's is the second one on.
    found = lines.find_next() && lines.find_next();
  }
  return rows;
}

std::vector<CitingRow> read_citation_page(intake::LineTable& lines) {
  switch (page_kind(lines)) {
    case PageKind::Empty:
    case PageKind::NoMatch:
      return {};
    case PageKind::SingleHit: {
      lines.find(kSingleHitMarker);
      lines.move_on(1);
      return {CitingRow{single_hit_cited_number(lines.text()), 1, ""}};
    }
    case PageKind::Results:
      break;
  }
  lines.find(kResultsMarker);
  // Without such a line the text is blank, giving no number and count 0.
  const std::string line = lines.text();
  return walk_hits(lines, results_cited_number(line), results_count(line));
}

}  // namespace citations
