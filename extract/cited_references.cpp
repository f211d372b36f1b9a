/*
 * Reads the patent documents and other literature cited on one page and stores them as numbered
 * records. A DocumentSection drives read_documents, which gathers a section's entries in memory
 * before store_documents appends them; the literature takes the same path, read first and then
 * stored, into a table of its own. The readers share the page's line table and its current
 * position, so the line on which one step stops decides what the next one reads. Text positions
 * count from 1 and a miss gives 0, which the offset sums below build on.
 */
#include "extract/cited_references.h"

#include "extract/page_context.h"
#include "intake/line_table.h"
#include "tables/table_engine.h"
#include "tables/text_rules.h"

namespace extract {
namespace {

// «<a href=link>123</a></TD><TD>»: the link's text.
std::string us_number(std::string_view line) {
  std::string_view number = text::trim(line);
  // Starting at "href" passes over the ">" of a tag before the link: in «<TD><a href=x>12</a>» the
  // first ">" from there on is the link's own, which leaves "12". Without a "<" after it the
  // number is empty.
  number = text::from(number, static_cast<long>(text::find(number, "href")));
  number = text::after_first(number, ">");
  return std::string(text::before_first(number, "<"));
}

// «<TD align=left>EP 456</TD>»: the cell's text, skipping "=left" and the
// character after it.
std::string foreign_number(std::string_view line) {
  std::string_view number = text::trim(line);
  // In «<TD align=left>EP 456</TD>» the marker stands at position 10, so the text is taken from
  // position 16, the "E"; position 15, the ">", is the skipped character.
  number = text::from(number, static_cast<long>(text::find(number, "=left")) + 6);
  return std::string(text::left(text::before_first(number, "<"), 20));
}

// Keeps leading blanks, and gives an empty string when the line holds no "<" or begins with one.
std::string before_tag(std::string_view line) { return std::string(text::before_first(line, "<")); }

// A reference line's own part: after its last "<BR>", or from its fourth
// character when it holds none.
std::string_view reference_part(std::string_view line) {
  // The 4 steps over the four characters of "<BR>"; a miss gives 0 + 4, hence the fourth
  // character.
  return text::trim_right(text::from(line, static_cast<long>(text::find_last(line, "<BR>")) + 4));
}

void store_documents(PageContext& page, const DocumentSection& section, const std::vector<CitedDocument>& docs) {
  // U.S. numbers start at 1 and foreign ones at 1001, so both sections share one table without
  // clashing for up to 1000 U.S. documents on a page.
  long long number = section.first_refnr;
  for (const CitedDocument& doc : docs) {
    tables::Table& table = append_page_record(page, kCitedDocSlot);
    write_text(table, "us", section.us);
    write_number(table, "refnr", static_cast<double>(number));
    write_text(table, "patnr", doc.patnr);
    write_text(table, "date", doc.date);
    write_text(table, "name", doc.name);
    ++number;
  }
}

void store_other_references(PageContext& page, const std::vector<OtherReference>& references) {
  long long number = 1;
  for (const OtherReference& reference : references) {
    tables::Table& table = append_page_record(page, kLitrefSlot);
    write_number(table, "refnr", static_cast<double>(number));
    write_text(table, "ref", reference.text);
    // The "ref" field holds only the first 254 characters, so a longer text survives whole only in
    // the memo.
    if (reference.text.size() > memo_threshold(reference))
      table.write_memo(table.field_index("fullref"), reference.text);
    ++number;
  }
}

// Reads one reference from the current line; a following line that does not
// begin with "." continues it. Returns whether the continuation closed the
// section with "</TD>". The position ends on the last line used.
bool read_reference(intake::LineTable& lines, std::string& reference) {
  reference = std::string(reference_part(lines.raw()));
  lines.move_on();
  std::string_view next = lines.raw();
  // The "." line is given back because the caller moves on once after this call and must land on
  // it.
  if (text::begins_with(next, ".")) {
    lines.move_back();
    return false;
  }
  const bool closes = text::contains(next, "</TD>");
  // The test comes first because cutting at a missing "</TD>" would give an empty continuation.
  std::string_view continuation = closes ? text::before_first(next, "</TD>") : next;
  reference += " ";
  reference += text::trim_right(continuation);
  return closes;
}

}  // namespace

constexpr DocumentSection kUsDocuments = {"U.S. Patent Documents", "<a href=", us_number, "Y", 1,
                                          "Related U.S. Patent Documents"};
constexpr DocumentSection kForeignDocuments = {"Foreign Patent Documents", "=left", foreign_number, "N", 1001, ""};

std::vector<CitedDocument> read_documents(intake::LineTable& lines, const DocumentSection& section) {
  std::vector<CitedDocument> docs;
  bool found = lines.find(section.label);
  // The passed label contains the section's label, so the first hit can be the wrong line; one
  // further search goes past it.
  if (found && !section.passed_label.empty() && lines.holds(section.passed_label)) found = lines.find_next();
  if (!found) return docs;
  lines.move_on();
  while (!lines.at_end() && !text::is_blank_line(lines.raw())) {
    if (lines.holds(section.number_marker)) {
      CitedDocument doc;
      doc.patnr = section.number(lines.raw());
      lines.move_on();
      doc.date = before_tag(lines.raw());
      lines.move_on();
      doc.name = before_tag(lines.raw());
      docs.push_back(std::move(doc));
    }
    // Leaves the name line of an entry just read, or a line without the marker, so an entry uses
    // three lines in all.
    lines.move_on();
  }
  return docs;
}

std::size_t memo_threshold(const OtherReference& reference) { return reference.closing ? 253 : 254; }

std::vector<OtherReference> read_other_references(intake::LineTable& lines) {
  std::vector<OtherReference> references;
  if (!lines.find("Other References")) return references;
  // The label line is tested too: when it already holds "</TD>", the loop does not run and the
  // line becomes the closing reference.
  while (!lines.holds("</TD>") && !lines.at_end()) {
    OtherReference reference{{}, false};
    const bool closed = read_reference(lines, reference.text);
    references.push_back(std::move(reference));
    if (closed) return references;
    lines.move_on();
  }
  // The line that ended the loop, or the blank line past the last one.
  std::string_view last = text::before_first(lines.raw(), "</TD>");
  // Without "</TD>", as past the last line, the cut leaves nothing and an empty closing reference
  // is still added.
  references.push_back({std::string(reference_part(last)), true});
  return references;
}

void cited_references(PageContext& page) {
  for (const DocumentSection* section : {&kUsDocuments, &kForeignDocuments})
    store_documents(page, *section, read_documents(page.lines, *section));
  store_other_references(page, read_other_references(page.lines));
}

}  // namespace extract
