#include "extract/inventors_assignees.h"

#include "extract/page_context.h"
#include "extract/place_names.h"
#include "intake/line_table.h"
#include "tables/table_engine.h"
#include "tables/text_rules.h"

namespace extract {
namespace {

std::string without_bold(std::string_view s) { return text::remove_all(text::remove_all(s, "<B>"), "</B>"); }

// A leading ";" or "," left from the separator between two names.
std::string without_separator(std::string name) {
  if (text::begins_with(name, ";")) name = std::string(text::trim_left(text::from(name, 2)));
  if (text::begins_with(name, ",")) name = std::string(text::trim_left(text::from(name, 2)));
  return name;
}

// The place between the entry's parentheses; a parenthesis inside the bold
// name («Doe; John (Jr.)</B> (Austin, TX)») is skipped.
std::string_view inventor_place(std::string_view entry) {
  std::string_view place = text::trim_right(text::after_first(entry, "("));
  if (text::contains(place, ")</B>") && text::find(place, "(") > text::find(place, "</B>"))
    place = text::after_first(place, "(");
  return text::before_first(place, ")");
}

// A foreign code stands in bold, possibly in italics inside the bold.
std::string foreign_country(std::string_view country_text) {
  if (text::contains(country_text, ">CN<") || text::contains(country_text, ">C<")) return "CN";
  std::string code(country_text);
  if (text::contains(code, "<I>")) {
    code = std::string(text::after_first(code, "<I>"));
    code = std::string(text::before_first(code, "</I>"));
  }
  return std::string(text::left(text::remove_all(code, "<B>"), 2));
}

PersonEntry read_inventor_entry(std::string_view entry) {
  std::string_view place = inventor_place(entry);
  PersonEntry person;
  person.name = without_separator(without_bold(text::before_first(entry, "</B>")));
  // The comma and the blank after it go before the state or code.
  std::string_view country_text = text::from(place, static_cast<long>(text::find_last(place, ",")) + 2);
  if (text::contains(country_text, "<B>")) {
    person.country = foreign_country(country_text);
  } else {
    person.state = std::string(text::left(country_text, 2));
    person.country = "US";
  }
  std::string_view city = text::trim_left(text::before_first(place, ","));
  person.city = fix_place_name(city, person.country, PlaceOwner::kInventor);
  return person;
}

// The working values of one assignee group. Each group starts empty, so a
// group that ends at its place or country line stores empty values for what
// it did not read, never those of an earlier group, inventor or page.
struct AssigneePlace {
  std::string city;     // as read, leading blanks included
  std::string state;    // two characters
  std::string country;  // as read; may be longer than two characters
};

// The place line: the city before the comma, or one of two forms that hold
// only a country code («DE» or «<B>DE</B>)»).
void read_place_line(std::string_view line, AssigneePlace& place) {
  std::string_view value = text::trim_right(text::after_last(line, "("));
  const bool had_comma = text::contains(value, ",");
  if (had_comma) value = text::before_first(value, ",");
  place.city = std::string(value);
  if (value.size() == 2 && !had_comma) {
    place.country = std::string(value);
    place.city.clear();
  } else if (text::begins_with(value, "<B>") && value.size() == 10) {
    place.country = std::string(text::sub(value, 4, 2));
    place.city.clear();
    place.state.clear();
  }
}

// The country line: a bold code for a foreign assignee, else the state.
void read_country_line(std::string_view line, AssigneePlace& place) {
  std::string_view value = text::trim_right(line);
  if (text::contains(value, "<B>")) {
    if (text::contains(value, ">CN<") || text::contains(value, ">C<")) {
      place.country = "CN";
    } else {
      std::string code = without_bold(value);
      if (text::contains(code, "<I>")) code = std::string(text::after_first(code, "<I>"));
      if (text::contains(code, "</I>")) code = std::string(text::before_first(code, "</I>"));
      place.country = code;
    }
    place.state.clear();
  } else {
    place.state = std::string(text::left(text::remove_all(value, "</B>"), 2));
    place.country = "US";
  }
}

// Reads one group from its name line; the position ends on its last line.
AssigneeGroup read_assignee_group(intake::LineTable& lines) {
  std::string name = without_bold(text::trim(lines.raw()));
  AssigneePlace place;
  lines.move_on();
  if (!lines.holds("<BR>")) {
    read_place_line(lines.raw(), place);
    lines.move_on();
    if (!lines.holds("<BR>")) {
      read_country_line(lines.raw(), place);
      lines.move_on();  // the closing line, whatever it holds
    }
  }
  AssigneeGroup group{{}, !text::contains(name, "</TR>") && !text::contains(name, "N/A")};
  group.entry.city = fix_place_name(place.city, place.country, PlaceOwner::kAssignee);
  group.entry.name = std::move(name);
  group.entry.state = std::move(place.state);
  group.entry.country = std::string(text::left(place.country, 2));
  return group;
}

// One record per entry, numbered from 1 in page order.
void store_inventors(PageContext& page, const std::vector<PersonEntry>& entries) {
  long long number = 1;
  for (const PersonEntry& person : entries) {
    tables::Table& table = append_page_record(page, kInventorSlot);
    write_number(table, "invnr", static_cast<double>(number));
    write_text(table, "inv", person.name);
    write_text(table, "city", person.city);
    write_text(table, "state", person.state);
    write_text(table, "country", person.country);
    ++number;
  }
}

// Groups not stored keep their number: the next stored group skips it.
void store_assignees(PageContext& page, const std::vector<AssigneeGroup>& groups) {
  long long number = 1;
  for (const AssigneeGroup& group : groups) {
    if (group.stored) {
      tables::Table& table = append_page_record(page, kAssigneeSlot);
      write_number(table, "assnr", static_cast<double>(number));
      write_text(table, "ass", group.entry.name);
      write_text(table, "country", group.entry.country);
      write_text(table, "state", group.entry.state);
      write_text(table, "city", group.entry.city);
    }
    ++number;
  }
}

void write_page_count(PageContext& page, const char* field, std::size_t count) {
  go_to_page_record(page);
  write_number(page.engine.table("REPLACE"), field, static_cast<double>(count));
}

void inventors(PageContext& page) {
  if (!page.lines.find("Inventors:")) return;
  page.lines.move_on();
  std::vector<PersonEntry> entries = read_inventor_entries(inventor_text(page.lines.raw()));
  store_inventors(page, entries);
  write_page_count(page, "nrinv", entries.size());
}

void assignees(PageContext& page) {
  if (!page.lines.find("Assignee:")) return;
  page.lines.move_on(3);
  std::vector<AssigneeGroup> groups = read_assignee_groups(page.lines);
  store_assignees(page, groups);
  write_page_count(page, "nrass", groups.size());
}

}  // namespace

std::string_view inventor_text(std::string_view line) {
  return text::sub(line, 2, static_cast<long>(text::find(line, "</TD>")) - 1);
}

std::vector<PersonEntry> read_inventor_entries(std::string_view inventor_text) {
  std::vector<PersonEntry> entries;
  std::string_view rest = inventor_text;
  while (text::contains(rest, ")")) {
    std::string_view entry = text::contains(rest, "<B>") ? text::after_first(rest, "<B>") : text::from(rest, 3);
    rest = text::contains(entry, "<B>,") ? text::after_first(entry, ")") : std::string_view{};
    entries.push_back(read_inventor_entry(entry));
  }
  return entries;
}

std::vector<AssigneeGroup> read_assignee_groups(intake::LineTable& lines) {
  std::vector<AssigneeGroup> groups;
  while (!lines.at_end() && !text::is_blank_line(lines.raw())) {
    groups.push_back(read_assignee_group(lines));
    lines.move_on();
  }
  return groups;
}

void inventors_and_assignees(PageContext& page) {
  inventors(page);
  assignees(page);
}

}  // namespace extract
