#pragma once
// The end-of-run summary as text: what the run read, what it left unread,
// the records of each table, every message, and where the results are. Plain
// sentences for the researcher, lines of at most 80 columns, each ending in a
// line feed. The facts are gathered elsewhere (driver/run_summary.h); this is
// only their wording.
//
//   Summary of the run
//   Patent pages: 3 read, p1.htm to p3.htm; there is no p4.htm.
//     2 page files with higher numbers were not read: p5.htm to p6.htm.
//   Citation pages: none read; there is no q1.htm in the directory.
//   Records per table: ti.dbf 3, inv.dbf 5, ...
//   Messages:
//     The downloader dravo1.exe was not found; the pages present are used.
//   Tables and lists are in /home/ann/pages

#include <string>
#include <vector>

#include "summary/run_record.h"

namespace summary {

// What the directory holds beyond one page loop's reach, looked at when the
// run ends.
struct UnreadPages {
  bool stop_page_present = false;          // <prefix><stop>.htm is there, though its text file is not
  long long higher_count = 0;              // page numbers above the stop that have a page file
  std::string lowest_higher;               // the file of the lowest of them ("p5.htm")
  std::string highest_higher;              // the file of the highest of them
  std::vector<std::string> capital_names;  // page names in capitals that no loop reads ("P1.HTM"), sorted
};

// The records of one table file, as its header gives them.
struct TableRecords {
  std::string file;       // "ti.dbf"
  long long records = 0;
};

struct SummaryFacts {
  RunFacts run;                       // the run record
  UnreadPages patent_unread;          // beyond the patent page loop
  UnreadPages citation_unread;        // beyond the citation page loop
  std::vector<TableRecords> tables;   // the output tables present, in a fixed order
  std::string results_directory;      // absolute path of the working directory
};

// The summary, ready to be written; every line at most 80 columns unless a
// single word (a long path) is wider.
std::string summary_text(const SummaryFacts& facts);

// `text` broken into lines of at most `width` columns at blanks, the lines
// after the first indented by `indent` blanks; each line ends in "\n".
std::string wrapped(const std::string& text, std::size_t width, std::size_t indent);

}  // namespace summary
