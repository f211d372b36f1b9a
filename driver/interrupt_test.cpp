// Interrupted runs of the built program (Ctrl-C, SIGTERM, SIGHUP): the run
// stops at its next safe point with every table closed whole, data.dbf gone,
// one line on standard error and exit status 128 + the signal; no page is
// lost or changed, and a second run leaves the files of an uninterrupted one.
//
// The signal comes from where it would come in use: from the process's own
// test hook at a chosen page (PATDBF_TEST_INTERRUPT), from a downloader that
// signals the run while it waits for it, and from Ctrl-C typed into a
// terminal while the dialogue waits for a key.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/page_generator.h"
#include "driver/run_files.h"
#include "testing/program_run.h"
#include "testing/scratch_dir.h"
#include "testing/tmux_pane.h"

namespace {

namespace fs = std::filesystem;
using driver_testing::differing_files;
using driver_testing::Files;
using driver_testing::files_in;
using testing_support::ProgramRun;
using testing_support::read_file;
using testing_support::ScratchDir;
using testing_support::write_file;

const std::string kProgram = testing_support::built_program("patdbf");
constexpr std::uint64_t kSeed = 11;
constexpr int kPatentPages = 40;
// The signal numbers as the run reports them on every platform.
constexpr int kHangUp = 1;
constexpr int kTerminate = 15;
constexpr int kCitationPages = 12;

const std::vector<std::string> kAllAnswers = {"--no-download", "--start", "1", "--map", "inv",
                                              "--no-citation-download", "--citation-start", "1"};

// Generated patent pages p1 to p40 and citation pages q1 to q12 in `directory`.
void write_pages(const fs::path& directory) {
  fs::create_directories(directory);
  for (int n = 1; n <= kPatentPages; ++n) {
    const bench::GeneratedPage page = bench::generate_patent_page(kSeed, n);
    write_file(directory / ("p" + std::to_string(n) + ".htm"), bench::as_htm(page));
    if (n <= kCitationPages) {
      const bench::GeneratedCitationPage citation = bench::generate_citation_page(kSeed, n, page.facts.patent_number);
      write_file(directory / ("q" + std::to_string(n) + ".htm"), bench::as_htm(citation.lines));
    }
  }
}

ProgramRun run_in(const fs::path& directory, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment = {}) {
  const fs::path back = fs::current_path();
  fs::current_path(directory);
  ProgramRun run = testing_support::run_program(kProgram, arguments, "", environment);
  fs::current_path(back);
  return run;
}

std::size_t little_endian(const std::string& bytes, std::size_t at, int size) {
  std::size_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value * 256 + static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  return value;
}

// Every table's header counts the records the file holds: its length is the
// header, the records and at most the end byte 0x1A.
void expect_whole_tables(const fs::path& directory, const std::string& context) {
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().extension() != ".dbf") continue;
    const std::string bytes = read_file(entry.path());
    ASSERT_GE(bytes.size(), 12u) << entry.path() << context;
    const std::size_t records = little_endian(bytes, 4, 4);
    const std::size_t header = little_endian(bytes, 8, 2);
    const std::size_t record_length = little_endian(bytes, 10, 2);
    const std::size_t data = header + records * record_length;
    const bool whole = bytes.size() == data || (bytes.size() == data + 1 && bytes.back() == '\x1a');
    EXPECT_TRUE(whole) << entry.path().filename() << " counts " << records << " records of " << record_length
                       << " bytes but is " << bytes.size() << " bytes long" << context;
  }
}

std::size_t header_count(const fs::path& table) { return little_endian(read_file(table), 4, 4); }

// The rows the citation pages from 1 to `last` give citing.dbf.
std::size_t citing_rows_through(int last) {
  std::size_t rows = 0;
  for (int n = 1; n <= last; ++n) {
    const bench::GeneratedPage page = bench::generate_patent_page(kSeed, n);
    rows += static_cast<std::size_t>(bench::generate_citation_page(kSeed, n, page.facts.patent_number).facts.citing_rows());
  }
  return rows;
}

