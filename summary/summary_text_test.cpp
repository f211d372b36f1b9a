/*
 * Checks the wording of the summary by comparing exact text. The helpers reach and higher build
 * the facts of a page loop, which the tests put into a SummaryFacts and pass to summary_text. One
 * test covers a whole summary, one goes through the outcomes of a page loop in a table, one covers
 * a stopped run, and the last calls wrapped directly. Since whole strings are compared, any change
 * of wording, section order or line folding has to be made here too.
 */
#include "summary/summary_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using summary::PageLoopReach;
using summary::SummaryFacts;
using summary::UnreadPages;

// The last page read follows from the start and the count: start 1 with 3 read gives 3. With none
// read, first and last are 0. The stop number is passed separately and not derived, so a case can
// set it freely.
PageLoopReach reach(char prefix, long long start, long long read, long long stop, bool ended = true) {
  PageLoopReach r{prefix};
  r.ran = true;
  r.start = start;
  r.pages_read = read;
  r.first_read = read > 0 ? start : 0;
  r.last_read = read > 0 ? start + read - 1 : 0;
  r.stopped_at = stop;
  r.ended = ended;
  return r;
}

// Leaves stop_page_present false and the names in capitals empty, so that only the sentence about
// higher pages is added.
UnreadPages higher(long long count, const std::string& lowest, const std::string& highest) {
  UnreadPages unread;
  unread.higher_count = count;
  unread.lowest_higher = lowest;
  unread.highest_higher = highest;
  return unread;
}

