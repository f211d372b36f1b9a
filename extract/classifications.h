#pragma once
// The three classification lists of a page (current U.S., international and
// CPC classes). Each is the one line after its label, entries separated by
// ";"; the lists differ only in their settings below. The page entry point,
// classifications(), is declared in page_context.h and appends one record per
// entry to usclass.dbf, intclass.dbf and cpcclass.dbf.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "extract/page_context.h"

namespace intake {
class LineTable;
}

namespace extract {

// How one list is found, cleaned, cut and stored.
struct ClassList {
  std::string_view label;                  // the line before the list holds it
  std::span<const std::string_view> tags;  // removed from the list, in this order
  bool blank_for_nbsp;                     // every "&nbsp" becomes one blank, after the tags
  bool cut_entry_at_tag;                   // entries but the last end before their first "<"
  Slot slot;                               // table the entries go to
  std::string_view field;                  // its class field
  const ClassList* in_label_line;          // the settings when the label line's next cell holds the list
};

// U.S., international, CPC: the order the page is read in.
extern const std::array<ClassList, 3> kClassLists;
// The U.S. list as pages saved 2016 and later hold it: in the label line's
// next cell, with its bold tags in lower case.
extern const ClassList kUsClassesInLabelLine;

// The list's cell on the label line: the line's text after the label, from
// its first "<TD" on; none when no cell follows the label or the list never
// stands there.
std::optional<std::string_view> cell_after_label(const ClassList& list, std::string_view label_line);

// The list line after the label line, trimmed. A cell whose opening tag
// stands alone on it, as on design patents, is joined with the next line,
// which holds the cell's text.
std::string list_line_after_label(intake::LineTable& lines);

// The entries of a list line, in order: always at least one, the last one
// possibly empty; a list with k separators gives k + 1 entries.
std::vector<std::string> split_class_list(const ClassList& list, std::string_view line);

}  // namespace extract