// The page files as the test wrote them, and each page text file either as a
// clean run writes it or absent.
void expect_pages_kept(const Files& after, const Files& pages, const Files& clean, const std::string& context) {
  for (const auto& [name, bytes] : pages) {
    const auto kept = after.find(name);
    EXPECT_TRUE(kept != after.end() && kept->second == bytes) << name << " changed" << context;
  }
  for (const auto& [name, bytes] : after) {
    if (fs::path(name).extension() != ".txt" || (name[0] != 'p' && name[0] != 'q')) continue;
    if (name.find_first_not_of("0123456789", 1) != name.size() - 4) continue;
    EXPECT_EQ(bytes, clean.at(name)) << name << " is not whole" << context;
  }
}

class InterruptedRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new ScratchDir;
    write_pages("pages");
    pages_ = new Files(files_in("pages"));
    fs::copy("pages", "clean");
    const ProgramRun run = run_in("clean", kAllAnswers);
    ASSERT_EQ(run.status, 0) << run.err;
    clean_ = new Files(files_in("clean"));
  }
  static void TearDownTestSuite() {
    delete clean_;
    delete pages_;
    delete scratch_;
  }

  // A directory of its own holding the pages, inside the suite's scratch.
  static fs::path fresh_directory(const std::string& name) {
    fs::copy("pages", name);
    return name;
  }

  // The second run in the interrupted directory leaves the clean run's files.
  static void expect_second_run_clean(const fs::path& directory, const std::string& context) {
    const ProgramRun again = run_in(directory, kAllAnswers);
    EXPECT_EQ(again.status, 0) << again.err << context;
    EXPECT_EQ(differing_files(files_in(directory), *clean_), "") << context;
  }

  static ScratchDir* scratch_;
  static Files* pages_;  // the pages the test wrote
  static Files* clean_;  // the files of an uninterrupted run
};

ScratchDir* InterruptedRun::scratch_ = nullptr;
Files* InterruptedRun::pages_ = nullptr;
Files* InterruptedRun::clean_ = nullptr;

TEST_F(InterruptedRun, AtAPageStopsThereWithEveryTableWhole) {
  const struct {
    const char* at;  // PATDBF_TEST_INTERRUPT
    int status;
    const char* line;
    std::size_t patents;       // records of ti.dbf: the pages read
    int citation_pages_read;   // citation pages whose rows citing.dbf holds
  } cases[] = {
      {"2@p1", 130, "Interrupted at page 1\n", 0, 0},     // before the first page
      {"15@p3", 143, "Interrupted at page 3\n", 2, 0},    // early, the conversion far ahead
      {"1@p27", 129, "Interrupted at page 27\n", 26, 0},
      {"15@p41", 143, "Interrupted at page 41\n", 40, 0},  // every page read
      {"2@q5", 130, "Interrupted at citation page 5\n", 40, 4},
  };
  for (const auto& c : cases) {
    const std::string context = std::string(" (interrupted ") + c.at + ")";
    const fs::path directory = fresh_directory(std::string("at-") + c.at);
    const ProgramRun run = run_in(directory, kAllAnswers, {std::string("PATDBF_TEST_INTERRUPT=") + c.at});
    EXPECT_EQ(run.status, c.status) << run.err << context;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.line) << context;
    EXPECT_NE(run.err.find("Summary of the run"), std::string::npos) << context;
    EXPECT_FALSE(fs::exists(directory / "data.dbf")) << context;
    EXPECT_TRUE(fs::exists(directory / "ti.dbf")) << context;
    expect_whole_tables(directory, context);
    EXPECT_EQ(header_count(directory / "ti.dbf"), c.patents) << context;
    if (c.citation_pages_read > 0) {
      EXPECT_EQ(header_count(directory / "citing.dbf"), citing_rows_through(c.citation_pages_read)) << context;
    }
    expect_pages_kept(files_in(directory), *pages_, *clean_, context);
    expect_second_run_clean(directory, context);
  }
}

