// page_generator [--txt] [--citations] <directory> <first page> <count> [seed]
// Writes p<N>.htm (LF line ends, as downloaded) or, with --txt, p<N>.txt
// (CR LF line ends, as the page loop reads them) into an existing directory.
// With --citations it also writes q<N>.htm, the citation page answering for
// the patent of p<N>. Prints what it wrote, with the rows the citation phase
// will append to citing.dbf ("citing rows").

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/page_generator.h"

namespace {

// Binary mode keeps the line ends exactly as `bytes` holds them, so the LF or CR LF chosen by the
// caller reaches the disk on every platform.
bool write_file(const std::string& name, const std::string& bytes) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The file is closed before `ok` is looked at, so a short write doesn't leak the handle. A
  // failing close counts as a failed write because buffered bytes may reach the disk only then.
  return std::fclose(file) == 0 && ok;
}

// Running totals over the pages written so far. Both minimums start at the largest size_t, so the
// first page counted always replaces them.
struct Summary {
  long long pages = 0;
  unsigned long long bytes = 0;
  std::size_t min_lines = static_cast<std::size_t>(-1), max_lines = 0;
  std::size_t min_bytes = static_cast<std::size_t>(-1), max_bytes = 0;
  long long classes = 0, inventors = 0, assignees = 0, us_references = 0, foreign_references = 0, other_references = 0;
  long long results = 0, single_hits = 0, no_matches = 0, citing_rows = 0;
  unsigned long long citation_bytes = 0;
};

// `bytes` is the size as written, so the same page counts one byte more per line with CR LF ends
// than with LF ends.
void count_patent_page(Summary& summary, const bench::GeneratedPage& page, std::size_t bytes) {
  ++summary.pages;
  summary.bytes += bytes;
  summary.min_lines = std::min(summary.min_lines, page.lines.size());
  summary.max_lines = std::max(summary.max_lines, page.lines.size());
  summary.min_bytes = std::min(summary.min_bytes, bytes);
  summary.max_bytes = std::max(summary.max_bytes, bytes);
  // The three class lists are added into one total: 3 U.S., 2 international and 4 CPC entries add
  // 9.
  summary.classes += page.facts.us_classes + page.facts.int_classes + page.facts.cpc_classes;
  summary.inventors += page.facts.inventors;
  summary.assignees += page.facts.assignees;
  summary.us_references += page.facts.us_references;
  summary.foreign_references += page.facts.foreign_references;
  summary.other_references += page.facts.other_references;
}

// The rows come from the numbers a page lists, not from the count it reports: a results page
// reporting 120 citing patents but listing 50 adds 50. A single-hit page adds 1.
void count_citation_page(Summary& summary, const bench::CitationFacts& facts, std::size_t bytes) {
  summary.citation_bytes += bytes;
  summary.citing_rows += facts.citing_rows();
  switch (facts.kind) {
    case bench::CitationKind::Results: ++summary.results; break;
    case bench::CitationKind::SingleHit: ++summary.single_hits; break;
    case bench::CitationKind::NoMatch: ++summary.no_matches; break;
  }
}

void print_summary(const Summary& s, bool citations) {
  // Without pages the averages below would divide by zero, and the minimums would still hold their
  // starting values.
  if (s.pages == 0) return;
  std::printf("patent pages %lld, %.1f MB, %zu to %zu lines, %zu to %zu bytes\n", s.pages,
              static_cast<double>(s.bytes) / 1e6, s.min_lines, s.max_lines, s.min_bytes, s.max_bytes);
  std::printf("per page: %.1f inventors, %.2f assignees, %.1f classes, %.1f U.S., %.1f foreign and %.1f other references\n",
              static_cast<double>(s.inventors) / static_cast<double>(s.pages),
              static_cast<double>(s.assignees) / static_cast<double>(s.pages),
              static_cast<double>(s.classes) / static_cast<double>(s.pages),
              static_cast<double>(s.us_references) / static_cast<double>(s.pages),
              static_cast<double>(s.foreign_references) / static_cast<double>(s.pages),
              static_cast<double>(s.other_references) / static_cast<double>(s.pages));
  if (!citations) return;
  // `s.pages` serves as the number of citation pages too, because main writes one for each patent
  // page and returns before printing if any write fails.
  std::printf("citation pages %lld, %.1f MB: %lld results, %lld single hits, %lld no match\n", s.pages,
              static_cast<double>(s.citation_bytes) / 1e6, s.results, s.single_hits, s.no_matches);
  std::printf("citing rows %lld\n", s.citing_rows);
}

}  // namespace

// Returns 2 for too few arguments, 1 when a page can't be written and 0 otherwise. A failed write
// ends the run without a summary, and pages written before it stay in the directory.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool page_text = false;
  bool citations = false;
  // Options are taken only ahead of the directory, in either order. The first argument that is
  // neither of them ends the loop, and everything from there on is positional.
  while (!args.empty() && (args.front() == "--txt" || args.front() == "--citations")) {
    (args.front() == "--txt" ? page_text : citations) = true;
    args.erase(args.begin());
  }
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: page_generator [--txt] [--citations] <directory> <first page> <count> [seed]\n");
    return 2;
  }
  const std::string& directory = args[0];
  const long long first = std::atoll(args[1].c_str());
  const long long count = std::atoll(args[2].c_str());
  // The default of 1 is also that of page_loop_bench, so without a seed both programs generate the
  // same pages for the same numbers.
  const std::uint64_t seed = args.size() > 3 ? std::strtoull(args[3].c_str(), nullptr, 10) : 1;
  Summary summary;
  // The range is half open: first page 5 and count 3 give pages 5, 6 and 7. A count of zero or
  // less writes nothing and prints nothing.
  for (long long n = first; n < first + count; ++n) {
    const bench::GeneratedPage page = bench::generate_patent_page(seed, n);
    const std::string bytes = page_text ? bench::as_page_text(page) : bench::as_htm(page);
    const std::string name = directory + "/p" + std::to_string(n) + (page_text ? ".txt" : ".htm");
    if (!write_file(name, bytes)) {
      std::fprintf(stderr, "page_generator: cannot write %s\n", name.c_str());
      return 1;
    }
    count_patent_page(summary, page, bytes.size());
    if (!citations) continue;
    // Passing the patent number from the page just generated is what ties q<N> to p<N>. The
    // citation page keeps LF ends and the .htm name even with --txt.
    const bench::GeneratedCitationPage citation = bench::generate_citation_page(seed, n, page.facts.patent_number);
    const std::string citation_bytes = bench::as_htm(citation.lines);
    const std::string citation_name = directory + "/q" + std::to_string(n) + ".htm";
    if (!write_file(citation_name, citation_bytes)) {
      std::fprintf(stderr, "page_generator: cannot write %s\n", citation_name.c_str());
      return 1;
    }
    count_citation_page(summary, citation.facts, citation_bytes.size());
  }
  print_summary(summary, citations);
  return 0;
}
