// The built program, run as a script would run it: keys as bytes on standard
// input, in a directory of downloaded pages.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>


#include "console/directory_lock.h"
#include "tables/text_rules.h"
#include "driver/snapshot_fixture.h"
#include "testing/platform_answers.h"
#include "testing/program_run.h"
#include "testing/scratch_dir.h"
#include "testing/fifo.h"

namespace {

namespace fs = std::filesystem;
using testing_support::from_hex;
using testing_support::read_file;
using testing_support::ScratchDir;
using testing_support::to_hex;
using testing_support::write_file;

const std::string kProgram = testing_support::built_program("patdbf");

struct RunResult {
  int status = -1;   // exit status
  std::string out;   // standard output
  std::string err;   // standard error
};

// `keys` as in a printf format: "\\r" stands for the Enter byte.
RunResult run_program(const std::string& keys, const std::string& environment = "") {
  const std::string input = testing_support::keys(keys);
  const testing_support::ProgramRun done = testing_support::run_program(
      kProgram, {}, input, environment.empty() ? std::vector<std::string>{} : std::vector<std::string>{environment});
  return RunResult{done.status, done.out, done.err};
}

// A short page in the service's layout, LF line ends.
std::string small_page(const std::string& number, const std::string& title) {
  return "<HTML>\n<HEAD>\n<TITLE>United States Patent: " + number +
         "</TITLE></HEAD>\n<BODY>\n<TABLE>\n<TR><TD ALIGN=\"RIGHT\"> <B>\nMarch 3, 2009\n</B></TD>\n</TR>\n"
         "</TABLE>\n<HR>\n<font size=\"+1\">" +
         title + "\n</FONT><BR>\n</BODY>\n</HTML>\n";
}

// 600 bytes whose bytes 512 and 513 (from 1) are CR and LF, every other line
// end CR LF.
std::string page_with_seam_line_end() {
  std::string page;
  while (page.size() < 511) page += "<TD>cell</TD>\r\n";
  page.resize(510);
  page += "x\r\n";
  while (page.size() < 600) page += "ab\r\n";
  page.resize(598);
  page += "\r\n";
  return page;
}

std::string default_snapshot_with(const std::string& download_answer) {
  std::string bytes = from_hex(driver_testing::kDefaultSnapshotHex);
  bytes.replace(108, 1, download_answer);
  return bytes;
}

TEST(Program, ScriptedRunConvertsThePagesAndLeavesEveryFile) {
  ScratchDir dir;
  write_file("p1.htm", small_page("7,123,456", "Widget cleaning device"));
  write_file("p2.htm", page_with_seam_line_end());
  write_file("p4.htm", small_page("7,000,004", "Not reached"));

  const RunResult run = run_program("n1\\rinvn1\\r");
  EXPECT_EQ(run.status, 0) << run.err;

  EXPECT_EQ(read_file("p1.txt"),
            text::replace_all(small_page("7,123,456", "Widget cleaning device"), "\n", "\r\n"));
  const std::string seam = read_file("p2.txt");
  EXPECT_EQ(seam.size(), 600u);
  EXPECT_EQ(seam.find("\r\r"), std::string::npos);
  EXPECT_EQ(seam.substr(511, 2), "\r\n");
  EXPECT_FALSE(fs::exists("p4.txt"));

  EXPECT_EQ(to_hex(read_file("temp.mem")), to_hex(default_snapshot_with("N")));
  EXPECT_EQ(read_file("vsave.mem"), read_file("temp.mem"));

  for (const char* file : {"ti.dbf", "inv.dbf", "ass.dbf", "kordel.dbf", "litref.dbf", "usclass.dbf", "intclass.dbf",
                           "cpcclass.dbf", "words.dbf", "cit_inv.txt", "citing.dbf", "cited.dbf", "list2.txt",
                           "list.txt", "cited.txt", "temp.dbf", "temp2.dbf", "temp.txt", "list0.txt", "nr.ntx"}) {
    EXPECT_TRUE(fs::exists(file)) << file;
  }
  EXPECT_FALSE(fs::exists("data.dbf"));
}

// "Quit" in the page loop ends the run at its first page; the pages after it
// are converted all the same, as if the conversion had come first.
TEST(Program, QuitInThePageLoopLeavesEveryPageConverted) {
  ScratchDir dir;
  write_file("p1.htm", text::replace_all(small_page("7,000,001", "Year too wide"), "2009", "20091"));
  for (int n = 2; n <= 40; ++n) write_file("p" + std::to_string(n) + ".htm", small_page("7,000,00" + std::to_string(n), "Page"));
  write_file("p42.htm", small_page("7,000,042", "After the gap"));

  const RunResult run = run_program("n1\\rinv");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Data width error"), std::string::npos) << run.err;
  for (int n = 2; n <= 40; ++n) {
    EXPECT_EQ(read_file("p" + std::to_string(n) + ".txt"),
              text::replace_all(small_page("7,000,00" + std::to_string(n), "Page"), "\n", "\r\n"))
        << n;
  }
  EXPECT_FALSE(fs::exists("p42.txt"));
}

// A negative start number names the pages p-3.htm, p-2.htm, ...
TEST(Program, NegativeStartNumber) {
  ScratchDir dir;
  write_file("p-3.htm", small_page("7,000,001", "First"));
  write_file("p-2.htm", small_page("7,000,002", "Second"));
  write_file("p1.htm", small_page("7,000,005", "Not reached"));
  const RunResult run = run_program("n-3\\rinvn1\\r");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists("p-3.txt"));
  EXPECT_TRUE(fs::exists("p-2.txt"));
  EXPECT_FALSE(fs::exists("p1.txt"));
  const std::string snapshot = read_file("vsave.mem");
  ASSERT_EQ(snapshot.size(), 151u);
  EXPECT_EQ(to_hex(snapshot.substr(68, 8)), "00 00 00 00 00 00 08 c0");
  EXPECT_EQ(to_hex(snapshot.substr(142, 8)), "00 00 00 00 00 00 08 c0");
}

