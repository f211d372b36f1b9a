#pragma once
// The page text normalizer: p<N>.htm into p<N>.txt (and q<N>.htm into
// q<N>.txt) with every line end made CR LF.

#include <string>

namespace intake {

// Converts the page of `start_number` and of every following number, stopping
// at the first number whose input file "<prefix><N>.htm" does not exist.
void convert_pages(char prefix, long long start_number);

// "<prefix><N><extension>", N in decimal without blanks: page_file_name('p', 7, ".txt") is "p7.txt".
std::string page_file_name(char prefix, long long number, const char* extension);

}  // namespace intake
