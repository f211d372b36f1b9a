// The command line of the built program: --help, --version and bad options
// touch nothing; the answers given as options leave the files of the
// dialogue with the same answers.

#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "driver/run_files.h"
#include "tables/text_rules.h"
#include "testing/program_run.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using driver_testing::differing_files;
using driver_testing::files_in;
using testing_support::ProgramRun;
using testing_support::ScratchDir;

const std::string kProgram = testing_support::built_program("patdbf");
const char* const kUsageStart = "patdbf reads the patent pages p1.htm, p2.htm, ... and the citation pages\n";
const char* const kRefusal = "The page key holds start numbers from -99999999 to 999999999 only.";

// Runs the program in the subdirectory `name` of the current directory,
// which holds the sample pages when `with_pages`.
ProgramRun run_in(const std::string& name, bool with_pages, const std::vector<std::string>& arguments,
                  const std::string& keys) {
  fs::create_directory(name);
  if (with_pages) driver_testing::copy_sample_pages(name);
  fs::current_path(name);
  ProgramRun run = testing_support::run_program(kProgram, arguments, testing_support::keys(keys));
  fs::current_path("..");
  return run;
}

std::vector<std::string> all_five(const std::string& start, const std::string& map, const std::string& citation_start) {
  return {"--no-download", "--start", start, "--map", map, "--no-citation-download", "--citation-start", citation_start};
}

TEST(CommandLine, HelpVersionAndBadOptionsLeaveTheDirectoryEmpty) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* first_line;  // of standard output (status 0) or standard error (status 2)
  } cases[] = {
      {{"--help"}, 0, kUsageStart},
      {{"-h"}, 0, kUsageStart},
      {{"--version"}, 0, "patdbf 1.0\n"},
      {{"--foo"}, 2, "patdbf: The following argument was not expected: --foo\n"},
      {{"pages"}, 2, "patdbf: The following argument was not expected: pages\n"},
      {{"--start", "abc"}, 2, "patdbf: --start: abc is not a whole number\n"},
      {{"--start"}, 2, "patdbf: --start: 1 required N missing\n"},
      {{"--start", "1000000000"}, 2,
       "patdbf: --start: 1000000000 does not fit the page key, which holds -99999999 to 999999999\n"},
      {{"--citation-start", "-100000000"}, 2,
       "patdbf: --citation-start: -100000000 does not fit the page key, which holds -99999999 to 999999999\n"},
      {{"--start", "99999999999999999999"}, 2,
       "patdbf: --start: 99999999999999999999 does not fit the page key, which holds -99999999 to 999999999\n"},
      {{"--map", "xyz"}, 2, "patdbf: --map: xyz not in {inv,ass}\n"},
      {{"--on-error", "retry"}, 2, "patdbf: --on-error: retry not in {ask,quit,default}\n"},
      {{"--download", "--no-download"}, 2, "patdbf: --download and --no-download answer the same question\n"},
  };
  for (const auto& c : cases) {
    const std::string shown = c.arguments.front();
    ScratchDir dir;
    const ProgramRun run = testing_support::run_program(kProgram, c.arguments, "");
    EXPECT_EQ(run.status, c.status) << shown;
    EXPECT_TRUE(fs::is_empty(dir.path())) << shown;
    const std::string& text = c.status == 0 ? run.out : run.err;
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), c.first_line) << shown;
    EXPECT_EQ((c.status == 0 ? run.err : run.out), "") << shown;
    // A bad option is followed by the usage.
    if (c.status == 2) {
      EXPECT_EQ(run.err.substr(run.err.find('\n') + 1, 20), std::string(kUsageStart).substr(0, 20)) << shown;
    }
  }
}

// With the five answers given no question is shown and no key is read (a
// form would take its defaults from the empty input), and the files, the
// settings snapshot among them, are those of the dialogue.
TEST(CommandLine, OptionsLeaveTheFilesOfTheDialogueWithTheSameAnswers) {
  for (const std::string map : {"inv", "ass"}) {
    ScratchDir dir;
    const ProgramRun asked = run_in("asked", true, {}, "N2\\r" + map + "N3\\r");
    const ProgramRun given = run_in("given", true, all_five("2", map, "3"), "");
    ASSERT_EQ(asked.status, 0) << asked.err;
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(differing_files(files_in("asked"), files_in("given")), "") << map;
    for (const char* question : {"Run downloading", "Begin with number", "Map addresses", "Run kordel3.exe"}) {
      EXPECT_EQ(given.out.find(question), std::string::npos) << question;
    }
  }
}

// Each option replaces only its own question; the others are asked.
TEST(CommandLine, EachOptionReplacesItsOwnQuestion) {
  ScratchDir dir;
  const ProgramRun asked = run_in("asked", true, {}, "N4\\rassN2\\r");
  const ProgramRun given = run_in("given", true, {"--map", "ASS", "--citation-start", "2"}, "N4\\rN");
  ASSERT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(differing_files(files_in("asked"), files_in("given")), "");
  EXPECT_NE(given.out.find("Begin with number"), std::string::npos);
  EXPECT_EQ(given.out.find("Map addresses"), std::string::npos);
}