// Without a downloader the pages present are the only copy: they stay.
TEST(Program, MissingDownloaderKeepsThePages) {
  ScratchDir dir;
  write_file("p1.htm", small_page("7,123,456", "Widget cleaning device"));
  write_file("p1.txt", "text of an earlier run");
  write_file("searches.txt", "searches of an earlier run");
  fs::create_directory("empty");

  const RunResult run = run_program("y1\\rassn1\\r", "PATH=" + fs::absolute("empty").string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("The downloader dravo1.exe was not found; the pages present are used."),
            std::string::npos)
      << run.out;
  EXPECT_EQ(read_file("searches.txt"), "searches of an earlier run");
  EXPECT_EQ(read_file("p1.txt"), text::replace_all(small_page("7,123,456", "Widget cleaning device"), "\n", "\r\n"));
  EXPECT_TRUE(fs::exists("cit_ass.txt"));
  std::string expected = default_snapshot_with("Y");
  expected.replace(32, 3, "ass");
  EXPECT_EQ(to_hex(read_file("vsave.mem")), to_hex(expected));
}

// While another run holds the directory, a run touches nothing in it.
TEST(Program, SecondRunInTheSameDirectoryTouchesNothing) {
  ScratchDir dir;
  write_file("p1.htm", small_page("RE41234", "Lamp"));
  const console::DirectoryLock other_run;
  ASSERT_TRUE(other_run.held());
  const RunResult run = run_program("n\\r");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "Another run of patdbf is using this directory; try again when it has ended.\n");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// Links, FIFOs and devices under the names a run reads and writes: nothing is
