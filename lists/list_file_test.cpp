/*
 * These tests run the two-stage list mechanism on real files in a scratch directory and compare
 * the results byte by byte. The copy tests write a list file directly, run copy_list on it and
 * read the final file back, with expected bytes coming from small builders or from hex written out
 * in full. The echo file tests print through a fake console and then inspect the file, the screen
 * lines, the alerts and the run record. The console for error reports, the injected I/O failure
 * and the run record are shared by the whole process, so the fixture sets them up and resets them
 * around every echo test.
 */
#include "lists/list_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/fake_console.h"
#include "summary/run_record.h"
#include "tables/error_report.h"
#include "tables/io_faults.h"
#include "testing/platform_answers.h"
#include "testing/scratch_dir.h"

namespace lists {
namespace {

using testing_support::from_hex;
using testing_support::dos_error;
using testing_support::os_codes;
using testing_support::read_file;
using testing_support::to_hex;
using testing_support::write_file;

// A std::string, not a char, so that a literal such as "\r\n1" can be joined to it with +.
const std::string kSub = "\x1a";

// The list file as the echo file leaves it: CR LF before every line, SUB at the end.
std::string list_file_bytes(const std::vector<std::string>& lines, const std::string& closing) {
  // The closing line gets a CR LF before it as well, so {"5"} with "x" gives CR LF 5 CR LF x SUB,
  // and no lines with an empty closing give CR LF SUB, three bytes.
  std::string bytes;
  for (const std::string& line : lines) bytes += "\r\n" + line;
  return bytes + "\r\n" + closing + kSub;
}

// The final file every list must give: the lines, each followed by the line
// break (CR CR LF widened, CR LF for the place list), then the closing line and SUB.
std::string final_file_bytes(const std::vector<std::string>& lines, const std::string& closing, bool widen) {
  // No break goes before the first line or after the closing one, so an empty list is just the
  // closing line and SUB. The widened break has two CRs because the list file already holds CR LF
  // and the copy puts another CR before the LF.
  std::string bytes;
  for (const std::string& line : lines) bytes += line + (widen ? "\r\r\n" : "\r\n");
  return bytes + closing + kSub;
}

// The first-piece cleaning as it stood before the mend (every CR LF, then
// every LF, then trailing blanks removed from the first k bytes), for lists
// that fit in the first piece plus one short piece.
std::string unmended_copy(const std::string& list_file, std::size_t k, bool widen) {
  // A list file shorter than k is taken whole, as with the three bytes of an empty place list and
  // k = 4.
  std::string first = list_file.substr(0, k);
  std::string cleaned;
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (first.compare(i, 2, "\r\n") == 0) {
      // Steps over the LF too; the loop's own increment has only moved past the CR.
      ++i;
    } else {
      cleaned += first[i];
    }
  }
  // With the pairs gone, an LF still here had no CR directly before it.
  std::erase(cleaned, '\n');
  while (!cleaned.empty() && cleaned.back() == ' ') cleaned.pop_back();
  // The size check is needed because substr throws when its start lies beyond the end of the
  // string.
  std::string rest = list_file.size() > k ? list_file.substr(k) : "";
  std::string widened;
  // The rest is not trimmed here: the lists compared end in SUB, so they have no trailing blanks
  // to lose.
  for (char c : rest) widened += (widen && c == '\n') ? std::string("\r\n") : std::string(1, c);
  return cleaned + widened;
}

// Both names are relative and fixed, so the caller creates a ScratchDir first, and each call
// replaces the files of the call before.
std::string copied(const std::string& list_file, std::size_t k, bool widen) {
  write_file("list0.txt", list_file);
  copy_list("list0.txt", "final.txt", k, widen);
  return read_file("final.txt");
}

// One list with the size of its first piece. In the table below an empty closing goes together
// with widen = false, as the place list needs, and "x" with widen = true.
struct ListCase {
  const char* name;
  std::vector<std::string> lines;
  std::string closing;  // "x", or "" for the place list
  std::size_t k;
  bool widen;
  bool long_first_line;  // first line of at least k - 2 characters, the (k - 2)-th not blank
};

// Built once and shared by two tests. The cases move the end of the first piece across the list:
// past the first line, exactly at its end, between the CR and LF of the next break, after that
// break, or beyond the end of the file. With k = 4 the piece holds CR LF and two characters, so "A
// Coruna, ES" ends it on a blank that must survive.
const std::vector<ListCase>& list_cases() {
  static const std::vector<ListCase> cases = {
      {"patent numbers", {"RE41234", "RE41235", "PP12345"}, "x", 4, true, true},
      {"first line of exactly k - 2", {"12", "345"}, "x", 4, true, true},
      {"cited numbers", {"4123456", "5000000"}, "x", 5, true, true},
      {"search links", {"http://host/a?b=1", "http://host/a?b=2"}, "x", 10, true, true},
      {"places", {"Aachen, DE", "Springfield IL, US"}, "", 4, false, true},
      {"blank after the cut", {"ab c"}, "x", 4, true, true},
      {"empty patent list", {}, "x", 4, true, false},
      {"empty cited list", {}, "x", 5, true, false},
      {"empty link list", {}, "x", 10, true, false},
      {"empty place list", {}, "", 4, false, false},
      {"first line of 1, k 4", {"5", "67"}, "x", 4, true, false},
      {"first line of 1, k 5", {"5", "6789"}, "x", 5, true, false},
      {"first line of 2, k 5", {"12", "6789"}, "x", 5, true, false},
      {"first line of 3, k 10", {"123", "456"}, "x", 10, true, false},
      {"one line of 1", {"5"}, "x", 5, true, false},
      {"empty first line", {"", "RE41234"}, "x", 4, true, false},
      {"empty first place", {"", "Paris, FR"}, "", 4, false, false},
      {"blank as (k-2)-th char", {"A Coruna, ES", "Zurich, CH"}, "", 4, false, false},
      {"blank first line", {" ", "7"}, "x", 4, true, false},
  };
  return cases;
}

// The first line of one character with k = 4 shows the hardest cut: the first piece is CR LF 5 CR
// and the rest starts with LF. The CR is kept and the LF widened, which gives 5 CR CR LF, the same
// break as when both bytes lie in one piece.
TEST(ListCopy, EveryListGivesItsLinesThenTheClosingLine) {
  testing_support::ScratchDir dir;
  for (const ListCase& c : list_cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(to_hex(copied(list_file_bytes(c.lines, c.closing), c.k, c.widen)),
              to_hex(final_file_bytes(c.lines, c.closing, c.widen)));
  }
}

// The mend keeps the bytes of every list whose first line fills the first piece.
TEST(ListCopy, SameBytesAsTheUnmendedCleaningWhenTheFirstLineFillsTheFirstPiece) {
  testing_support::ScratchDir dir;
  for (const ListCase& c : list_cases()) {
    SCOPED_TRACE(c.name);
    const std::string list_file = list_file_bytes(c.lines, c.closing);
    // Shorter first lines are left out because the earlier cleaning could join lines or drop a
    // blank there, so equal bytes are not a rule for them.
    if (c.long_first_line) {
      EXPECT_EQ(to_hex(copied(list_file, c.k, c.widen)), to_hex(unmended_copy(list_file, c.k, c.widen)));
    }
  }
}

// The expected bytes are written out here, so a mistake made in both list_file_bytes and
// final_file_bytes would still show.
TEST(ListCopy, ByteFixtures) {
  testing_support::ScratchDir dir;
  struct Fixture {
    const char* name;
    const char* list_file;
    std::size_t k;
    bool widen;
    const char* final_file;
  };
  // In the first fixture 31 bytes go in and 32 come out: the leading CR LF is dropped (minus 2)
  // and each of the three later LFs gains a CR (plus 3).
  const Fixture fixtures[] = {
      {"three patent numbers, 32 bytes",
       "0d0a 52 45 34 31 32 33 34 0d0a 52 45 34 31 32 33 35 0d0a 50 50 31 32 33 34 35 0d0a 78 1a", 4, true,
       "52 45 34 31 32 33 34 0d0d0a 52 45 34 31 32 33 35 0d0d0a 50 50 31 32 33 34 35 0d0d0a 78 1a"},
      {"empty list", "0d0a 78 1a", 4, true, "78 1a"},
      {"empty place list", "0d0a 1a", 4, false, "1a"},
      {"first line of 1 character", "0d0a 35 0d0a 36 0d0a 78 1a", 4, true, "35 0d0d0a 36 0d0d0a 78 1a"},
      {"first line of 2 characters", "0d0a 31 32 0d0a 33 0d0a 78 1a", 4, true, "31 32 0d0d0a 33 0d0d0a 78 1a"},
      {"first line of 3 characters", "0d0a 31 32 33 0d0a 34 0d0a 78 1a", 4, true,
       "31 32 33 0d0d0a 34 0d0d0a 78 1a"},
      // The unmended cleaning gave 35 31 32 33 0d0d0a 78 1a here: the first two
      // lines of cited.txt joined.
      {"cited list, first number of 1 character", "0d0a 35 0d0a 31 32 33 0d0a 78 1a", 5, true,
       "35 0d0d0a 31 32 33 0d0d0a 78 1a"},
      // Unmended: 52 45 31 0d0d0a 78 1a, every later line one place up.
      {"empty first line", "0d0a 0d0a 52 45 31 0d0a 78 1a", 4, true, "0d0d0a 52 45 31 0d0d0a 78 1a"},
      // Unmended: «ACoruna».
      {"blank second character of a place", "0d0a 41 20 43 6f 0d0a 1a", 4, false, "41 20 43 6f 0d0a 1a"},
  };
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(to_hex(copied(from_hex(f.list_file), f.k, f.widen)), to_hex(from_hex(f.final_file)));
  }
}

