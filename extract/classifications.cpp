/*
 * Finds the three classification lists of a page, splits them at ";" and appends one numbered
 * record per entry. The loop in classifications works from the settings in kClassLists: it finds a
 * label, takes the list from the label line's next cell or else from the line below, and hands the
 * text to split_class_list. Cleaning comes before splitting, because a replaced "&nbsp" can leave
 * a ";" that then separates. Finding the list below the label moves the shared line position.
 */
#include "extract/classifications.h"

#include "intake/line_table.h"
#include "tables/table_engine.h"
#include "tables/text_rules.h"

namespace extract {

namespace {

constexpr std::string_view kUsTags[] = {"<B>", "</B>", "<I>", "</I>", "</TD>", "</TR>"};
// Without the lower-case pair, "<b>713/173</b>" would keep its final tag, and taking the text
// after the last ">" would leave an empty entry.
constexpr std::string_view kUsTagsInLabelLine[] = {"<B>", "</B>", "<I>", "</I>", "</TD>", "</TR>", "<b>", "</b>"};
// Italics stay: an entry wrapped in them ends up empty.
constexpr std::string_view kOtherTags[] = {"<B>", "</B>", "</TD>", "</TR>"};

constexpr std::string_view kCellStart = "<TD";

}  // namespace

constexpr ClassList kUsClassesInLabelLine = {
    "Current U.S. Class:", kUsTagsInLabelLine, false, false, kUsClassSlot, "usclass", nullptr};

constexpr std::array<ClassList, 3> kClassLists = {{
    {"Current U.S. Class:", kUsTags, false, false, kUsClassSlot, "usclass", &kUsClassesInLabelLine},
    {"International Class:", kOtherTags, true, false, kIntClassSlot, "intclass", nullptr},
    {"CPC Class:", kOtherTags, true, true, kCpcClassSlot, "cpcclass", nullptr},
}};

namespace {

// The list line without its opening cell tag and without the list's tags.
std::string clean_list(const ClassList& list, std::string_view line) {
  // Drops everything up to the first ">", whatever attributes the cell tag has; a line without ">"
  // stays whole.
  std::string cleaned(text::after_first(text::trim(line), ">"));
  for (std::string_view tag : list.tags) cleaned = text::remove_all(cleaned, tag);
  // Exactly these five characters: a ";" after them stays a separator.
  if (list.blank_for_nbsp) cleaned = text::replace_all(cleaned, "&nbsp", " ");
  return cleaned;
}

void append_class(PageContext& page, const ClassList& list, std::string_view entry, long long number) {
  tables::Table& table = append_page_record(page, list.slot);
  write_text(table, list.field, entry);
  write_number(table, "classnr", static_cast<double>(number));
}

}  // namespace

std::vector<std::string> split_class_list(const ClassList& list, std::string_view line) {
  const std::string cleaned = clean_list(list, line);
  std::string_view rest = cleaned;
  std::vector<std::string> entries;
  while (text::contains(rest, ";")) {
    std::string_view entry = text::before_first(rest, ";");
    rest = text::after_first(rest, ";");
    // The cut must come before the text after the last ">" is taken: "G06F 21/00 <i>x</i>" gives
    // "G06F 21/00 " this way, but would be empty otherwise.
    if (list.cut_entry_at_tag && text::contains(entry, "<")) entry = text::before_first(entry, "<");
    entries.emplace_back(text::trim_left(text::after_last(entry, ">")));
  }
  entries.emplace_back(text::trim_left(text::after_last(rest, ">")));
  return entries;
}

std::optional<std::string_view> cell_after_label(const ClassList& list, std::string_view label_line) {
  if (list.in_label_line == nullptr) return std::nullopt;
  // The line must hold the label. Searching only behind it passes over the "<TD" of the label's
  // own cell. The result is a view into label_line and lives no longer than that text.
  std::string_view after_label =
      text::from(label_line, static_cast<long>(text::find(label_line, list.label) + list.label.size()));
  if (!text::contains(after_label, kCellStart)) return std::nullopt;
  return text::trim(text::from(after_label, static_cast<long>(text::find(after_label, kCellStart))));
}

std::string list_line_after_label(intake::LineTable& lines) {
  lines.move_on();
  std::string line(lines.trimmed());
  const std::size_t tag_end = text::find(line, ">");
  // True when the first ">" is also the last character; "<TD></TD>" has it at 4 of 9 and is not
  // joined. The test for 0 keeps an empty line, where both values are 0, from being joined.
  if (tag_end != 0 && tag_end == line.size()) {
    lines.move_on();
    line += lines.trimmed();
  }
  return line;
}

void classifications(PageContext& page) {
  for (const ClassList& list : kClassLists) {
    if (!page.lines.find(list.label)) continue;
    const std::optional<std::string_view> cell = cell_after_label(list, page.lines.raw());
    const ClassList& settings = cell ? *list.in_label_line : list;
    // The cell is copied here, so the entries do not depend on the line table's text.
    const std::string line = cell ? std::string(*cell) : list_line_after_label(page.lines);
    long long number = 1;
    // Empty entries are stored and counted too, so the numbers follow the positions in the list.
    for (const std::string& entry : split_class_list(settings, line)) append_class(page, settings, entry, number++);
  }
}

}  // namespace extract
