#pragma once
// A seeded generator of the pages a run reads: patent pages in the layout the
// full-text search service sent (the TD/TH label layout: title line, date line
// five lines above the title, abstract, inventors, assignees, application
// number, filing date, priority data, classes, field of search, cited U.S. and
// foreign documents, other references, examiners, attorney, claims and
// description), and the citation pages that answer, for one patent, which
// patents cite it (results pages, single-hit pages and no-match pages).
// The same seed and page number always give the same page, on every platform.

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// What a generated patent page states, for checking what the extractors read.
struct PatentFacts {
  std::string patent_number;       // "6123456", as the title line has it
  std::string date;                // "September 12, 2000"
  int year = 0;                    // 2000
  std::string title;               // the title, one line of text
  std::string application_number;  // "09/123,456"
  std::string filed;               // "May 4, 1998"
  bool has_priority = false;       // the page has foreign priority data
  bool has_assistant = false;      // the page names an assistant examiner
  std::string primary_examiner;    // "Doe; Jane"
  std::string assistant_examiner;  // "" when the page names none
  std::string attorney;            // "Smith, Jones & Partners LLP"
  int inventors = 0;               // entries on the inventor line, 1 or more
  int assignees = 0;               // assignee groups; 0: the page has no assignee section
  int us_classes = 0;              // entries of the current U.S. class list
  int int_classes = 0;             // entries of the international class list
  int cpc_classes = 0;             // entries of the CPC class list
  int us_references = 0;           // cited U.S. patent documents
  int foreign_references = 0;      // cited foreign patent documents
  int other_references = 0;        // other cited literature
};

struct GeneratedPage {
  std::vector<std::string> lines;  // the page's lines, without line ends
  PatentFacts facts;               // what the lines say
};

// The patent page of `page_number` under `seed`: 300 to 3,000 lines and
// 20 to 150 KB (as .htm), with 1 to 20 inventors, 0 to 4 assignees, 1 to 24
// U.S., 1 to 8 international and 1 to 30 CPC classes, up to 200 cited U.S.
// documents, 40 foreign ones and 60 other references.
GeneratedPage generate_patent_page(std::uint64_t seed, long long page_number);

enum class CitationKind {
  Results,    // "Results of Search" with up to 50 hits
  SingleHit,  // "<TITLE>Single Document": one citing patent, sent straight to it
  NoMatch,    // "No patents have matched"
};

// What a generated citation page states.
struct CitationFacts {
  CitationKind kind = CitationKind::NoMatch;
  std::string cited_number;          // the patent the page answers for
  int count = 0;                     // citing patents the page reports (at most 999)
  std::vector<std::string> citing_printed;  // citing numbers listed, as printed: "5,234,567" (at most 50)
  std::vector<std::string> citing;          // the same without commas: "5234567"
  // Rows the citation phase appends to citing.dbf for this page.
  int citing_rows() const { return kind == CitationKind::SingleHit ? 1 : static_cast<int>(citing.size()); }
};

struct GeneratedCitationPage {
  std::vector<std::string> lines;  // the page's lines, without line ends
  CitationFacts facts;             // what the lines say
};

// The citation page q<page_number> under `seed`, answering for the patent
// `cited_number` (the patent number of page `page_number`, line N of
// list.txt): 60 % results pages, 15 % single-hit pages, 25 % no-match pages.
GeneratedCitationPage generate_citation_page(std::uint64_t seed, long long page_number,
                                             const std::string& cited_number);

// The lines joined with LF after each (a downloaded .htm page).
std::string as_htm(const std::vector<std::string>& lines);
std::string as_htm(const GeneratedPage& page);
// The lines joined with CR LF after each (a page text file p<N>.txt).
std::string as_page_text(const GeneratedPage& page);

}  // namespace bench
