// Whole runs of the built program, compared byte for byte with the files that
// a reviewed run left: the bundled sample pages (samples/*.htm) with each map
// choice, and a directory without any page, whose location statistics find no
// page index and raise the open error, answered once with Quit (the end of
// the input) and once with Default.
//
// The expected files are in driver/testdata/whole_run/<run>/, one per file the
// run leaves, under its own name, and "stdout", the lines a script reads. Table
// files (.dbf) are compared without bytes 1 to 3, the date of the last header
// write, and are kept with those bytes zero. The assignee run keeps only the
// files the map choice decides; every other file must equal the inventor
// run's.
//
// After a change that is meant to alter what a run stores, write the expected
// files afresh and read what changed (dbfread, git diff) before committing it:
//
//     PATDBF_REGENERATE=1 build/driver/driver_tests --gtest_filter='WholeRun.*'
//
// In that mode the tests write the actual outputs in place of comparing them;
// the checks that do not come from the expected files still run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "driver/run_files.h"
#include "testing/program_run.h"
#include "tables/text_rules.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::ScratchDir;
using testing_support::to_hex;
using testing_support::write_file;

const fs::path kProgram = testing_support::built_program("patdbf");
const fs::path kSamples = fs::path(PATDBF_SOURCE_DIR) / "samples";
const fs::path kExpected = fs::path(PATDBF_SOURCE_DIR) / "driver" / "testdata" / "whole_run";

// The files of the assignee run that differ from the inventor run's: the
// location statistics, the place list, the snapshot and the screen.
const std::set<std::string> kDecidedByMapChoice = {"cit_ass.txt", "words.dbf", "temp2.dbf", "temp.txt",
                                                   "city2.ntx",   "word.ntx",  "nr.ntx",    "temp.mem",
                                                   "vsave.mem",   "stdout"};

using driver_testing::dateless;
using driver_testing::Files;

bool regenerating() {
  const char* value = std::getenv("PATDBF_REGENERATE");
  return value != nullptr && std::string(value) == "1";
}


struct RunResult {
  int status = -1;  // exit status
  std::string err;  // standard error
  Files files;      // every file the run left, and "stdout"
  Files pages;      // the page files given to the run, as they are afterwards
};

// Runs the program in the subdirectory "run" of the current directory, with
// `keys` (a printf format) as its input; `with_samples` puts the sample pages
// there first.
RunResult run_program(const std::string& keys, bool with_samples) {
  fs::create_directory("run");
  std::set<std::string> given;
  if (with_samples) {
    for (const auto& entry : fs::directory_iterator(kSamples)) {
      if (entry.path().extension() != ".htm") continue;
      fs::copy_file(entry.path(), fs::path("run") / entry.path().filename());
      given.insert(entry.path().filename().string());
    }
  }
  const std::string input = testing_support::keys(keys);
  fs::current_path("run");
  const testing_support::ProgramRun done = testing_support::run_program(kProgram.string(), {}, input);
  fs::current_path("..");
  RunResult run;
  run.status = done.status;
  run.err = done.err;
  run.files["stdout"] = done.out;
  for (const auto& entry : fs::directory_iterator("run")) {
    const std::string name = entry.path().filename().string();
    (given.count(name) != 0 ? run.pages : run.files)[name] = read_file(entry.path());
  }
  return run;
}

std::size_t little_endian(const std::string& bytes, std::size_t at, int size) {
  std::size_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    const std::size_t p = at + static_cast<std::size_t>(i);
    value = value * 256 + (p < bytes.size() ? static_cast<unsigned char>(bytes[p]) : 0u);
  }
  return value;
}

