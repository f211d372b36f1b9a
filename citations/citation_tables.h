#pragma once
// The tables of the citation phase and their slots. Layouts:
//   data.dbf    line C 999                     (slot 1)
//   citing.dbf  patnr C 15, tc N 5 0, citing C 15  (slot 2)
//   cited.dbf   patnr C 15                     (slot 3)

#include <cstddef>
#include <vector>

namespace tables {
class Engine;
}

namespace citations {

struct CitingRow;

enum CitationSlot : int {
  kLineSlot = 1,    // data.dbf, the line table
  kCitingSlot = 2,  // citing.dbf
  kCitedSlot = 3,   // cited.dbf
};

// Width of the line table's one field in the citation phase.
inline constexpr std::size_t kCitationLineWidth = 999;

// Creates data.dbf, citing.dbf and cited.dbf afresh, empty, open in their
// slots, through temp.dbf (left describing cited.dbf). Slot 3 is current.
void create_citation_tables(tables::Engine& engine);
// Imports list.txt into cited.dbf, one record per CR LF line; a missing
// list.txt raises the text import's "Open error" (SDF/1001).
void import_patent_list(tables::Engine& engine);
// Appends the rows to citing.dbf in order; slot 2 is current afterwards.
void append_citing_rows(tables::Engine& engine, const std::vector<CitingRow>& rows);

}  // namespace citations
