#include "extract/front_page.h"

#include <initializer_list>

#include "intake/line_table.h"
#include "tables/table_engine.h"
#include "tables/text_rules.h"

namespace extract {

namespace {

constexpr std::string_view kTitleMarker = "<TITLE>";
constexpr std::string_view kFontMarker = "+1\">";
constexpr std::string_view kTitleEnd = "</FONT>";
constexpr std::string_view kAbstractMarker = ">Abstract";
constexpr std::string_view kAbstractEnd = "</p>";
constexpr std::string_view kApplicationMarker = "Appl. No.:";
constexpr std::string_view kFiledMarker = "Filed:";
constexpr std::string_view kPriorityMarker = "Priority Data";
constexpr std::string_view kFieldOfSearchMarker = "Field of Search:";
constexpr std::string_view kCellEnd = "</TD>";
constexpr std::string_view kPrimaryMarker = "Primary Examiner";
constexpr std::string_view kAssistantMarker = "Assistant Examiner";
constexpr std::string_view kAttorneyMarker = "Attorney";

// The date line lies five lines above the title line.
constexpr std::size_t kDateToTitle = 5;

std::string remove_each(std::string_view value, std::initializer_list<std::string_view> pieces) {
  std::string out(value);
  for (std::string_view piece : pieces) out = text::remove_all(out, piece);
  return out;
}

tables::Table& current_table(PageContext& page) { return page.engine.table("WRITE_FIELD"); }

void store_text(PageContext& page, const char* field, std::string_view value) {
  tables::Table& table = current_table(page);
  table.write_text(table.field_index(field), value);
}

void store_number(PageContext& page, const char* field, double value) {
  tables::Table& table = current_table(page);
  table.write_number(table.field_index(field), value);
}

void store_memo(PageContext& page, const char* field, std::string_view value) {
  tables::Table& table = current_table(page);
  table.write_memo(table.field_index(field), value);
}

void select_lines(PageContext& page) { page.engine.select(kLineSlot); }
void select_patents(PageContext& page) { page.engine.select(kPatentSlot); }

// Slice 1, steps 2 to 4: the page's own record with its key and number.
void append_page_record(PageContext& page) {
  page.lines.find(kTitleMarker);
  std::string title_line(text::trim_right(page.lines.raw()));
  select_patents(page);
  page.engine.table("APPEND_RECORD").append_record();
  store_text(page, "nr", page.page_key);
  store_text(page, "patnr", patent_number_text(title_line));
}

// Steps 5 to 7; leaves the line table on the date line.
void store_date(PageContext& page) {
  select_lines(page);
  page.lines.find(kFontMarker);
  page.lines.move_back(kDateToTitle);
  std::string date_line(page.lines.trimmed());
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
  page.lines.join_up_to(joined, kTitleEnd);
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
  page.lines.join_through(abstract, kAbstractEnd);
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

// Steps 17 to 19: the value stands on the marker line itself.
void store_person(PageContext& page, std::string_view marker, const char* field, bool remove_coma) {
  select_lines(page);
  if (!page.lines.find(marker)) return;
  std::string value = person_text(page.lines.trimmed(), remove_coma);
  go_to_page_record(page);
  store_text(page, field, value);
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

std::string person_text(std::string_view marker_line, bool remove_coma) {
  std::string value(text::from(marker_line, static_cast<long>(text::find(marker_line, "</i>")) + 4));
  if (remove_coma) value = text::remove_all(value, "<coma>");
  return std::string(text::trim(value));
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