// Where offset `at` of a table file lies: the header, a field descriptor, a
// record and field, or the end mark.
std::string place_in_table(const std::string& bytes, std::size_t at) {
  const std::size_t records = little_endian(bytes, 4, 4);
  const std::size_t header_length = little_endian(bytes, 8, 2);
  const std::size_t record_length = little_endian(bytes, 10, 2);
  if (at < 32) return "header";
  if (at < header_length) return "field descriptor " + std::to_string((at - 32) / 32 + 1);
  if (record_length == 0) return "records";
  const std::size_t record = (at - header_length) / record_length + 1;
  if (record > records) return "end mark";
  std::size_t in_record = (at - header_length) % record_length;
  if (in_record == 0) return "record " + std::to_string(record) + ", deletion flag";
  in_record -= 1;
  for (std::size_t d = 32; d + 32 <= std::min(header_length, bytes.size()) && bytes[d] != '\r'; d += 32) {
    const std::size_t width = static_cast<unsigned char>(bytes[d + 16]) +
                              (bytes[d + 11] == 'C' ? 256u * static_cast<unsigned char>(bytes[d + 17]) : 0u);
    if (in_record < width) {
      return "record " + std::to_string(record) + ", field " + bytes.substr(d, bytes.find('\0', d) - d) +
             ", character " + std::to_string(in_record + 1);
    }
    in_record -= width;
  }
  return "record " + std::to_string(record);
}

// Where offset `at` lies, in the terms of the file's kind.
std::string place_in_file(const std::string& name, const std::string& bytes, std::size_t at) {
  const std::string extension = fs::path(name).extension().string();
  if (extension == ".dbf") return place_in_table(bytes, at);
  if (extension == ".ntx") return "index page " + std::to_string(at / 1024);
  if (extension == ".dbt") return "memo block " + std::to_string(at / 512);
  if (extension == ".mem") return "snapshot";
  const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at, bytes.size()));
  return "line " + std::to_string(std::count(bytes.begin(), end, '\n') + 1);
}

void expect_same_bytes(const std::string& name, const std::string& actual_bytes, const fs::path& expected_path) {
  const std::string actual = dateless(name, actual_bytes);
  const std::string expected = dateless(name, read_file(expected_path));
  if (actual == expected) return;
  const std::size_t at = static_cast<std::size_t>(
      std::mismatch(actual.begin(), actual.begin() + static_cast<std::ptrdiff_t>(std::min(actual.size(), expected.size())),
                    expected.begin())
          .first -
      actual.begin());
  ADD_FAILURE() << name << " differs at offset " << at << " (" << place_in_file(name, expected, at) << ")"
                << "\n  actual   (" << actual.size() << " bytes): " << to_hex(actual.substr(at, 16))
                << "\n  expected (" << expected.size() << " bytes): " << to_hex(expected.substr(at, 16))
                << "\n  expected file: " << expected_path.string();
}

// The expected files of one run: file name -> path.
std::map<std::string, fs::path> expected_files(const fs::path& dir) {
  std::map<std::string, fs::path> files;
  if (!fs::is_directory(dir)) {
    ADD_FAILURE() << "no expected files in " << dir.string() << " (write them with PATDBF_REGENERATE=1)";
    return files;
  }
  for (const auto& entry : fs::directory_iterator(dir)) files[entry.path().filename().string()] = entry.path();
  return files;
}

void expect_files_match(const Files& actual, const std::map<std::string, fs::path>& expected) {
  if (expected.empty()) return;  // already reported by expected_files
  for (const auto& [name, bytes] : actual) {
    const auto found = expected.find(name);
    if (found == expected.end()) {
      ADD_FAILURE() << "the run left " << name << ", which is not among the expected files";
      continue;
    }
    expect_same_bytes(name, bytes, found->second);
  }
  for (const auto& [name, path] : expected) {
    EXPECT_TRUE(actual.count(name) != 0) << "the run did not leave " << name;
  }
}

void write_expected(const fs::path& dir, const Files& files) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& [name, bytes] : files) write_file(dir / name, dateless(name, bytes));
}

