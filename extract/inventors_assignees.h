#pragma once
// Inventors and assignees of one page: the inventor text is split into
// entries, the assignee lines into groups of up to four lines (name, place,
// country, closing line); each gives a name, a fixed-up city, a state and a
// country. The page entry point, inventors_and_assignees(), is declared in
// page_context.h and stores them in inv.dbf and ass.dbf, with the counts
// nrinv and nrass in the page's own record of ti.dbf.

#include <string>
#include <string_view>
#include <vector>

namespace intake {
class LineTable;
}

namespace extract {

// One inventor or assignee as it is stored.
struct PersonEntry {
  std::string name;     // bold markup removed; cut to 160 when stored
  std::string city;     // after the place-name fix-ups; cut to 60 when stored
  std::string state;    // two letters of a U.S. entry, "" for others
  std::string country;  // "US", "CN" or the page's code, at most two characters

  bool operator==(const PersonEntry&) const = default;
};

// The part of the line after "Inventors:" that holds every entry: from the
// line's second character up to and including the "<" of its first "</TD>".
// "" when the line holds no "</TD>" or begins with it.
std::string_view inventor_text(std::string_view line);

// The inventor entries of an inventor text, in page order. An entry is
// consumed while the text holds ")"; the second and later entries follow a
// "<B>," continuation.
std::vector<PersonEntry> read_inventor_entries(std::string_view inventor_text);

// One assignee group: its entry and whether it is stored.
struct AssigneeGroup {
  PersonEntry entry;  // the group's values
  bool stored;        // false when the name holds "</TR>" or "N/A"; still counted

  bool operator==(const AssigneeGroup&) const = default;
};

// Reads the groups from the current line, the first name line, until a name
// line counts as blank or the lines run out; the position ends on that line.
// A group whose place or country line holds "<BR>" ends there, and what it
// did not read is empty: nothing carries over from an earlier group, entry
// or page.
std::vector<AssigneeGroup> read_assignee_groups(intake::LineTable& lines);

}  // namespace extract
