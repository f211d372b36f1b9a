#pragma once
// Front-page fields of the patent table ti.dbf, in four slices of the page's
// extractor order (front_page_slice1 .. 4, declared in page_context.h):
//   1  page key, patent number, date and year, title, abstract, page index
//   2  application number, filing date, priority data
//   3  field of search
//   4  primary and assistant examiner, attorney
// Slice 1 appends the page's own record and rebuilds the page index nr.ntx;
// slices 2 to 4 write into that record, found through the index by the page
// key before each write. A missing marker leaves its field empty.
//
// The text steps below cut one value out of the text they are given.

#include <string>
#include <string_view>

#include "extract/page_context.h"

namespace extract {

// The title line from the second character after its first ":" (from its
// second character without one), before the first "<", trimmed.
std::string patent_number_text(std::string_view title_line);
// The number after the first "," of the date line (the whole line without one).
double year_of_date_line(std::string_view date_line);
// The joined title lines after their first ">", trimmed, without <B> </B> <I> </I>.
std::string title_text(std::string_view joined);
// An examiner or attorney line after its first "</i>" (from its fourth
// character without one). Pages saved up to 2014 close the label with "</I>":
// a line without "</i>" gives its text after the first "</I>" that follows
// the marker.
std::string_view person_part(std::string_view marker_line, std::string_view marker);
// Whether an attorney part begins with two "<coma>": one stands for every
// attorney, and the second and later ones follow on their own lines up to
// the line holding "<BR>".
bool lists_more_attorneys(std::string_view part);

}  // namespace extract
