#pragma once
// What every extractor of the page loop works on: the page's lines, the open
// output tables in their slots, and the page key.

#include <string>
#include <string_view>

namespace tables {
class Engine;
class Table;
}
namespace intake {
class LineTable;
}

namespace extract {

// Slots of the tables during the page loop.
enum Slot : int {
  kLineSlot = 1,      // data.dbf, the line table
  kPatentSlot = 2,    // ti.dbf
  kCitedDocSlot = 3,  // kordel.dbf
  kLitrefSlot = 4,    // litref.dbf
  kInventorSlot = 5,  // inv.dbf
  kAssigneeSlot = 6,  // ass.dbf
  kUsClassSlot = 7,   // usclass.dbf
  kIntClassSlot = 8,  // intclass.dbf
  kCpcClassSlot = 9,  // cpcclass.dbf
};

struct PageContext {
  tables::Engine& engine;   // tables open in their slots
  intake::LineTable& lines; // the page's lines
  std::string page_key;     // "n" + page number text: "n7"
};

// "n" followed by the page number text.
std::string page_key(long long page_number);

// The page numbers whose page key fits the ten characters of "nr" whole.
inline constexpr long long kLowestKeyedPage = -99999999;
inline constexpr long long kHighestKeyedPage = 999999999;
bool fits_page_key(long long page_number);
// The line that refuses a start number whose page key would be cut.
extern const char* const kStartNumberRefusal;

// Makes slot 2 current and positions the patent table on the page's own
// record, found through the page index by the page key.
void go_to_page_record(PageContext& page);

// Makes `slot` current and appends a record for the page to its table, with
// the page key in its "nr" field; the table stands on the new record.
tables::Table& append_page_record(PageContext& page, Slot slot);
// The named field of the table's current record.
void write_text(tables::Table& table, std::string_view field, std::string_view value);
void write_number(tables::Table& table, std::string_view field, double value);

// The extractors of one page, in the order the page loop runs them.
void front_page_slice1(PageContext& page);       // key, number, date, year, title, abstract, page index
void inventors_and_assignees(PageContext& page); // inv.dbf, ass.dbf, nrinv, nrass
void front_page_slice2(PageContext& page);       // application number, filing date, priority
void classifications(PageContext& page);         // usclass, intclass, cpcclass
void front_page_slice3(PageContext& page);       // field of search
void cited_references(PageContext& page);        // kordel.dbf, litref.dbf
void front_page_slice4(PageContext& page);       // examiners, attorney

}  // namespace extract
