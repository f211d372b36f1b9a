/*
 * Checks the bytes of the settings snapshot and the files that hold it. Some tests build records
 * in memory through snapshot_bytes() and read them at fixed offsets; others go through
 * save_variables() or take_settings_snapshot() and read the files back. The file names are
 * relative, so each test that writes files creates its ScratchDir first. The failure tests put a
 * directory where temp.mem should go and answer the error report through a FakeConsole.
 */
#include "driver/settings_snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/fake_console.h"
#include "tables/error_report.h"
#include "driver/snapshot_fixture.h"
#include "testing/platform_answers.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using console::FakeConsole;
using testing_support::from_hex;
using testing_support::read_file;
using testing_support::ScratchDir;
using testing_support::to_hex;
using testing_support::write_file;

using driver_testing::kDefaultSnapshotHex;

// The error-code text of a snapshot created where a directory stands.
std::string directory_code_text() {
  // The number comes from the platform's own table of codes, because systems report a create over
  // a directory differently.
  return "(DOS Error " + std::to_string(testing_support::os_codes().file_over_directory) + ")";
}

// Points the error report at a test console for one test.
class ReportConsole {
 public:
  // The report keeps a bare pointer to the screen, so declare the screen before this object: it is
  // then destroyed after the destructor has reset the pointer to null.
  explicit ReportConsole(FakeConsole& screen) { tables::set_report_console(&screen); }
  ~ReportConsole() { tables::set_report_console(nullptr); }
  // A copy's destructor would reset the report console while the original still needs it.
  ReportConsole(const ReportConsole&) = delete;
  ReportConsole& operator=(const ReportConsole&) = delete;
};

TEST(SettingsSnapshot, DefaultAnswersGiveTheKnownBytes) {
  ScratchDir dir;
  driver::take_settings_snapshot(driver::StartupAnswers{});
  const std::string expected = from_hex(kDefaultSnapshotHex);
  ASSERT_EQ(expected.size(), 151u);
  EXPECT_EQ(to_hex(read_file("temp.mem")), to_hex(expected));
  EXPECT_EQ(to_hex(read_file("vsave.mem")), to_hex(expected));
}

// Each replacement has the length of what it replaces ("ass" for "inv"), so the later offsets
// hold. The records start at 0 (V4), 36 (V3), 76 (V2) and 110 (N), and each value lies 32 bytes
// further on.
TEST(SettingsSnapshot, AnswersChangeOnlyTheirOwnBytes) {
  ScratchDir dir;
  std::string expected = from_hex(kDefaultSnapshotHex);
  // Start number 25 in V3 and N, map choice "ass" in V4, answer "N" in V2.
  expected.replace(32, 3, "ass");
  // 25 as a double is 0x4039000000000000, stored lowest byte first. V3's value is at 36 + 32 = 68
  // and N's at 110 + 32 = 142.
  expected.replace(68, 8, from_hex("00 00 00 00 00 00 39 40"));
  expected.replace(108, 1, "N");
  expected.replace(142, 8, from_hex("00 00 00 00 00 00 39 40"));
  write_file("temp.mem", "an earlier, longer snapshot file than this one");
  write_file("vsave.mem", "x");

  driver::StartupAnswers answers;
  answers.download_answer = "N";
  answers.start_number = 25;
  answers.page_counter = 25;
  answers.map_choice = "ass";
  driver::take_settings_snapshot(answers);
  EXPECT_EQ(to_hex(read_file("temp.mem")), to_hex(expected));
  EXPECT_EQ(read_file("vsave.mem"), read_file("temp.mem"));
}

// The form itself turns "n" into "N" and "INV" into "inv"; append_record() copies text unchanged.
// Reading vsave.mem covers the copy step as well.
TEST(SettingsSnapshot, TypedAnswersAreSavedAsTheFormLeftThem) {
  ScratchDir dir;
  FakeConsole screen;
  screen.type("n7");
  screen.press(console::Key::Enter);
  screen.type("INV");
  driver::take_settings_snapshot(driver::run_startup_dialogue(screen));
  const std::string bytes = read_file("vsave.mem");
  ASSERT_EQ(bytes.size(), 151u);
  // The explicit length keeps the zero byte in the expected string; built from the literal alone
  // it would end before it.
  EXPECT_EQ(to_hex(bytes.substr(32, 4)), to_hex(std::string("inv\0", 4)));
  EXPECT_EQ(to_hex(bytes.substr(108, 2)), to_hex(std::string("N\0", 2)));
  // V3's display width, at 36 + 16: 10 digits and no decimals.
  EXPECT_EQ(to_hex(bytes.substr(52, 2)), "0a 00");
  EXPECT_EQ(to_hex(bytes.substr(68, 8)), "00 00 00 00 00 00 1c 40");
  EXPECT_EQ(to_hex(bytes.substr(142, 8)), "00 00 00 00 00 00 1c 40");
}

