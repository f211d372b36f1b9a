/*
 * Runs downloads among sample files and checks which files are gone, kept or put back afterwards.
 * The fixture writes the old files, passes the console's commands on to the real shell and can
 * install two kinds of downloader, one that runs and one that cannot start; with neither, the
 * program is missing. The tests then compare the outcome, the contents of the files and any hidden
 * entries left over. The rule for page file names is tested apart, without files.
 */
#include "download/downloader_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "console/fake_console.h"
#include "console/shell_command.h"
#include "summary/run_record.h"
#include "testing/fake_downloader.h"
#include "testing/platform_answers.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::write_file;

TEST(PageFileName, OnlyPrefixNumberAndPageExtension) {
  // "p.htm" is one character short of the minimum of six, and "p-.htm" has a sign without digits.
  // "P1.HTM" is false because the function compares exactly; run_downloader lowers names first
  // where the file system ignores case.
  const std::map<std::string, bool> cases = {
      {"p1.htm", true},      {"p12.txt", true},       {"p-3.htm", true},   {"p0.txt", true},
      {"plan.txt", false},   {"portfolio.htm", false}, {"p1a.htm", false},  {"p.htm", false},
      {"p-.htm", false},     {"p1.html", false},      {"P1.HTM", false},   {"q1.htm", false},
      {"p1.htm.bak", false}, {"xp1.htm", false},      {"p1.dbf", false},   {"p+1.htm", false},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(download::is_page_file_name(name, 'p'), expected) << name;
  EXPECT_TRUE(download::is_page_file_name("q7.htm", 'q'));
  EXPECT_FALSE(download::is_page_file_name("quote.txt", 'q'));
}

// A directory with old pages, the user's own files beside them, and a
// downloader in it that is either the fake page downloader or a file that
// looks like a program but cannot be started.
class DownloaderRun : public ::testing::Test {
 protected:
  void SetUp() override {
    summary::run_record().clear();
    // The commands really run, so the outcome comes from an actual start or a failure to start.
    screen_.on_command_start([](const std::string& line) { return console::run_shell_command(line); });
    for (const char* name : {"p1.htm", "p2.txt", "p3.htm", "searches.txt", "plan.txt", "portfolio.htm",
                             "project-notes.txt", "q1.htm", "p1.dbf"}) {
      // Each file holds its own name, so a check of the contents tells an old file from a new one
      // and from another put in its place.
      write_file(name, std::string("old ") + name);
    }
  }

  void install_fake_downloader(const std::string& name) { testing_support::install_fake_downloader(name); }
  void install_unstartable_downloader(const std::string& name) {
    // The length is given because the bytes include zeros, at the first of which a plain C string
    // would end.
    write_file(name, std::string("MZ\x90\0\3\0\0\0\4\0\0\0\xff\xff\0\0", 16));
    fs::permissions(name, fs::perms::owner_all, fs::perm_options::add);
  }

  // The folder for files moved aside begins with a dot, so an empty result shows that it was
  // removed.
  std::vector<std::string> hidden_entries() const {
    std::vector<std::string> hidden;
    for (const auto& entry : fs::directory_iterator(".")) {
      if (entry.path().filename().string()[0] == '.') hidden.push_back(entry.path().filename().string());
    }
    return hidden;
  }

  testing_support::ScratchDir dir_;
  console::FakeConsole screen_;
  const download::DownloaderRun patent_run_{"dravo1.exe", 'p', {"searches.txt"}};
};

TEST_F(DownloaderRun, ClearsOnlyPageFilesAndSearchesBeforeTheDownloaderStarts) {
  install_fake_downloader("dravo1.exe");
  EXPECT_EQ(download::run_downloader(screen_, patent_run_), download::DownloadOutcome::Ran);

  const std::string saw = read_file("seen.txt");
  for (const char* gone : {"p1.htm\n", "p2.txt\n", "p3.htm\n", "searches.txt\n"}) {
    EXPECT_EQ(saw.find(gone), std::string::npos) << gone;
  }
  // Shows that the list was really written; an empty one would pass the checks above.
  EXPECT_NE(saw.find("plan.txt\n"), std::string::npos);
  for (const char* kept : {"plan.txt", "portfolio.htm", "project-notes.txt", "q1.htm", "p1.dbf"}) {
    EXPECT_EQ(read_file(kept), std::string("old ") + kept) << kept;
  }
  EXPECT_EQ(read_file("p1.htm"), "fresh page\n");
  EXPECT_FALSE(fs::exists("p2.htm"));
  EXPECT_FALSE(fs::exists("p2.txt"));
  EXPECT_FALSE(fs::exists("p3.htm"));
  EXPECT_FALSE(fs::exists("searches.txt"));
  EXPECT_TRUE(hidden_entries().empty());
  // run_downloader prints only when files could not be put back.
  EXPECT_TRUE(screen_.printed().empty());
}

// A page name in capitals is the same file as in small letters where the
// file system ignores case (Windows), and the downloader must not find it
// there; elsewhere it is some other file of the user's.
TEST_F(DownloaderRun, PageNamesInCapitalsAreClearedWhereNamesIgnoreCase) {
  // The number 4 is not among the fixture's pages: where case is ignored, P1.HTM would just
  // overwrite p1.htm.
  write_file("P4.HTM", "old P4.HTM");
  install_fake_downloader("dravo1.exe");
  EXPECT_EQ(download::run_downloader(screen_, patent_run_), download::DownloadOutcome::Ran);
  const bool cleared = testing_support::file_names_ignore_case();
  EXPECT_EQ(read_file("seen.txt").find("P4.HTM\n") == std::string::npos, cleared);
  EXPECT_EQ(fs::exists("P4.HTM"), !cleared);
}

TEST_F(DownloaderRun, CitationDownloaderClearsOnlyCitationPages) {
  install_fake_downloader("kordel3.exe");
  // No further files are named here, so searches.txt has to stay, along with the pages of the
  // other prefix.
  const download::DownloaderRun citation_run{"kordel3.exe", 'q', {}};
  EXPECT_EQ(download::run_downloader(screen_, citation_run), download::DownloadOutcome::Ran);
  EXPECT_EQ(read_file("q1.htm"), "new page");
  for (const char* kept : {"p1.htm", "p2.txt", "p3.htm", "searches.txt", "plan.txt"}) {
    EXPECT_EQ(read_file(kept), std::string("old ") + kept) << kept;
  }
  EXPECT_TRUE(hidden_entries().empty());
}

TEST_F(DownloaderRun, ADownloaderThatCannotStartCostsNoPage) {
  install_unstartable_downloader("dravo1.exe");
  EXPECT_EQ(download::run_downloader(screen_, patent_run_), download::DownloadOutcome::CouldNotStart);
  for (const char* kept : {"p1.htm", "p2.txt", "p3.htm", "searches.txt", "plan.txt", "portfolio.htm"}) {
    // The contents are compared because the files were moved away before the start was tried and
    // must come back unchanged.
    EXPECT_EQ(read_file(kept), std::string("old ") + kept) << kept;
  }
  EXPECT_TRUE(hidden_entries().empty());
  // One command shows that a start was attempted, which sets this case apart from a missing
  // program.
  ASSERT_EQ(screen_.commands().size(), 1U);
}

TEST_F(DownloaderRun, AMissingDownloaderTouchesNothing) {
  // The search for the program comes before the hidden folder is made, so there is nothing to
  // undo.
  EXPECT_EQ(download::run_downloader(screen_, patent_run_), download::DownloadOutcome::NotFound);
  EXPECT_EQ(read_file("p1.htm"), "old p1.htm");
  EXPECT_TRUE(screen_.commands().empty());
  EXPECT_TRUE(hidden_entries().empty());
}

}  // namespace