// A start number whose page key would be cut is refused in both forms of the
// dialogue and asked again; the numbers at the limits are taken.
TEST(CommandLine, DialogueRefusesStartNumbersBeyondThePageKey) {
  ScratchDir dir;
  const ProgramRun asked = run_in("asked", true, {}, "N1000000000inv5\\rinvN-1000000002\\r");
  const ProgramRun given = run_in("given", true, all_five("5", "inv", "2"), "");
  ASSERT_EQ(asked.status, 0) << asked.err;
  EXPECT_EQ(differing_files(files_in("asked"), files_in("given")), "");
  std::size_t refusals = 0;
  for (std::size_t at = asked.out.find(kRefusal); at != std::string::npos; at = asked.out.find(kRefusal, at + 1)) {
    ++refusals;
  }
  EXPECT_EQ(refusals, 2u) << asked.out;

  // The page at the limit gets its whole key.
  for (const auto& [start, citation_start] :
       std::vector<std::pair<std::string, std::string>>{{"999999999", "-99999999"}, {"-99999999", "999999999"}}) {
    const fs::path limit = "limit" + start;
    fs::create_directory(limit);
    fs::copy_file(fs::path(PATDBF_SOURCE_DIR) / "samples" / "p1.htm", limit / ("p" + start + ".htm"));
    const ProgramRun run = run_in(limit.string(), false, all_five(start, "inv", citation_start), "");
    EXPECT_EQ(run.status, 0) << start << run.err;
    EXPECT_EQ(run.out.find(kRefusal), std::string::npos);
    EXPECT_NE(testing_support::read_file(limit / "ti.dbf").find(" n" + start), std::string::npos) << start;
  }
}

// --on-error answers the report of a run without pages (the location
// statistics find no page index) as the box would have been answered.
TEST(CommandLine, OnErrorAnswersEveryReport) {
  const struct {
    const char* answer;
    const char* key;  // the same answer in the box
    int status;
  } cases[] = {{"default", "d", 0}, {"quit", "q", 1}};
  for (const auto& c : cases) {
    ScratchDir dir;
    const ProgramRun asked = run_in("asked", false, {}, std::string("N1\\rinv") + c.key + "N1\\r");
    std::vector<std::string> arguments = all_five("1", "inv", "1");
    arguments.insert(arguments.end(), {"--on-error", c.answer});
    const ProgramRun given = run_in("given", false, arguments, "");
    EXPECT_EQ(asked.status, c.status) << c.answer;
    EXPECT_EQ(given.status, c.status) << c.answer;
    // The summary names each run's own directory.
    EXPECT_EQ(text::replace_all(given.err, fs::absolute("given").string(), "DIR"),
              text::replace_all(asked.err, fs::absolute("asked").string(), "DIR"))
        << c.answer;
    EXPECT_EQ(given.out.find("Error DBFNTX/1003"), std::string::npos) << "no box is shown";
    EXPECT_EQ(differing_files(files_in("asked"), files_in("given")), "") << c.answer;
  }
}

TEST(CommandLine, OptionsBecomeTheRunOptions) {
  std::ostringstream out;
  std::ostringstream err;
  const driver::CommandLine read = driver::read_command_line(
      {"--download", "--start", "+7", "--map", "Inv", "--no-citation-download", "--on-error", "DEFAULT"}, out, err);
  ASSERT_EQ(read.action, driver::CommandLine::Action::Run) << err.str();
  EXPECT_EQ(read.options.startup.download_answer, "Y");
  EXPECT_EQ(read.options.startup.start_number, 7);
  EXPECT_EQ(read.options.startup.map_choice, "inv");
  EXPECT_EQ(read.options.citation.download, false);
  EXPECT_FALSE(read.options.citation.start_number.has_value());
  EXPECT_EQ(read.options.on_error, tables::ErrorAnswer::Default);
  EXPECT_EQ(out.str() + err.str(), "");

  const driver::CommandLine none = driver::read_command_line({}, out, err);
  EXPECT_FALSE(none.options.startup.download_answer || none.options.startup.start_number ||
               none.options.startup.map_choice || none.options.citation.download ||
               none.options.citation.start_number);
  EXPECT_EQ(none.options.on_error, tables::ErrorAnswer::Ask);
}

// Every word after "export" belongs to the export, options of its own too.
TEST(CommandLine, ExportTakesTheWordsAfterIt) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> export_arguments;
  } cases[] = {
      {{"export", "study.sqlite"}, {"study.sqlite"}},
      {{"export", "--csv", "out"}, {"--csv", "out"}},
      {{"export"}, {}},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    std::ostringstream err;
    const driver::CommandLine read = driver::read_command_line(c.arguments, out, err);
    EXPECT_EQ(read.action, driver::CommandLine::Action::Export) << err.str();
    EXPECT_EQ(read.export_arguments, c.export_arguments);
    EXPECT_EQ(out.str() + err.str(), "");
  }
}

}  // namespace
