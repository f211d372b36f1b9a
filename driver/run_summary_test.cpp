// The summary at the end of a run of the built program: what it says after a
// gap in the pages, with no page at the start number, and with a missing
// downloader and error reports answered "Default" or "Quit".

#include "driver/run_summary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/fake_console.h"
#include "summary/run_record.h"
#include "testing/program_run.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramRun;
using testing_support::ScratchDir;
using testing_support::write_file;

const std::string kProgram = testing_support::built_program("patdbf");

std::string page(int number) {
  return "<HTML>\n<TITLE>United States Patent: 7,000,00" + std::to_string(number) + "</TITLE>\n</HTML>\n";
}

// A page whose year has five digits, which do not fit the field.
std::string page_with_a_year_too_wide(int number) {
  return "<HTML>\n<HEAD>\n<TITLE>United States Patent: 7,000,00" + std::to_string(number) +
         "</TITLE></HEAD>\n<BODY>\n<TABLE>\n<TR><TD ALIGN=\"RIGHT\"> <B>\nMarch 3, 20091\n</B></TD>\n</TR>\n"
         "</TABLE>\n<HR>\n<font size=\"+1\">Title\n</FONT><BR>\n</BODY>\n</HTML>\n";
}

// The keys as bytes: "\r" for Enter.
ProgramRun run(const std::string& keys, const std::vector<std::string>& environment = {}) {
  return testing_support::run_program(kProgram, {}, keys, environment);
}

// The error stream from the summary's first line on.
std::string summary_of(const ProgramRun& done) {
  const std::size_t at = done.err.find("Summary of the run\n");
  return at == std::string::npos ? "(no summary) " + done.err : done.err.substr(at);
}

std::string results_line() { return "Tables and lists are in " + fs::current_path().string() + "\n"; }

TEST(RunSummary, PagesAfterAGapAreNamed) {
  ScratchDir dir;
  for (int n : {1, 2, 3, 5, 6}) write_file("p" + std::to_string(n) + ".htm", page(n));
  for (int n : {1, 2}) write_file("q" + std::to_string(n) + ".htm", "<HTML>\nNo patents have matched\n</HTML>\n");
  const std::string before = "n1\rinvn1\r";
  const ProgramRun done = run(before);
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(summary_of(done),
            "Summary of the run\n"
            "Patent pages: 3 read, p1.htm to p3.htm; there is no p4.htm.\n"
            "  2 page files with higher numbers were not read: p5.htm up to p6.htm.\n"
            "Citation pages: 2 read, q1.htm to q2.htm; there is no q3.htm.\n"
            "Records per table: ti.dbf 3, inv.dbf 0, ass.dbf 0, kordel.dbf 0, litref.dbf 0,\n"
            "  usclass.dbf 0, intclass.dbf 0, cpcclass.dbf 0, words.dbf 0, citing.dbf 0,\n"
            "  cited.dbf 4.\n" +
                results_line());
  EXPECT_EQ(done.err.rfind("Summary of the run\n", 0), 0u) << "the summary is all the error stream holds";
  EXPECT_EQ(done.out.find("Summary"), std::string::npos) << "the summary reached standard output";
  EXPECT_FALSE(fs::exists("p5.txt"));
}

// A text left by an earlier run where its page is gone is read as it stands;
// the conversion stops at the missing page, so the next page has no text.
TEST(RunSummary, TextReadAsItStoodAndAPageWithoutItsText) {
  ScratchDir dir;
  write_file("p1.htm", page(1));
  write_file("p2.txt", page(2));
  write_file("p3.htm", page(3));
  const ProgramRun done = run("n1\rinvn1\r");
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_NE(summary_of(done).find("Patent pages: 2 read, p1.htm to p2.htm; p3.htm is there but its text p3.txt is\n"
                                  "  not, which ended the reading.\n"
                                  "Citation pages: none read; there is no q1.htm in the directory.\n"
                                  "Page texts read as they already stood: p2.txt.\n"),
            std::string::npos)
      << done.err;
}