TEST(SaveVariables, EveryKindInDescendingNameOrder) {
  const std::vector<driver::Variable> variables{
      {"ok", driver::LogicalValue{true}},
      {"price", driver::NumberValue{2.5, 3, 2}},
      {"day", driver::DateValue{2451545.0}},
      {"GetList", driver::ListValue{3}},
      {"stamp", driver::DateTimeValue{2459946.5}},
      {"Zeta", driver::TextValue{"z"}},
  };
  // The size bytes of PRICE are 06 02: width 3 plus 2 decimals plus 1 for the point gives 6, then
  // the decimals. ZETA has 02 for one character and its zero byte. GetList leaves no trace.
  const std::string expected = from_hex(
      "5a 45 54 41 00 00 00 00 00 00 00 c3 00 00 00 00 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      " 7a 00"
      " 53 54 41 4d 50 00 00 00 00 00 00 d4 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      " 00 00 00 40 95 c4 42 41"
      " 50 52 49 43 45 00 00 00 00 00 00 ce 00 00 00 00 06 02 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      " 00 00 00 00 00 00 04 40"
      " 4f 4b 00 00 00 00 00 00 00 00 00 cc 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      " 01"
      " 44 41 59 00 00 00 00 00 00 00 00 c4 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
      " 00 00 00 80 2c b4 42 41"
      " 1a");
  EXPECT_EQ(to_hex(driver::snapshot_bytes(variables, "*", true)), to_hex(expected));
}

