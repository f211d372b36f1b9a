#pragma once
// The references a page cites: U.S. and foreign patent documents (three lines
// each: number, date, name) and other literature (one line, or two when the
// next line continues it). The page entry point, cited_references(), is
// declared in page_context.h and appends them to kordel.dbf and litref.dbf.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace intake {
class LineTable;
}

namespace extract {

// How one section of patent documents is found and read.
struct DocumentSection {
  std::string_view label;          // the line before the first entry holds it
  std::string_view number_marker;  // a number line holds it
  std::string (*number)(std::string_view line);  // the document number of a number line
  std::string_view us;             // "Y" or "N"
  long long first_refnr;           // numbering restarts here on every page
  std::string_view passed_label;   // a line holding it also holds the label but is not the section
};

// U.S. documents, then foreign documents.
extern const DocumentSection kUsDocuments;
extern const DocumentSection kForeignDocuments;

// One cited patent document as stored.
struct CitedDocument {
  std::string patnr;  // cut to 25 when stored
  std::string date;   // text before the first "<" of the date line
  std::string name;   // text before the first "<" of the name line
};

// Finds the section's label, passing over a line that holds the passed
// label (the related documents that pages of continuations list before the
// references), and reads its entries until a line reached at the top of the
// loop counts as blank or the lines run out; date and name lines are taken
// without that test. No label: no entries.
std::vector<CitedDocument> read_documents(intake::LineTable& lines, const DocumentSection& section);

// One reference of the other literature.
struct OtherReference {
  std::string text;  // the whole reference text
  bool closing;      // the closing reference, whose memo threshold is one lower
};

// The length above which the whole text also goes into the memo field.
std::size_t memo_threshold(const OtherReference& reference);

// Finds "Other References" and reads its references, the label line first,
// until a line holds "</TD>" (a continuation holding it ends the section
// without a closing reference) or the lines run out. No label: none.
std::vector<OtherReference> read_other_references(intake::LineTable& lines);

}  // namespace extract