// Builds a two-line list whose file is `total` bytes long.
std::vector<std::string> two_lines_of_file_size(std::size_t total) {
  // CR LF "AB" CR LF second CR LF "x" SUB
  return {"AB", std::string(total - 10, '7')};
}

// With a rest of 512 the second line has 506 characters: CR LF, 506 sevens, CR LF, x and SUB fill
// the piece exactly. The copy sees no short piece with data, so the empty read has to end it
// without losing or repeating bytes.
TEST(ListCopy, RestOfExactlyOneOrTwoPiecesEndsWithAnEmptyRead) {
  testing_support::ScratchDir dir;
  for (std::size_t rest : {512u, 1024u}) {
    SCOPED_TRACE(rest);
    const std::vector<std::string> lines = two_lines_of_file_size(4 + rest);
    const std::string list_file = list_file_bytes(lines, "x");
    // Guards the length arithmetic of the helper; one byte more or less and the test would miss
    // the piece boundary.
    ASSERT_EQ(list_file.size(), 4 + rest);
    EXPECT_EQ(copied(list_file, 4, true), final_file_bytes(lines, "x", true));
  }
}

// Widening has to look at the LF alone. A copy that searched each piece for CR LF pairs would miss
// this break.
TEST(ListCopy, LineBreakSplitBetweenPiecesIsStillWidened) {
  testing_support::ScratchDir dir;
  // CR of the second line's break is the last byte of the first 512-byte
  // piece (offset 4 + 511), its LF the first byte of the next.
  const std::vector<std::string> lines = {"AB", std::string(509, '7'), "RE41234"};
  const std::string list_file = list_file_bytes(lines, "x");
  // Confirms that the break really straddles the boundary: the first full piece covers offsets 4
  // to 515, and the LF is at 516.
  ASSERT_EQ(list_file.substr(515, 2), "\r\n");
  const std::string final_file = copied(list_file, 4, true);
  EXPECT_EQ(final_file, final_file_bytes(lines, "x", true));
  // The CR at 515 moves to 514 in the final file: two bytes are lost with the leading CR LF and
  // one is gained in the first break.
  EXPECT_EQ(to_hex(final_file.substr(2 + 3 + 509, 3)), "0d 0d 0a");
}

