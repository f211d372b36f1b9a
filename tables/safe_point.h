#pragma once
// Safe points: the places of a run where an interrupt (Ctrl-C, SIGTERM,
// SIGHUP) may stop it, because every file written so far is whole there and
// closing the open tables leaves each header holding the records it has.
// They stand between the pages of both page loops, between the phases, and
// after each form and each downloader.

#include <string>

namespace tables {

// Thrown at a safe point once an interrupt is pending. The driver closes the
// tables, deletes the line table file and exits with 128 + signal_number.
struct Interrupted {
  int signal_number = 0;  // 2 (Ctrl-C), 15 (SIGTERM) or 1 (SIGHUP)
};

// A safe point outside the page loops. Throws Interrupted when an interrupt
// is pending.
void safe_point();
// The safe point of a page loop before page `number` of `prefix` ('p' or
// 'q') is loaded; the pages before it are read whole. Throws Interrupted
// when an interrupt is pending.
void safe_point_before_page(char prefix, long long number);

// The line that says where the last safe point stood:
// "Interrupted at page 7", "Interrupted at citation page 3",
// "Interrupted before the first page", "Interrupted after the patent pages",
// "Interrupted after the citation pages".
std::string interrupted_line();

// Throws Interrupted when an interrupt is pending, leaving the position of
// the last safe point as it is: an error report that ends because of an
// interrupt stops the run where it stands.
void stop_if_interrupted();

}  // namespace tables