// What every run over the sample pages must show, whatever the pages hold:
// on the error stream only the summary, which names every page read.
void expect_sound_sample_run(const RunResult& run) {
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.rfind("Summary of the run\n", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("\nPatent pages: 6 read, p1.htm to p6.htm; there is no p7.htm.\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\nCitation pages: 6 read, q1.htm to q6.htm; there is no q7.htm.\n"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("Error"), std::string::npos) << run.err;
  EXPECT_EQ(run.files.count("data.dbf"), 0u) << "the line table outlives the run";
  EXPECT_EQ(run.files.at("vsave.mem"), run.files.at("temp.mem"));
  for (const auto& [name, bytes] : run.pages) EXPECT_EQ(bytes, read_file(kSamples / name)) << name;
}

TEST(WholeRun, SamplePagesMappingInventors) {
  ScratchDir dir;
  const RunResult run = run_program("n1\\rinvn1\\r", true);
  expect_sound_sample_run(run);
  EXPECT_EQ(run.files.count("cit_ass.txt"), 0u);

  if (regenerating()) {
    write_expected(kExpected / "inv", run.files);
    return;
  }
  expect_files_match(run.files, expected_files(kExpected / "inv"));
}

TEST(WholeRun, SamplePagesMappingAssignees) {
  ScratchDir dir;
  const RunResult run = run_program("n1\\rassn1\\r", true);
  expect_sound_sample_run(run);
  EXPECT_EQ(run.files.count("cit_inv.txt"), 0u);

  if (regenerating()) {
    Files decided;
    for (const auto& [name, bytes] : run.files) {
      if (kDecidedByMapChoice.count(name) != 0) decided[name] = bytes;
    }
    write_expected(kExpected / "ass", decided);
    return;
  }
  std::map<std::string, fs::path> expected = expected_files(kExpected / "inv");
  expected.erase("cit_inv.txt");
  for (const auto& [name, path] : expected_files(kExpected / "ass")) expected[name] = path;
  expect_files_match(run.files, expected);
}

// Without pages the page loop builds no page index, so the location
// statistics' open of nr.ntx fails; the input ends at the error box, which
// answers Quit.
TEST(WholeRun, NoPagesQuitAtTheMissingPageIndex) {
  ScratchDir dir;
  const RunResult run = run_program("n1\\rinv", false);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Error DBFNTX/1003  Open error: nr.ntx (DOS Error 2)"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Called from MAIN("), std::string::npos) << run.err;
  EXPECT_EQ(run.files.at("list.txt"), "x\x1a");
  EXPECT_EQ(run.files.at("cit_inv.txt"), "\x1a");
  EXPECT_EQ(run.files.count("citing.dbf"), 0u) << "the citation phase ran after Quit";

  if (regenerating()) {
    write_expected(kExpected / "empty_quit", run.files);
    return;
  }
  expect_files_match(run.files, expected_files(kExpected / "empty_quit"));
}

// The same error answered with Default: the run goes on to its end over
// empty tables.
TEST(WholeRun, NoPagesDefaultAtTheMissingPageIndex) {
  ScratchDir dir;
  const RunResult run = run_program("n1\\rinvdn1\\r", false);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.rfind("Summary of the run\n", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("Error DBFNTX/1003  Open error: nr.ntx (DOS Error 2), answered \"Default\""),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.files.at("list.txt"), "x\x1a");
  EXPECT_EQ(run.files.at("cit_inv.txt"), "\x1a");
  EXPECT_EQ(run.files.at("list2.txt"), "x\x1a");
  EXPECT_EQ(run.files.at("cited.txt"), "x\x1a");
  EXPECT_EQ(run.files.count("data.dbf"), 0u);
  for (const char* table : {"ti.dbf", "inv.dbf", "kordel.dbf", "words.dbf", "citing.dbf"}) {
    EXPECT_EQ(run.files.at(table).substr(4, 4), std::string(4, '\0')) << table << " has records";
  }

  if (regenerating()) {
    write_expected(kExpected / "empty_default", run.files);
    return;
  }
  expect_files_match(run.files, expected_files(kExpected / "empty_default"));
}

}  // namespace