// No page at the start number: the pages from 5 with the start left at 1,
// and a page named in capitals, which no loop reads where names differ by
// case. The page index is then missing; "Default" goes on without it.
TEST(RunSummary, NoPageAtTheStartNumber) {
  ScratchDir dir;
  for (int n : {5, 6}) write_file("p" + std::to_string(n) + ".htm", page(n));
  write_file("q5.htm", "<HTML>\nNo patents have matched\n</HTML>\n");
  write_file("P1.HTM", page(1));
  const bool names_differ_by_case = !fs::exists("p1.htm");
  const ProgramRun done = run("n1\rinvdn1\r");
  EXPECT_EQ(done.status, 0) << done.err;
  const std::string summary = summary_of(done);
  if (names_differ_by_case) {
    EXPECT_NE(summary.find("Patent pages: none read; there is no p1.htm in the directory.\n"
                           "  2 page files with higher numbers were not read: p5.htm up to p6.htm.\n"
                           "  P1.HTM is not read: page files are named in lower case, as p1.htm.\n"
                           "Citation pages: none read; there is no q1.htm in the directory.\n"
                           "  1 page file with a higher number was not read: q5.htm.\n"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("Messages:\n  Error DBFNTX/1003  Open error: nr.ntx (DOS Error 2), answered \"Default\"\n"),
              std::string::npos)
        << summary;
  } else {
    // Where names ignore case (Windows) P1.HTM is p1.htm, and it is read.
    EXPECT_NE(summary.find("Patent pages: 1 read, p1.htm; there is no p2.htm.\n"), std::string::npos) << summary;
  }
}

TEST(RunSummary, EmptyDirectory) {
  ScratchDir dir;
  const ProgramRun done = run("n1\rinvdn1\r");
  EXPECT_EQ(done.status, 0) << done.err;
  const std::string summary = summary_of(done);
  EXPECT_NE(summary.find("Patent pages: none read; there is no p1.htm in the directory.\n"
                         "Citation pages: none read; there is no q1.htm in the directory.\n"
                         "Records per table: ti.dbf 0,"),
            std::string::npos)
      << summary;
}

// Both downloaders missing and the year too wide on page 2 answered
// "Default": every message in the order the run showed it, the answer with
// its page.
TEST(RunSummary, MissingDownloadersAndADefaultAnswer) {
  ScratchDir dir;
  write_file("p1.htm", page(1));
  write_file("p2.htm", page_with_a_year_too_wide(2));
  fs::create_directory("empty");
  const ProgramRun done = run("y1\rinvdy1\r", {"PATH=" + fs::absolute("empty").string()});
  EXPECT_EQ(done.status, 0) << done.err;
  const std::string summary = summary_of(done);
  EXPECT_NE(summary.find("Patent pages: 2 read, p1.htm to p2.htm; there is no p3.htm.\n"), std::string::npos)
      << summary;
  EXPECT_NE(summary.find("Messages:\n"
                         "  The downloader dravo1.exe was not found; the pages present are used.\n"
                         "  Error DBFNTX/1021  Data width error: YEAR, answered \"Default\" at p2.htm\n"
                         "  The downloader kordel3.exe was not found; the citation pages present are used.\n" +
                         results_line()),
            std::string::npos)
      << summary;
}

// After "Quit" the summary stands below the report and says where the run
// stopped: at the page whose field was too wide.
TEST(RunSummary, QuitAtAPageIsNamedBelowTheReport) {
  ScratchDir dir;
  write_file("p1.htm", page(1));
  write_file("p2.htm", page_with_a_year_too_wide(2));
  const ProgramRun done = run("n1\rinv");
  EXPECT_EQ(done.status, 1);
  const std::size_t report = done.err.find("Called from MAIN(");
  const std::size_t summary = done.err.find("\nSummary of the run\n");
  ASSERT_NE(report, std::string::npos) << done.err;
  ASSERT_NE(summary, std::string::npos) << done.err;
  EXPECT_LT(report, summary);
  EXPECT_NE(done.err.find("Summary of the run\n"
                          "The run stopped early: Error DBFNTX/1021  Data width error: YEAR, answered\n"
                          "  \"Quit\" at p2.htm.\n"
                          "Patent pages: 2 read, p1.htm to p2.htm, before the run stopped.\n"
                          "Citation pages: none read; the run stopped before them.\n"),
            std::string::npos)
      << done.err;
}

// The interrupt path and the end of the run may both get to the summary: it
// is written once.
TEST(RunSummary, WrittenOncePerRun) {
  ScratchDir dir;
  summary::run_record().clear();
  summary::run_record().run_stopped("Interrupted at page 4");
  console::FakeConsole screen;
  driver::write_run_summary(screen);
  driver::write_run_summary(screen);
  EXPECT_EQ(screen.error_bytes().rfind("\nSummary of the run\nThe run stopped early: Interrupted at page 4.\n", 0), 0u)
      << screen.error_bytes();
  EXPECT_EQ(screen.error_bytes().find("Summary", 10), std::string::npos) << screen.error_bytes();
  summary::run_record().clear();
}

}  // namespace