TEST(SaveVariables, NamesOrderAndPatterns) {
  const std::vector<driver::Variable> variables{
      {"n", driver::NumberValue{1, 10, 0}},
      {"a_very_long_name", driver::LogicalValue{false}},
      {"\xe9t", driver::LogicalValue{false}},
      {"ZZ", driver::LogicalValue{false}},
      {"V", driver::LogicalValue{false}},
      {"V10", driver::LogicalValue{false}},
  };
  // Names of the records, in file order.
  auto names = [](const std::string& bytes) {
    std::vector<std::string> out;
    // Steps by 32 + 1 bytes for a logical and 32 + 8 for anything else, so it suits only the
    // logicals and numbers used here. After the last record only the end byte is left, at + 32
    // passes the size and the loop stops.
    for (std::size_t at = 0; at + 32 < bytes.size(); at += bytes[at + 11] == '\xcc' ? 33 : 40) {
      // Reads up to the first zero byte, which is there even for a full name: 10 characters leave
      // byte 10 of the head zero.
      out.emplace_back(bytes.c_str() + at);
    }
    return out;
  };
  // Names are cut to 10 characters before sorting. The byte E9 ranks above "Z", and V10 precedes V
  // because the longer name counts as the higher one.
  EXPECT_EQ(names(driver::snapshot_bytes(variables, "*", true)),
            (std::vector<std::string>{"\xe9T", "ZZ", "V10", "V", "N", "A_VERY_LON"}));
  EXPECT_EQ(names(driver::snapshot_bytes(variables, "v*", true)), (std::vector<std::string>{"V10", "V"}));
  EXPECT_EQ(names(driver::snapshot_bytes(variables, "V*", false)),
            (std::vector<std::string>{"\xe9T", "ZZ", "N", "A_VERY_LON"}));
  // "?" needs exactly one character, so ZZ and the two-byte name starting with E9 drop out.
  EXPECT_EQ(names(driver::snapshot_bytes(variables, "?", true)), (std::vector<std::string>{"V", "N"}));
  EXPECT_EQ(driver::snapshot_bytes({}, "*", true), "\x1a");
  // A list is skipped even when the pattern matches it, which leaves the end byte alone.
  EXPECT_EQ(driver::snapshot_bytes({{"GETLIST", driver::ListValue{}}}, "*", true), "\x1a");

  const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {{"V2", "*", true},      {"V2", "v?", true},   {"V2", "V", false},  {"V2", "*2", true},
               {"GETLIST", "G*T", true}, {"GETLIST", "G*S", false}, {"", "*", true}, {"abc", "a*b*c*", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(driver::name_matches(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
  }
}

// The size field holds length + 1 in 16 bits: 65533 gives FFFE and 65534 gives FFFF, the highest
// it can hold. Longer texts are cut to 65534 bytes and keep FFFF.
TEST(SaveVariables, LongTextsAreCutAt65534Bytes) {
  const struct {
    std::size_t length;
    const char* size_bytes;
    std::size_t stored;
  } cases[] = {{0, "01 00", 0}, {65533, "fe ff", 65533}, {65534, "ff ff", 65534},
               {65535, "ff ff", 65534}, {70000, "ff ff", 65534}};
  for (const auto& c : cases) {
    const std::string bytes =
        driver::snapshot_bytes({{"T", driver::TextValue{std::string(c.length, 'a')}}}, "*", true);
    // Head, stored text, its zero byte and the end byte.
    ASSERT_EQ(bytes.size(), 32 + c.stored + 1 + 1) << c.length;
    EXPECT_EQ(to_hex(bytes.substr(16, 2)), c.size_bytes) << c.length;
    EXPECT_EQ(bytes.substr(32, c.stored), std::string(c.stored, 'a'));
    EXPECT_EQ(to_hex(bytes.substr(32 + c.stored)), "00 1a") << c.length;
  }
}

// 34 bytes are a 32-byte head, one logical byte and the end byte. A name that already has a dot is
// kept.
TEST(SaveVariables, NameWithoutExtensionGetsMem) {
  ScratchDir dir;
  driver::save_variables("snap", {{"X", driver::LogicalValue{true}}}, "*", true);
  driver::save_variables("snap.old", {{"X", driver::LogicalValue{true}}}, "*", true);
  EXPECT_EQ(read_file("snap.mem").size(), 34u);
  EXPECT_EQ(read_file("snap.old").size(), 34u);
}

// A directory named temp.mem (with a file in it, so that nothing can delete
// it) stands for a snapshot file that cannot be created.
TEST(SettingsSnapshot, UnwritableTempMemRaisesCreateError) {
  ScratchDir dir;
  fs::create_directory("temp.mem");
  write_file("temp.mem/keep", "user file");
  FakeConsole screen;
  ReportConsole report(screen);
  screen.choose(1);  // Retry: the create is tried again and fails again
  screen.choose(2);  // Default: nothing is saved
  // Spare "Default" answers for reports that may follow the first two; the checks below look only
  // at those two.
  for (int i = 0; i < 4; ++i) screen.choose(2);
  driver::take_settings_snapshot(driver::StartupAnswers{});

  ASSERT_GE(screen.alerts().size(), 2u);
  // Both reports must be the same: "Retry" goes round the loop in save_variables(), which clears
  // the system error before creating the file again.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(screen.alerts()[i].lines,
              (std::vector<std::string>{"Error BASE/2006  Create error: temp.mem", directory_code_text()}));
    EXPECT_EQ(screen.alerts()[i].buttons, (std::vector<std::string>{"Quit", "Retry", "Default"}));
  }
  EXPECT_EQ(read_file("temp.mem/keep"), "user file");
}

TEST(SettingsSnapshot, QuitOnCreateErrorEndsTheRun) {
  ScratchDir dir;
  fs::create_directory("temp.mem");
  write_file("temp.mem/keep", "user file");
  FakeConsole screen;
  ReportConsole report(screen);
  // Supplies the "Called from MAIN(42)" part of the expected report.
  tables::ProcedureFrame frame("MAIN", 42);
  try {
    driver::take_settings_snapshot(driver::StartupAnswers{});
    // Without this, a return without QuitRun would skip the status check unnoticed.
    ADD_FAILURE() << "the run went on";
  } catch (const tables::QuitRun& quit) {
    EXPECT_EQ(quit.status, 1);
  }
  EXPECT_EQ(screen.error_bytes(),
            "\r\nError BASE/2006  Create error: temp.mem " + directory_code_text() + "\r\nCalled from MAIN(42)  ");
  EXPECT_EQ(read_file("temp.mem/keep"), "user file");
}

}  // namespace
