/*
 * Writes two text lists from database tables. Both writers go the same way: open the table, switch
 * the console's echo file on, print one line for each record they keep, then leave the end to a
 * shared helper that closes the echo file and copies it. They share one echo file name, so one
 * list has to be finished before the next begins.
 */
#include "lists/patent_lists.h"

#include <string>
#include <string_view>

#include "console/console.h"
#include "lists/list_file.h"
#include "tables/table_engine.h"
#include "tables/text_rules.h"

namespace lists {
namespace {

constexpr const char* kListFile = "list0.txt";  // list file of both lists
constexpr const char* kClosingLine = "x";      // last line of every patent list
constexpr int kPatentListSlot = 1;
constexpr std::size_t kPatentListFirstPiece = 4;
constexpr std::size_t kCitedListFirstPiece = 5;
constexpr double kLastYearNotListed = 1975;  // the full-text service begins with 1976

double year_of(std::string_view date) { return text::read_number(text::after_last(text::trim_right(date), " ")); }

// The closing line is printed while the echo file is still open, so it lands in the file, and the
// file is closed before it is copied.
void finish_list(console::Console& console, const char* final_file, std::size_t first_piece) {
  console.print_line(kClosingLine);
  close_echo_file(console);
  copy_list(kListFile, final_file, first_piece, true);
}

}  // namespace

void write_patent_number_list(tables::Engine& engine, console::Console& console) {
  engine.select(kPatentListSlot);
  engine.open_table("ti");
  open_echo_file(console, kListFile);
  tables::Table& patents = engine.table("GO_FIRST");
  const int patnr = patents.field_index("patnr");
  for (patents.go_first(); !patents.at_end(); patents.skip()) {
    console.print_line(text::trim_right(patents.read_raw(patnr)));
  }
  finish_list(console, "list.txt", kPatentListFirstPiece);
}

void write_cited_patent_list(tables::Engine& engine, console::Console& console) {
  engine.open_table("kordel");
  open_echo_file(console, kListFile);
  tables::Table& cited = engine.table("GO_FIRST");
  const int patnr = cited.field_index("patnr");
  const int date = cited.field_index("date");
  const int us = cited.field_index("us");
  for (cited.go_first(); !cited.at_end(); cited.skip()) {
    if (!text::equals(cited.read_raw(us), "Y")) continue;
    // "Dec. 1975" gives 1975, which is not above the limit, so the row is dropped; "Jan. 1976" is
    // kept.
    if (!(year_of(cited.read_raw(date)) > kLastYearNotListed)) continue;
    console.print_line(text::remove_all(text::trim_right(cited.read_raw(patnr)), "/"));
  }
  finish_list(console, "cited.txt", kCitedListFirstPiece);
}

void phase_reset(tables::Engine& engine, console::Console& console) {
  // Read before close_all and selected again after it, so the result does not depend on the slot
  // close_all leaves current.
  const int slot = engine.current_slot();
  engine.close_all();
  engine.select(slot);
  close_echo_file(console);
}

}  // namespace lists