// The inputs carry no SUB, because a SUB as last byte would leave no trailing blanks to trim. In
// the second check the short piece is empty, so the 511 blanks before it belong to a full piece
// and stay.
TEST(ListCopy, FullPiecesKeepTheirBlanksTheLastShortPieceLosesThem) {
  testing_support::ScratchDir dir;
  const std::string full_piece = "C" + std::string(511, ' ');
  EXPECT_EQ(copied("\r\nAB" + full_piece + "D  ", 4, false), "AB" + full_piece + "D");
  EXPECT_EQ(copied("\r\nAB" + full_piece, 4, false), "AB" + full_piece);
}

// The copy only reads its source, so the list file remains beside the final file after a run.
TEST(ListCopy, LeavesTheListFileInPlace) {
  testing_support::ScratchDir dir;
  const std::string list_file = list_file_bytes({"RE41234"}, "x");
  write_file("list0.txt", list_file);
  copy_list("list0.txt", "list.txt", 4, true);
  EXPECT_EQ(read_file("list0.txt"), list_file);
}

// Gives each test an empty directory, a clear run record and a fake console that both prints the
// lines and answers the error reports. Answers are queued with choose() before the call that
// raises the report: 0 is Quit, 1 Retry and 2 Default, the positions of the buttons.
class EchoFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tables::set_report_console(&screen_);
    summary::run_record().clear();
  }
  void TearDown() override {
    // Disarms a failure that the test did not use up, so that it cannot hit a file call of a later
    // test.
    tables::fail_io_call(0);
    // The report console is a plain pointer to screen_, which is destroyed after this function.
    tables::set_report_console(nullptr);
  }

  testing_support::ScratchDir dir_;
  console::FakeConsole screen_;
};

