#pragma once
// A seeded generator of patent pages in the layout the full-text search
// service sent (the TD/TH label layout): title line, date line five lines
// above the title, abstract, inventors, assignee, application number, filing
// date, priority data, classes, field of search, cited U.S. and foreign
// documents, other references, examiners, attorney, claims and description.
// The same seed and page number always give the same page, on every platform.

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// What a generated page states, for checking what the extractors read.
struct PatentFacts {
  std::string patent_number;       // "6,123,456"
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
};

struct GeneratedPage {
  std::vector<std::string> lines;  // the page's lines, without line ends
  PatentFacts facts;               // what the lines say
};

// The page of `page_number` under `seed`; about 300 to 600 lines, 50 to 130 KB.
GeneratedPage generate_patent_page(std::uint64_t seed, long long page_number);

// The lines joined with LF after each (a downloaded .htm page).
std::string as_htm(const GeneratedPage& page);
// The lines joined with CR LF after each (a page text file p<N>.txt).
std::string as_page_text(const GeneratedPage& page);

}  // namespace bench
