#pragma once
// The text rules every part of the program cuts, trims, compares and reads
// numbers by. Texts are byte strings, one byte per character; positions count
// from 1. Every function is total: no argument makes it fail or read outside
// its text.

#include <string>
#include <string_view>

namespace text {

// Position of the first occurrence of `piece` in `s`, or 0 when the piece is
// absent, empty, or longer than `s`.
std::size_t find(std::string_view s, std::string_view piece);
// Position of the last occurrence of `piece` in `s`, with the same 0 cases.
std::size_t find_last(std::string_view s, std::string_view piece);
// True when find(s, piece) > 0; an empty piece is contained in nothing.
bool contains(std::string_view s, std::string_view piece);
// Offset (counted from 0) of the first occurrence of `piece` in `s` that
// starts at or after offset `start`, or std::string_view::npos (also for an
// empty piece). Made for long texts such as a whole page: it looks at the
// places where the piece's two least common bytes match.
std::size_t search(std::string_view s, std::string_view piece, std::size_t start = 0);

// Text from position p: 0 counts as 1; beyond the end gives ""; a negative
// p = -k gives the last k characters (all of them when k >= length).
std::string_view from(std::string_view s, long p);
// At most k characters from position p (start as in from()); k <= 0 gives "".
std::string_view sub(std::string_view s, long p, long k);
// The first k characters (k <= 0 gives "").
std::string_view left(std::string_view s, long k);

// The text before the first `marker` ("" when it is absent).
std::string_view before_first(std::string_view s, std::string_view marker);
// The text after the first `marker` (the whole text when it is absent).
std::string_view after_first(std::string_view s, std::string_view marker);
// The text after the last `marker` (the whole text when it is absent).
std::string_view after_last(std::string_view s, std::string_view marker);

// Replaces every non-overlapping occurrence of `piece`, left to right; what a
// replacement inserts is never examined again. An empty piece changes nothing.
std::string replace_all(std::string_view s, std::string_view piece, std::string_view by);
// Appends replace_all(s, piece, by) to `out`.
void append_replaced(std::string& out, std::string_view s, std::string_view piece, std::string_view by);
// Removes every occurrence of `piece` (replace_all by "").
std::string remove_all(std::string_view s, std::string_view piece);

// Removes trailing blanks (code 32) only.
std::string_view trim_right(std::string_view s);
// Removes leading blanks, tabs, line feeds and carriage returns.
std::string_view trim_left(std::string_view s);
// trim_right, then trim_left.
std::string_view trim(std::string_view s);

// Changes only the letters a-z / A-Z.
std::string upper(std::string_view s);
std::string lower(std::string_view s);
// upper(a) and upper(b) are exactly equal.
bool same_ignoring_case(std::string_view a, std::string_view b);

// The ordinary comparison: a equals b when a begins with b; every text equals
// "", and "" equals only "".
bool equals(std::string_view a, std::string_view b);
// The exact negation of equals().
bool differs(std::string_view a, std::string_view b);
// Same length and same bytes.
bool exactly_equal(std::string_view a, std::string_view b);
// Unsigned byte order over the shorter length; a shorter a whose bytes all
// match is below b; an a at least as long as b that matches is not below.
bool below(std::string_view a, std::string_view b);
// Unsigned byte order over the shorter length; when those bytes all match, a
// is not above b (a longer a equals b). Not a sort order for texts where one
// begins with another.
bool above(std::string_view a, std::string_view b);
// Begins with `prefix`, compared exactly.
bool begins_with(std::string_view s, std::string_view prefix);

// A line is blank when, trimmed on the right, it is empty or its first byte is
// below 32.
bool is_blank_line(std::string_view line);

// Number reading: skips leading blanks, tabs, LF and CR; one optional sign;
// digits with at most one "."; stops at the first other character; no digits
// give 0.
double read_number(std::string_view s);
// A whole number as decimal digits without blanks, "-" first when negative.
std::string number_text(long long n);

}  // namespace text