TEST_F(EchoFileTest, PrintedLinesGoToScreenAndFileClosingAddsSub) {
  // The old content is 30 bytes and the new list 15, so remains of it would show if the file were
  // not emptied on opening.
  write_file("list0.txt", "an earlier list that is longer");
  open_echo_file(screen_, "list0.txt");
  screen_.print_line("RE41234");
  screen_.print_line("");
  screen_.print_line("x");
  close_echo_file(screen_);
  screen_.print_line("after");
  // The empty line shows as two CR LF in a row. "after" is missing here but present among the
  // printed lines, since closing detaches the file and not the screen.
  EXPECT_EQ(to_hex(read_file("list0.txt")), to_hex(from_hex("0d0a 52 45 34 31 32 33 34 0d0a 0d0a 78 1a")));
  EXPECT_EQ(screen_.printed(), (std::vector<std::string>{"RE41234", "", "x", "after"}));
  EXPECT_EQ(screen_.echo_file(), nullptr);
}

// Nothing is printed, so the file holds SUB alone: the CR LF comes with a printed line, not with
// opening or closing.
TEST_F(EchoFileTest, NameWithoutExtensionGetsTxt) {
  open_echo_file(screen_, "temp");
  close_echo_file(screen_);
  EXPECT_EQ(read_file("temp.txt"), kSub);
}

// a.txt is not closed explicitly, yet it must end in SUB and must not receive the line printed
// after the second open.
TEST_F(EchoFileTest, ReopeningClosesTheEarlierEchoFile) {
  open_echo_file(screen_, "a.txt");
  screen_.print_line("1");
  open_echo_file(screen_, "b.txt");
  screen_.print_line("2");
  close_echo_file(screen_);
  EXPECT_EQ(read_file("a.txt"), "\r\n1" + kSub);
  EXPECT_EQ(read_file("b.txt"), "\r\n2" + kSub);
}

TEST_F(EchoFileTest, FileThatCannotBeCreatedIsReportedAndDefaultPrintsToScreenOnly) {
  // A directory with the list file's name makes every attempt to create the file fail, so each try
  // raises its own alert.
  std::filesystem::create_directory("list0.txt");
  screen_.choose(1);  // Retry: fails again
  screen_.choose(2);  // Default
  open_echo_file(screen_, "list0.txt");
  screen_.print_line("RE41234");
  // No echo file is open after "Default", so this close must do nothing; a third alert would break
  // the count below.
  close_echo_file(screen_);

  ASSERT_EQ(screen_.alerts().size(), 2u);
  EXPECT_EQ(screen_.alerts()[0].lines.at(0), "Error TERM/2013  Create error: list0.txt");
  EXPECT_EQ(screen_.alerts()[0].buttons, (std::vector<std::string>{"Quit", "Retry", "Default"}));
  EXPECT_EQ(screen_.printed(), (std::vector<std::string>{"RE41234"}));
  EXPECT_TRUE(std::filesystem::is_directory("list0.txt"));
}

// Quit leaves open_echo_file by an exception, so nothing after the call runs, and the report's
// text is also found in the error output.
TEST_F(EchoFileTest, QuitOnTheCreateErrorEndsTheRun) {
  std::filesystem::create_directory("list0.txt");
  screen_.choose(0);
  EXPECT_THROW(open_echo_file(screen_, "list0.txt"), tables::QuitRun);
  EXPECT_NE(screen_.error_bytes().find("Error TERM/2013  Create error: list0.txt"), std::string::npos);
}

// The calls of one list: the create of the echo file (1), a write per
// printed piece, the close (the last call, also a write).
TEST_F(EchoFileTest, WriteThatFailsIsReportedWhenTheListIsCompleteAndRetryWritesItWhole) {
  open_echo_file(screen_, "list0.txt");
  tables::fail_io_call(2);
  screen_.print_line("RE41234");
  screen_.print_line("x");
  // Queued only now because the failed write is not reported while lines are printed; the report
  // comes from the close.
  screen_.choose(1);  // Retry
  close_echo_file(screen_);
  ASSERT_EQ(screen_.alerts().size(), 1u);
  EXPECT_EQ(screen_.alerts()[0].lines,
            (std::vector<std::string>{"Error BASE/2016  Write error: list0.txt", dos_error(os_codes().disk_full)}));
  // The line whose write failed is there too, since "Retry" writes the list from its beginning and
  // does not resume at the failed piece.
  EXPECT_EQ(read_file("list0.txt"), list_file_bytes({"RE41234"}, "x"));
  EXPECT_TRUE(summary::run_record().facts().files_not_written.empty());
}

