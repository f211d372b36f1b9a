// Whole runs, in this process, with one file operation made to fail: for
// every k up to the number of creates, opens, reads and writes a clean run
// makes, the k-th of them fails (a create or write as on a full disk, an open
// or read as on a broken one). Each run must end in one of two ways: with
// exit status 0 and exactly the files of the clean run, or with an error
// report naming a file and exit status 1. It never aborts, and the page files
// it was given are never lost or changed.
//
// Every report is answered once "Quit" and once "Default" (or "Quit" where
// "Default" is not offered, after which the run goes on as far as it can).
// Two more passes fill the disk at the k-th call: every create and write from
// then on fails, also those of the clean-up after "Quit".

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/fake_console.h"
#include "driver/run_driver.h"
#include "driver/run_files.h"
#include "summary/run_record.h"
#include "tables/error_report.h"
#include "tables/io_faults.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;

using driver_testing::dateless;
using driver_testing::Files;

const fs::path kSamples = fs::path(PATDBF_SOURCE_DIR) / "samples";
const char* const kPages[] = {"p1.htm", "p2.htm", "q1.htm", "q2.htm"};

enum class Answer { Quit, Default };

struct RunOutcome {
  int status = -1;
  Files files;                        // the files the run left, table dates blanked
  Files pages;                        // the page files given, as they are afterwards
  std::vector<std::string> reports;   // first line of every report shown or written
};

// One run in a fresh subdirectory "run" of the current directory; the keys
// answer both dialogues with "n", start 1 and "inv".
RunOutcome run_once(Answer answer) {
  fs::remove_all("run");
  fs::create_directory("run");
  for (const char* page : kPages) fs::copy_file(kSamples / page, fs::path("run") / page);
  fs::current_path("run");
  summary::run_record().clear();

  console::FakeConsole screen;
  screen.type("n1");
  screen.press(console::Key::Enter);
  screen.type("invn1");
  screen.press(console::Key::Enter);
  screen.on_alert([&screen, answer](const console::FakeConsole::AlertCall& call) {
    int choice = 0;
    for (std::size_t i = 0; i < call.buttons.size(); ++i) {
      if (answer == Answer::Default && call.buttons[i] == "Default") choice = static_cast<int>(i);
    }
    screen.choose(choice);
  });
  RunOutcome outcome;
  outcome.status = driver::run(screen);
  tables::set_report_console(nullptr);
  fs::current_path("..");

  const std::set<std::string> given(std::begin(kPages), std::end(kPages));
  for (const auto& entry : fs::directory_iterator("run")) {
    const std::string name = entry.path().filename().string();
    if (given.count(name) != 0) {
      outcome.pages[name] = read_file(entry.path());
    } else {
      outcome.files[name] = dateless(name, read_file(entry.path()));
    }
  }
  for (const auto& alert : screen.alerts()) outcome.reports.push_back(alert.lines.at(0));
  const std::string& written = screen.error_bytes();
  for (std::size_t at = written.find("Error "); at != std::string::npos; at = written.find("Error ", at + 1)) {
    outcome.reports.push_back(written.substr(at, written.find('\r', at) - at));
  }
  return outcome;
}

bool names_a_file(const std::string& report, const std::set<std::string>& names) {
  for (const std::string& name : names) {
    const std::string tail = ": " + name;
    if (report.size() >= tail.size() && report.compare(report.size() - tail.size(), tail.size(), tail) == 0) {
      return true;
    }
    if (report.find(tail + " (") != std::string::npos) return true;
  }
  return false;
}

// What the runs with one failing call came to.
struct Tally {
  int runs = 0;
  int clean = 0;      // exit 0 with the files of the clean run
  int reported = 0;   // exit 1 after a report naming a file
  std::map<std::string, int> first_reports;  // by the description of the first report
};

// No fault outlives a test that stops half-way.
struct NoFaultAfterwards {
  ~NoFaultAfterwards() { tables::fail_io_call(0); }
};

void fail_every_call_once(Answer answer, tables::FaultSpan span) {
  testing_support::ScratchDir dir;
  const NoFaultAfterwards no_fault_afterwards;
  tables::fail_io_call(0);
  const RunOutcome clean = run_once(answer);
  const std::uint64_t calls = tables::io_calls_counted();
  ASSERT_EQ(clean.status, 0);
  ASSERT_TRUE(clean.reports.empty());
  ASSERT_GT(calls, 100U);

  std::set<std::string> names;
  for (const auto& [name, bytes] : clean.files) names.insert(name);
  for (const char* page : kPages) {
    names.insert(page);
    names.insert(fs::path(page).replace_extension(".txt").string());
  }
  names.insert("data.dbf");

  Tally tally;
  // A few more than the clean run made: the conversion's threads may order
  // their calls differently from run to run.
  for (std::uint64_t k = 1; k <= calls + 10; ++k) {
    SCOPED_TRACE("failing call " + std::to_string(k));
    tables::fail_io_call(k, span);
    const RunOutcome run = run_once(answer);
    tables::fail_io_call(0);
    ++tally.runs;
    for (const char* page : kPages) {
      ASSERT_EQ(run.pages.count(page), 1U) << page << " lost";
      ASSERT_EQ(run.pages.at(page), read_file(kSamples / page)) << page << " changed";
    }
    if (run.status == 0) {
      ASSERT_TRUE(run.reports.empty()) << run.reports.front();
      ASSERT_EQ(run.files.size(), clean.files.size());
      for (const auto& [name, bytes] : clean.files) {
        ASSERT_EQ(run.files.count(name), 1U) << name << " missing after exit status 0";
        ASSERT_TRUE(run.files.at(name) == bytes) << name << " differs after exit status 0";
      }
      ++tally.clean;
      continue;
    }
    ASSERT_EQ(run.status, 1);
    ASSERT_FALSE(run.reports.empty()) << "exit status 1 without a report";
    ASSERT_TRUE(names_a_file(run.reports.front(), names)) << run.reports.front();
    ++tally.reported;
    const std::string& first = run.reports.front();
    const std::size_t description = first.find("  ");
    ++tally.first_reports[first.substr(description + 2, first.find(':', description) - description - 2)];
  }
  std::string found;
  for (const auto& [description, count] : tally.first_reports) {
    found += " " + description + ": " + std::to_string(count) + ";";
  }
  std::cout << "[ faults   ] " << (span == tables::FaultSpan::OneCall ? "one call, " : "disk full, ")
            << (answer == Answer::Quit ? "Quit" : "Default") << ": " << tally.runs
            << " runs over " << calls << " calls; " << tally.clean << " clean, " << tally.reported
            << " reported (" << found << " )\n";
}

TEST(FaultInjection, EveryFailingCallAnsweredQuit) { fail_every_call_once(Answer::Quit, tables::FaultSpan::OneCall); }

TEST(FaultInjection, EveryFailingCallAnsweredDefault) {
  fail_every_call_once(Answer::Default, tables::FaultSpan::OneCall);
}

TEST(FaultInjection, DiskFullAtEveryCallAnsweredQuit) {
  fail_every_call_once(Answer::Quit, tables::FaultSpan::DiskFullFromThen);
}

TEST(FaultInjection, DiskFullAtEveryCallAnsweredDefault) {
  fail_every_call_once(Answer::Default, tables::FaultSpan::DiskFullFromThen);
}

}  // namespace