// A signal while a downloader runs: the run waits for it to end and stops
// before the next question.
TEST_F(InterruptedRun, WhileADownloaderRunsStopsAfterIt) {
  const struct {
    const char* downloader;
    std::vector<std::string> arguments;
    int signal_number;
    const char* line;
  } cases[] = {
      {"dravo1.exe", {"--download"}, kTerminate, "Interrupted before the first page\n"},
      {"kordel3.exe", {"--no-download", "--start", "1", "--map", "inv", "--citation-download"}, kHangUp,
       "Interrupted after the patent pages\n"},
  };
  if (std::string(PATDBF_INTERRUPTING_DOWNLOADER).empty()) {
    GTEST_SKIP() << "the interrupting downloader finds its run through /proc and signals it with kill (POSIX only)";
  }
  for (const auto& c : cases) {
    const std::string context = std::string(" (") + c.downloader + ")";
    const fs::path directory = fresh_directory(c.downloader + std::string("-run"));
    fs::copy_file(PATDBF_INTERRUPTING_DOWNLOADER, directory / c.downloader);
    const ProgramRun run = run_in(directory, c.arguments,
                                  {"PATDBF_TEST_PAGES=" + fs::absolute("pages").string(),
                                   "PATDBF_TEST_SIGNAL=" + std::to_string(c.signal_number)});
    EXPECT_EQ(run.status, 128 + c.signal_number) << run.err << context;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), c.line) << context;
    EXPECT_NE(run.err.find("Summary of the run"), std::string::npos) << context;
    EXPECT_FALSE(fs::exists(directory / "data.dbf")) << context;
    expect_whole_tables(directory, context);
    fs::remove(directory / c.downloader);
    expect_pages_kept(files_in(directory), *pages_, *clean_, context);
    expect_second_run_clean(directory, context);
  }
}

// Ctrl-C typed while the first question waits for its key.
TEST(InterruptedDialogue, CtrlCInTheTerminalEndsTheKeyWait) {
  if (!testing_support::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  fs::create_directory("run");
  write_file("run/p1.htm", "<HTML>\n<TITLE>United States Patent: 7,123,456</TITLE>\n</HTML>\n");
  const std::string run = testing_support::shell_quoted(fs::absolute("run").string());
  testing_support::TmuxPane pane("cd " + run + " && TERM=xterm " + testing_support::shell_quoted(kProgram) +
                                 " 2>../err; echo $? >../status");
  ASSERT_TRUE(testing_support::eventually([&] {
    return pane.rows()[15].find("Run downloading of patents by dravo1.exe first?  Y") != std::string::npos;
  })) << "the first question never appeared";
  pane.send("C-c");
  ASSERT_TRUE(testing_support::eventually([&] { return read_file("status") == "130\n"; })) << read_file("status");
  const std::string err = read_file("err");
  EXPECT_EQ(err.substr(0, err.find('\n') + 1), "Interrupted before the first page\n");
  EXPECT_NE(err.find("Summary of the run"), std::string::npos);
  EXPECT_EQ(files_in("run").size(), 1u) << "nothing but the page";
}

// Ctrl-C typed while an error report waits for its button stops the run as
// an interrupt, not as "Quit": a run without pages, whose location
// statistics find no page index.
TEST(InterruptedDialogue, CtrlCInAnErrorReportStopsTheRun) {
  if (!testing_support::have_tmux()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  fs::create_directory("run");
  const std::string run = testing_support::shell_quoted(fs::absolute("run").string());
  testing_support::TmuxPane pane("cd " + run + " && TERM=xterm " + testing_support::shell_quoted(kProgram) +
                                 " --no-download --start 1 --map inv 2>../err; echo $? >../status");
  ASSERT_TRUE(testing_support::eventually([&] {
    for (const std::string& row : pane.rows()) {
      if (row.find("Open error: nr.ntx") != std::string::npos) return true;
    }
    return false;
  })) << "the error report never appeared";
  pane.send("C-c");
  ASSERT_TRUE(testing_support::eventually([&] { return read_file("status") == "130\n"; })) << read_file("status");
  const std::string err = read_file("err");
  EXPECT_EQ(err.substr(0, err.find('\n') + 1), "Interrupted after the patent pages\n");
  EXPECT_NE(err.find("Summary of the run"), std::string::npos);
  EXPECT_FALSE(fs::exists("run/data.dbf"));
  expect_whole_tables("run", "");
}

}  // namespace
