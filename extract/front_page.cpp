#include "extract/front_page.h"

#include <initializer_list>
#include <optional>

#include "intake/line_table.h"
#include "tables/table_engine.h"
#include "tables/text_rules.h"

namespace extract {

namespace {

constexpr std::string_view kTitleMarker = "<TITLE>";
constexpr std::string_view kFontMarker = "+1\">";
constexpr std::string_view kTitleEnd = "</FONT>";
// Pages saved up to 2014 close the title block in lower case...
constexpr std::string_view kOlderTitleEnd = "</font>";
constexpr std::string_view kAbstractMarker = ">Abstract";
constexpr std::string_view kAbstractEnd = "</p>";
// ... and the abstract in upper case.
constexpr std::string_view kOlderAbstractEnd = "</P>";
// The notice box that some pages put between the header table and the title.
constexpr std::string_view kNoticeMarker = "Please see images for";
constexpr std::string_view kApplicationMarker = "Appl. No.:";
constexpr std::string_view kFiledMarker = "Filed:";
constexpr std::string_view kPriorityMarker = "Priority Data";
constexpr std::string_view kFieldOfSearchMarker = "Field of Search:";
constexpr std::string_view kCellEnd = "</TD>";
constexpr std::string_view kPrimaryMarker = "Primary Examiner";
constexpr std::string_view kAssistantMarker = "Assistant Examiner";
constexpr std::string_view kAttorneyMarker = "Attorney";
// Several attorneys stand one a line up to the line holding it.
constexpr std::string_view kAttorneyLineEnd = "<BR>";

// The date line lies five lines above the title line...
constexpr std::size_t kDateToTitle = 5;
// ... or, when a notice box stands between them, six lines above the box's
// notice line (the header table's closing lines and the box's opening lines).
constexpr std::size_t kDateToNotice = 6;

std::string remove_each(std::string_view value, std::initializer_list<std::string_view> pieces) {
  std::string out(value);
  for (std::string_view piece : pieces) out = text::remove_all(out, piece);
  return out;
}

tables::Table& current_table(PageContext& page) { return page.engine.table("WRITE_FIELD"); }

void store_text(PageContext& page, const char* field, std::string_view value) {
  write_text(current_table(page), field, value);
}

void store_number(PageContext& page, const char* field, double value) {
  write_number(current_table(page), field, value);
}

void store_memo(PageContext& page, const char* field, std::string_view value) {
  tables::Table& table = current_table(page);
  table.write_memo(table.field_index(field), value);
}

void select_lines(PageContext& page) { page.engine.select(kLineSlot); }
void select_patents(PageContext& page) { page.engine.select(kPatentSlot); }

bool holds_either(const intake::LineTable& lines, std::string_view end, std::string_view other_end) {
  return lines.holds(end) || lines.holds(other_end);
}

// The line table's join up to, ending at a line that holds either marker.
void join_up_to_either(intake::LineTable& lines, std::string& value, std::string_view end,
                       std::string_view other_end) {
  lines.move_on();
  while (!lines.at_end() && !holds_either(lines, end, other_end)) {
    value += ' ';
    value += lines.trimmed();
    lines.move_on();
  }
}

// The line table's join through, ending at a line that holds either marker.
void join_through_either(intake::LineTable& lines, std::string& value, std::string_view end,
                         std::string_view other_end) {
  while (!holds_either(lines, end, other_end) && !lines.at_end()) {
    lines.move_on();
    value += ' ';
    value += lines.trimmed();
  }
}

void go_to_line(intake::LineTable& lines, std::size_t line) {
  lines.go_first();
  lines.move_on(line - 1);
}

// The date line above a notice box that comes before the title line; none
// when the page has no such box.
std::optional<std::string> date_line_above_notice(intake::LineTable& lines, std::size_t title_line) {
  if (!lines.find(kNoticeMarker) || lines.position() >= title_line) return std::nullopt;
  lines.move_back(kDateToNotice);
  return std::string(lines.trimmed());
}

// Slice 1, steps 2 to 4: the page's own record with its key and number.
void append_page_record(PageContext& page) {
  page.lines.find(kTitleMarker);
  std::string title_line(text::trim_right(page.lines.raw()));
  select_patents(page);
  page.engine.table("APPEND_RECORD").append_record();
  store_text(page, "nr", page.page_key);
  store_text(page, "patnr", patent_number_text(title_line));
}

// Steps 5 to 7; leaves the line table five lines above the title line, where
// the title is counted from, also when the date comes from above a notice box.
void store_date(PageContext& page) {
  select_lines(page);
  const bool title_found = page.lines.find(kFontMarker);
  const std::size_t title_line = page.lines.position();
  page.lines.move_back(kDateToTitle);
  const std::size_t counted_from = page.lines.position();
  std::string date_line(page.lines.trimmed());
  if (title_found) {
    if (std::optional<std::string> above_notice = date_line_above_notice(page.lines, title_line)) {
      date_line = std::move(*above_notice);
    }
    go_to_line(page.lines, counted_from);
  }
  double year = year_of_date_line(date_line);
  select_patents(page);
  store_text(page, "date", text::left(date_line, 40));
  store_number(page, "year", year);
}

// Steps 8 and 9, from the date line.
void store_title(PageContext& page) {
  select_lines(page);
  page.lines.move_on(kDateToTitle);
  std::string joined(page.lines.trimmed());
  join_up_to_either(page.lines, joined, kTitleEnd, kOlderTitleEnd);
  select_patents(page);
  store_text(page, "ti", title_text(joined));
}

// Steps 10 and 11. No markup is removed from the abstract.
void store_abstract(PageContext& page) {
  select_lines(page);
  page.lines.find(kAbstractMarker);
  page.lines.move_on(1);
  if (page.lines.at_end()) return;
  std::string abstract(text::trim_right(text::after_first(page.lines.raw(), ">")));
  join_through_either(page.lines, abstract, kAbstractEnd, kOlderAbstractEnd);
  select_patents(page);
  store_memo(page, "abs", abstract);
}

// Step 12.
void build_page_index(PageContext& page) {
  select_patents(page);
  page.engine.table("BUILD_INDEX").build_index("nr", "nr");
}

// Step 13: upper-casing first lets the tags go in either case.
void store_application_number(PageContext& page) {
  select_lines(page);
  if (!page.lines.find(kApplicationMarker)) return;
  page.lines.move_on(2);
  std::string value = remove_each(text::upper(page.lines.trimmed()), {"<B>", "</B>", "</TD>", "</TR>"});
  go_to_page_record(page);
  store_text(page, "applnr", text::trim(value));
}

// Step 14: the letters keep their case, so both spellings of the tags go.
void store_filing_date(PageContext& page) {
  select_lines(page);
  if (!page.lines.find(kFiledMarker)) return;
  page.lines.move_on(2);
  std::string value = remove_each(page.lines.trimmed(),
                                  {"<B>", "</B>", "</TD>", "</TR>", "<b>", "</b>", "</td>", "</tr>"});
  go_to_page_record(page);
  store_text(page, "filed", text::trim(value));
}

// Step 15: the three lines after the marker.
void store_priority(PageContext& page) {
  select_lines(page);
  if (!page.lines.find(kPriorityMarker)) return;
  page.lines.move_on(1);
  std::string first(page.lines.trimmed());
  page.lines.move_on(1);
  std::string second(page.lines.trimmed());
  page.lines.move_on(1);
  std::string third(page.lines.trimmed());
  go_to_page_record(page);
  store_text(page, "priority", first);
  store_text(page, "prior_cy", text::sub(second, 2, 2));
  store_text(page, "prior_nr", text::before_first(third, "<"));
}

// Step 16.
void store_field_of_search(PageContext& page) {
  select_lines(page);
  if (!page.lines.find(kFieldOfSearchMarker)) return;
  page.lines.move_on(2);
  std::string value(page.lines.trimmed());
  if (!page.lines.holds(kCellEnd)) page.lines.join_up_to(value, kCellEnd);
  value = remove_each(value, {"<B>", "</B>"});
  go_to_page_record(page);
  store_text(page, "fields", text::trim_left(value));
}

// Steps 17 to 19: the value stands on the marker line itself, and for
// several attorneys on the lines after it.
void store_person(PageContext& page, std::string_view marker, const char* field, bool attorney) {
  select_lines(page);
  if (!page.lines.find(marker)) return;
  std::string value(person_part(page.lines.trimmed(), marker));
  if (attorney) {
    if (lists_more_attorneys(value)) page.lines.join_up_to(value, kAttorneyLineEnd);
    value = text::remove_all(value, "<coma>");
  }
  go_to_page_record(page);
  store_text(page, field, text::trim(value));
}

}  // namespace

std::string patent_number_text(std::string_view title_line) {
  std::string_view after_colon = text::from(title_line, static_cast<long>(text::find(title_line, ":")) + 2);
  return std::string(text::trim(text::before_first(after_colon, "<")));
}

double year_of_date_line(std::string_view date_line) {
  return text::read_number(text::trim_right(text::after_first(date_line, ",")));
}

std::string title_text(std::string_view joined) {
  std::string_view title = text::trim_left(text::trim_right(text::after_first(joined, ">")));
  return remove_each(title, {"<B>", "</B>", "<I>", "</I>"});
}

std::string_view person_part(std::string_view marker_line, std::string_view marker) {
  if (!text::contains(marker_line, "</i>")) {
    // The line can begin with the end of the references table, whose text may
    // hold "</I>" too.
    std::string_view from_marker = text::from(marker_line, static_cast<long>(text::find(marker_line, marker)));
    if (text::contains(from_marker, "</I>")) return text::after_first(from_marker, "</I>");
  }
  return text::from(marker_line, static_cast<long>(text::find(marker_line, "</i>")) + 4);
}

bool lists_more_attorneys(std::string_view part) {
  return text::begins_with(text::trim_left(part), "<coma><coma>");
}

void front_page_slice1(PageContext& page) {
  append_page_record(page);
  store_date(page);
  store_title(page);
  store_abstract(page);
  build_page_index(page);
}

void front_page_slice2(PageContext& page) {
  store_application_number(page);
  store_filing_date(page);
  store_priority(page);
}

void front_page_slice3(PageContext& page) { store_field_of_search(page); }

void front_page_slice4(PageContext& page) {
  store_person(page, kPrimaryMarker, "primex", false);
  store_person(page, kAssistantMarker, "assex", false);
  store_person(page, kAttorneyMarker, "attorn", true);
}

}  // namespace extract
