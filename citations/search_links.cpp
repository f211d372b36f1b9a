/*
 * Turns the rows of citing.dbf into search links and writes them out as a list. The rows are first
 * read into memory, then walked by the group rule, which picks the kind of link for each and hands
 * it to a callback. Keeping the walk apart from tables and console lets it run on plain rows.
 */
#include "citations/search_links.h"

#include "citations/citation_tables.h"
#include "console/console.h"
#include "lists/list_file.h"
#include "tables/table_engine.h"
#include "tables/text_rules.h"

namespace citations {
namespace {

constexpr std::string_view kSearchPath =
    "/netacgi/nph-Parser?Sect1=PTO2&Sect2=HITOFF&u=%2Fnetahtml%2FPTO%2Fsearch-adv.htm"
    "&r=1&p=1&f=G&l=50&d=PTXT&S1=";

constexpr std::size_t kLinkListFirstPiece = 10;  // CR LF and 8 characters of the first link

std::string search_link(std::string_view number, std::string_view field, std::string_view prefix,
                        std::string_view rs_prefix) {
  // Dropping the padding keeps blanks out of the link: "RE41234" padded to 15 gives
  // S1=RE41234.UREF.&OS=ref/RE41234&RS=REF/RE41234. The number occurs three times, and the 30
  // spare characters cover the fixed text between, at most 22.
  const std::string_view n = text::trim_right(number);
  std::string link;
  link.reserve(kServiceAddress.size() + kSearchPath.size() + 3 * n.size() + 30);
  link.append(kServiceAddress).append(kSearchPath);
  link.append(n).append(field).append("&OS=").append(prefix).append(n);
  link.append("&RS=").append(rs_prefix).append(n);
  return link;
}

std::vector<LinkRow> read_link_rows(tables::Table& citing) {
  const int patnr_field = citing.field_index("patnr");
  const int count_field = citing.field_index("tc");
  const int citing_field = citing.field_index("citing");
  std::vector<LinkRow> rows;
  rows.reserve(citing.record_count());
  for (citing.go_first(); !citing.at_end(); citing.skip(1)) {
    rows.push_back(LinkRow{citing.read_text(patnr_field), citing.read_number(count_field),
                           citing.read_text(citing_field)});
  }
  return rows;
}

}  // namespace

std::string cited_number_link(std::string_view cited) {
  return search_link(cited, ".UREF.", "ref/", "REF/");
}

std::string citing_number_link(std::string_view citing) {
  return search_link(citing, ".PN.", "pn/", "PN/");
}

void for_each_search_link(const std::vector<LinkRow>& rows,
                          const std::function<void(const std::string&)>& emit) {
  std::size_t at = 0;
  while (at < rows.size()) {
    if (rows[at].count == 1) {
      emit(cited_number_link(rows[at].patnr));
      ++at;
      continue;
    }
    // The first row sets both the limit and the number for its group; the tc of later rows is not
    // looked at. With tc 40, 40, 1 under one number, the third row still joins and gives a citing
    // link. With 2, 2, 1 the group is full after two, so the third is handled as a single hit.
    const double group_count = rows[at].count;
    const std::string& group_patnr = rows[at].patnr;
    // A group always takes its first row, so a tc below 1 cannot stall the walk.
    double taken = 0;
    do {
      emit(citing_number_link(rows[at].citing));
      ++taken;
      ++at;
    } while (at < rows.size() && taken + 1 <= group_count &&
             text::exactly_equal(rows[at].patnr, group_patnr));
  }
}

void write_search_links(tables::Engine& engine, console::Console& console) {
  engine.select(kCitingSlot);
  const std::vector<LinkRow> rows = read_link_rows(engine.table("GO TOP"));
  // What the console prints from here on also goes into list0.txt, which must be closed before it
  // is copied.
  lists::open_echo_file(console, "list0.txt");
  for_each_search_link(rows, [&console](const std::string& link) { console.print_line(link); });
  console.print_line("x");
  lists::close_echo_file(console);
  lists::copy_list("list0.txt", "list2.txt", kLinkListFirstPiece, true);
}

}  // namespace citations