TEST_F(EchoFileTest, WriteThatFailsAnsweredDefaultNamesTheListFileAndItsCopy) {
  open_echo_file(screen_, "list0.txt");
  tables::fail_io_call(3);
  screen_.print_line("RE41234");
  screen_.print_line("x");
  screen_.choose(2);  // Default
  close_echo_file(screen_);
  // The list file is already noted as not written, so the copy is expected to note its final file
  // as not replaced without raising a second alert.
  copy_list("list0.txt", "list.txt", 4, true);
  const summary::RunFacts facts = summary::run_record().facts();
  EXPECT_EQ(facts.files_not_written, (std::vector<std::string>{"list0.txt"}));
  EXPECT_EQ(facts.lists_not_replaced, (std::vector<std::string>{"list.txt"}));
  EXPECT_EQ(screen_.alerts().size(), 1u);
}

// Each failure of the list copy raises its report; after "Default" the final
// file is left as it was and named; "Retry" copies again from the start.
TEST_F(EchoFileTest, ListCopyFaultsAreReported) {
  struct Case {
    const char* what;
    // Counted from the start of copy_list: 1 opens the list file, 2 creates the final file, 3 is
    // the first read and 4 the first write.
    std::uint64_t failing_call;  // 0: none injected
    bool final_is_directory;
    bool list_file_missing;
    std::vector<std::string> alert;
  };
  // The first two cases put a real obstacle on the disk; the other four inject a failure into one
  // numbered call.
  const Case cases[] = {
      {"list file missing", 0, false, true, {"Error BASE/2011  Read error: list0.txt", "(DOS Error 2)"}},
      {"final file a directory", 0, true, false, {"Error BASE/2012  Create error: list.txt", dos_error(os_codes().file_over_directory)}},
      {"list file open fails", 1, false, false, {"Error BASE/2011  Read error: list0.txt", dos_error(os_codes().io_error)}},
      {"final file create fails", 2, false, false, {"Error BASE/2012  Create error: list.txt", dos_error(os_codes().disk_full)}},
      {"first read fails", 3, false, false, {"Error BASE/2011  Read error: list0.txt", dos_error(os_codes().io_error)}},
      {"first write fails", 4, false, false, {"Error BASE/2016  Write error: list.txt", dos_error(os_codes().disk_full)}},
  };
  const std::string list_file = list_file_bytes({"RE41234", "RE41235"}, "x");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool retry : {false, true}) {
      // Both answers are tried for every case, so the record and the console start fresh each
      // round; otherwise a name noted after "Default" would still be there in the "Retry" round.
      summary::run_record().clear();
      console::FakeConsole screen;
      tables::set_report_console(&screen);
      // remove_all, because list.txt can be a directory as well as a file.
      std::filesystem::remove_all("list.txt");
      std::filesystem::remove("list0.txt");
      if (c.final_is_directory) {
        std::filesystem::create_directory("list.txt");
      } else {
        write_file("list.txt", "old");
      }
      if (!c.list_file_missing) write_file("list0.txt", list_file);
      // Clears the obstacle while the report is up, before the answer is acted on, so that "Retry"
      // finds a readable list file and a free name. It runs in the "Default" rounds too, so those
      // check the noted name and not the bytes of list.txt.
      screen.on_alert([&](const console::FakeConsole::AlertCall&) {
        std::filesystem::remove_all("list.txt");
        write_file("list0.txt", list_file);
      });
      screen.choose(retry ? 1 : 2);
      // An injected failure hits one call only, which is why the repeated copy succeeds and a
      // single alert is expected.
      tables::fail_io_call(c.failing_call);
      copy_list("list0.txt", "list.txt", 4, true);
      tables::fail_io_call(0);
      ASSERT_EQ(screen.alerts().size(), 1u);
      EXPECT_EQ(screen.alerts()[0].lines, c.alert);
      if (retry) {
        EXPECT_EQ(read_file("list.txt"), final_file_bytes({"RE41234", "RE41235"}, "x", true));
        EXPECT_TRUE(summary::run_record().facts().lists_not_replaced.empty());
      } else {
        EXPECT_EQ(summary::run_record().facts().lists_not_replaced, (std::vector<std::string>{"list.txt"}));
      }
    }
  }
}

}  // namespace
}  // namespace lists