// written through a link (its target stays as it was, the name becomes a file
// of the directory), nothing but a regular file is read, and nothing hangs.
// A page that is no regular file ends its loop as a gap does, and the run
// ends with exit status 1, since it could not read every page it was given.
TEST(Program, OutputsAreFilesOfTheDirectoryAndOddInputsAreNotRead) {
  ScratchDir dir;
  if (!testing_support::make_fifo("p2.htm")) GTEST_SKIP() << "no FIFOs in the file system of this platform";
  fs::create_directory("outside");
  write_file("p1.htm", small_page("7,123,456", "Widget cleaning device"));
  const std::vector<std::string> linked = {"p1.txt",  "list.txt", "ti.dbf",  "ti.dbt",   "nr.ntx",
                                           "temp.mem", "vsave.mem", "temp.txt", "cited.txt", "list0.txt"};
  for (const std::string& name : linked) {
    write_file("outside/" + name, "the user's " + name);
    fs::create_symlink(fs::absolute("outside/" + name), name);
  }
  write_file("p3.htm", small_page("7,123,457", "After the FIFO"));
  if (fs::is_character_file("/dev/zero")) fs::create_symlink("/dev/zero", "q1.txt");

  const RunResult run = run_program("n1\\rinvn1\\r");
  EXPECT_EQ(run.status, 1) << run.err;
  for (const std::string& name : linked) {
    EXPECT_EQ(read_file("outside/" + name), "the user's " + name) << name;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << name;
  }
  EXPECT_EQ(read_file("p1.txt"), text::replace_all(small_page("7,123,456", "Widget cleaning device"), "\n", "\r\n"));
  EXPECT_TRUE(fs::is_fifo("p2.htm"));
  EXPECT_FALSE(fs::exists("p2.txt"));
  EXPECT_FALSE(fs::exists("p3.txt"));
  EXPECT_EQ(read_file("list.txt"), "7,123,456\r\r\nx\x1a");
}

// The end of input stands for Esc in every form: the defaults are taken.
TEST(Program, EndOfInputTakesTheDefaults) {
  ScratchDir dir;
  write_file("p1.htm", small_page("7,123,456", "Widget cleaning device"));
  fs::create_directory("empty");
  const RunResult run = run_program("", "PATH=" + fs::absolute("empty").string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(to_hex(read_file("temp.mem")), to_hex(default_snapshot_with("Y")));
  EXPECT_TRUE(fs::exists("p1.htm"));
  EXPECT_TRUE(fs::exists("p1.txt"));
}

// Standard input and output are bytes on every platform: a byte 26 is a key
// that the form passes over (it does not end the input), and the screen
// lines end in LF alone.
TEST(Program, Byte26IsAKeyAndLinesEndInLineFeeds) {
  ScratchDir dir;
  write_file("p1.htm", small_page("7,123,456", "Widget cleaning device"));
  const RunResult run = run_program("n1\\r\x1a" "assn1\\r");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists("cit_ass.txt"));
  EXPECT_FALSE(fs::exists("cit_inv.txt"));
  EXPECT_NE(run.out.find("Begin with number"), std::string::npos);
  EXPECT_EQ(run.out.find("\r\n"), std::string::npos);
}

// A snapshot file that cannot be created, answered with "d" (Default): the
// run goes on without it; the copy then finds no temp.mem to read and raises
// its own report, also answered with "d". The run ends with exit status 1,
// as every run does that could not write one of its files.
TEST(Program, SnapshotCreateErrorAnsweredWithDefault) {
  ScratchDir dir;
  write_file("p1.htm", small_page("7,123,456", "Widget cleaning device"));
  fs::create_directory("temp.mem");
  write_file("temp.mem/keep", "user file");
  const RunResult run = run_program("n1\\rinvddn1\\r");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.out.find("Error BASE/2006  Create error: temp.mem"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Error BASE/2012  Open error: temp.mem"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists("vsave.mem"));
  EXPECT_EQ(read_file("temp.mem/keep"), "user file");
  EXPECT_TRUE(fs::exists("p1.txt"));
}

// Input that runs out in an error box chooses "Quit": the report goes to the
// standard error stream and the exit status is 1.
TEST(Program, SnapshotCreateErrorQuitAtEndOfInput) {
  ScratchDir dir;
  fs::create_directory("temp.mem");
  write_file("temp.mem/keep", "user file");
  const RunResult run = run_program("n1\\rinv");
  EXPECT_EQ(run.status, 1);
  const std::string code = "(DOS Error " + std::to_string(testing_support::os_codes().file_over_directory) + ")";
  EXPECT_NE(run.err.find("Error BASE/2006  Create error: temp.mem " + code), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Called from MAIN("), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists("vsave.mem"));
}

}  // namespace