// getline takes off the line feed, so size() is the width of the line alone. The line is printed
// on failure to show which one is too wide.
void expect_at_most_80_columns(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

TEST(SummaryText, WholeSummaryOfARunWithAGapAndMessages) {
  SummaryFacts facts;
  facts.run.patent_pages = reach('p', 1, 3, 4);
  facts.patent_unread = higher(2, "p5.htm", "p6.htm");
  facts.run.citation_pages = reach('q', 1, 0, 1);
  // The second message has two blanks after its code, which must come through the folding
  // unchanged.
  facts.run.messages = {"The downloader dravo1.exe was not found; the pages present are used.",
                        "Error DBFNTX/1003  Open error: nr.ntx (DOS Error 2), answered \"Default\""};
  facts.run.page_texts_as_they_stood = {"p2.txt"};
  // Enough tables to fold the list twice. A count of 0, as for citing.dbf, is still listed.
  facts.tables = {{"ti.dbf", 3},         {"inv.dbf", 5},       {"ass.dbf", 2},      {"kordel.dbf", 41},
                  {"litref.dbf", 2},     {"usclass.dbf", 6},   {"intclass.dbf", 3}, {"cpcclass.dbf", 4},
                  {"words.dbf", 7},      {"citing.dbf", 0},    {"cited.dbf", 4}};
  facts.results_directory = "/home/ann/pages";
  const std::string text = summary::summary_text(facts);
  EXPECT_EQ(text,
            "Summary of the run\n"
            "Patent pages: 3 read, p1.htm to p3.htm; there is no p4.htm.\n"
            "  2 page files with higher numbers were not read: p5.htm up to p6.htm.\n"
            "Citation pages: none read; there is no q1.htm in the directory.\n"
            "Page texts read as they already stood: p2.txt.\n"
            "Records per table: ti.dbf 3, inv.dbf 5, ass.dbf 2, kordel.dbf 41, litref.dbf 2,\n"
            "  usclass.dbf 6, intclass.dbf 3, cpcclass.dbf 4, words.dbf 7, citing.dbf 0,\n"
            "  cited.dbf 4.\n"
            "Messages:\n"
            "  The downloader dravo1.exe was not found; the pages present are used.\n"
            "  Error DBFNTX/1003  Open error: nr.ntx (DOS Error 2), answered \"Default\"\n"
            "Tables and lists are in /home/ann/pages\n");
  expect_at_most_80_columns(text);
}

// How one page loop's reach is worded, from the lines of the patent pages.
TEST(SummaryText, PageLoopReachInEachCase) {
  // The expected text covers only the lines of the patent pages; what names the case in a failure
  // message.
  struct Case {
    const char* what;
    PageLoopReach reach;
    UnreadPages unread;
    bool run_stopped;
    std::string lines;
  };
  UnreadPages stop_present;
  stop_present.stop_page_present = true;
  UnreadPages one_capital;
  one_capital.capital_names = {"P1.HTM"};
  UnreadPages capitals;
  capitals.capital_names = {"P1.HTM", "P2.HTM", "P3.HTM"};
  UnreadPages not_run;
  // In the text-not-written case the first line ends at 78 columns, because " not," would bring it
  // to 83. The case stopped within the loop is given a stop number and higher pages on purpose:
  // neither may appear, as the loop did not reach its own end.
  const Case cases[] = {
      {"one page", reach('p', 7, 1, 8), {}, false, "Patent pages: 1 read, p7.htm; there is no p8.htm.\n"},
      {"one page after the gap", reach('p', 1, 3, 4), higher(1, "p9.htm", "p9.htm"), false,
       "Patent pages: 3 read, p1.htm to p3.htm; there is no p4.htm.\n"
       "  1 page file with a higher number was not read: p9.htm.\n"},
      {"pages from 5, start 1", reach('p', 1, 0, 1), higher(4, "p5.htm", "p8.htm"), false,
       "Patent pages: none read; there is no p1.htm in the directory.\n"
       "  4 page files with higher numbers were not read: p5.htm up to p8.htm.\n"},
      {"negative start", reach('p', -3, 0, -3), {}, false,
       "Patent pages: none read; there is no p-3.htm in the directory.\n"},
      {"text not written", reach('p', 1, 2, 3), stop_present, false,
       "Patent pages: 2 read, p1.htm to p2.htm; p3.htm is there but its text p3.txt is\n"
       "  not, which ended the reading.\n"},
      {"one name in capitals", reach('p', 1, 0, 1), one_capital, false,
       "Patent pages: none read; there is no p1.htm in the directory.\n"
       "  P1.HTM is not read: page files are named in lower case, as p1.htm.\n"},
      {"names in capitals", reach('p', 1, 0, 1), capitals, false,
       "Patent pages: none read; there is no p1.htm in the directory.\n"
       "  3 files named in capitals are not read (P1.HTM to P3.HTM): page files are\n"
       "  named in lower case, as p1.htm.\n"},
      {"stopped within the loop", reach('p', 1, 3, 1, false), higher(5, "p9.htm", "p20.htm"), true,
       "Patent pages: 3 read, p1.htm to p3.htm, before the run stopped.\n"},
      {"stopped before the loop", PageLoopReach{'p'}, not_run, true,
       "Patent pages: none read; the run stopped before them.\n"},
  };
  for (const Case& c : cases) {
    SummaryFacts facts;
    facts.run.patent_pages = c.reach;
    facts.patent_unread = c.unread;
    // Any text that is not empty marks the run as stopped; its wording falls outside the part
    // compared below.
    if (c.run_stopped) facts.run.stopped_by = "Interrupted at page 4";
    const std::string text = summary::summary_text(facts);
    // The patent lines are cut out up to the citation lines, which works because summary_text puts
    // the two sections next to each other.
    const std::size_t from = text.find("Patent pages:");
    const std::size_t to = text.find("Citation pages:");
    ASSERT_NE(from, std::string::npos) << c.what;
    EXPECT_EQ(text.substr(from, to - from), c.lines) << c.what;
  }
}

// The citation loop keeps its default state and so counts as not run. No tables and no messages
// are set: the first still gives a line, the second gives none. The error text breaks before
// "answered", which would take the line from 76 columns to 84.
TEST(SummaryText, ARunThatStoppedSaysSoFirst) {
  SummaryFacts facts;
  facts.run.stopped_by = "Error DBFNTX/1003  Open error: nr.ntx (DOS Error 2), answered \"Quit\"";
  facts.run.patent_pages = reach('p', 1, 0, 1);
  facts.results_directory = "/data";
  EXPECT_EQ(summary::summary_text(facts),
            "Summary of the run\n"
            "The run stopped early: Error DBFNTX/1003  Open error: nr.ntx (DOS Error 2),\n"
            "  answered \"Quit\".\n"
            "Patent pages: none read; there is no p1.htm in the directory.\n"
            "Citation pages: none read; the run stopped before them.\n"
            "Records per table: no table was written.\n"
            "Tables and lists are in /data\n");
}

TEST(SummaryText, WrappingKeepsBlankRunsAndLongWords) {
  // "aa bb" fills the five columns exactly. The two blanks after it give way to the line break,
  // and "cc" gets the indent of one.
  EXPECT_EQ(summary::wrapped("aa bb  cc", 5, 1), "aa bb\n cc\n");
  EXPECT_EQ(summary::wrapped("aa bb  cc", 80, 1), "aa bb  cc\n");
  // The text keeps its own two leading blanks; the indent of 4 is for later lines only.
  EXPECT_EQ(summary::wrapped("  x", 80, 4), "  x\n");
  // The path is wider than 12 columns but is not cut; it gets a line of its own.
  EXPECT_EQ(summary::wrapped("Results in /a/very/long/path", 12, 2), "Results in\n  /a/very/long/path\n");
  // Empty text still gives one line feed.
  EXPECT_EQ(summary::wrapped("", 80, 2), "\n");
}

}  // namespace
