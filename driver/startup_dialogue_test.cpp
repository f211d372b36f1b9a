/*
 * Drives the start-up dialogue with scripted keys on a fake console and checks the answers, the
 * screen text, the commands handed over and the files left behind. The form tests need only the
 * console; the download tests also work in a scratch directory filled by write_earlier_run, and
 * the fake downloader lists the files it finds in seen.txt. Where a script ends before the
 * dialogue does, the end of input acts as Esc and leaves the defaults. ScratchDir has to come
 * first in a test, since files and the PATH directory are made relative to the current directory.
 */
#include "driver/startup_dialogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/fake_console.h"
#include "console/platform.h"
#include "console/shell_command.h"
#include "testing/environment.h"
#include "testing/fake_downloader.h"
#include "summary/run_record.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using console::FakeConsole;
using console::Key;
using testing_support::read_file;
using testing_support::ScratchDir;
using testing_support::write_file;

// The dialogue's own prompts are local to its source file, so a changed wording has to be repeated
// here; the padding spaces count.
const char* const kDownloadPrompt = "Run downloading of patents by dravo1.exe first? ";
const char* const kStartPrompt = "Begin with number                                ";
const char* const kMapPrompt = "Map addresses of (inv)entors or (ass)ignees?     ";

// PATH pointed at one directory for the test's lifetime (by default an empty
// one), so that no dravo1.exe of the machine is found.
fs::path made_directory(const char* name) {
  // A directory that exists already, such as "bin" below, is accepted. The path is made absolute
  // so that the PATH entry does not depend on the current directory.
  fs::create_directory(name);
  return fs::absolute(name);
}

class EmptyPath {
 public:
  explicit EmptyPath(const char* dir = "empty-path") : path_("PATH", made_directory(dir).string()) {}

 private:
  testing_support::ScopedVariable path_;
};

// A downloader that notes which files it found and leaves one new page
// (testing/fake_downloader_main.cpp).
void write_fake_downloader() { testing_support::install_fake_downloader("dravo1.exe"); }

// The files of an earlier run, and two that the deletions must not touch.
void write_earlier_run() {
  // p1.htm comes back fresh from the fake downloader, so only its content tells old from new;
  // p2.htm does not come back, so its absence shows the deletion.
  write_file("searches.txt", "old searches");
  write_file("p1.htm", "old page 1");
  write_file("p2.htm", "old page 2");
  write_file("p1.txt", "old text 1");
  write_file("p12.txt", "old text 12");
  write_file("q1.htm", "citation page");
  write_file("pages.dat", "not a page");
}

// Runs the commands the driver hands to the console through the real
// command interpreter, as the process console does.
void run_commands_for_real(FakeConsole& screen) {
  screen.on_command_start([](const std::string& line) { return console::run_shell_command(line); });
}

TEST(StartupDialogue, FirstScreen) {
  FakeConsole screen;
  screen.write_at(3, 0, "left from before");
  screen.press(Key::Escape);
  EXPECT_EQ(driver::ask_download_answer(screen), "Y");
  EXPECT_EQ(screen.clears(), 1);
  EXPECT_EQ(screen.row(3), std::string(80, ' '));
  // The 53 columns are the margin of 2, the prompt of 48 and the one-character field with a blank
  // on either side.
  EXPECT_EQ(screen.text_at(15, 0, 53), std::string("  ") + kDownloadPrompt + " Y ");
}

TEST(StartupDialogue, DownloadAnswerIsUpperCased) {
  const struct {
    const char* keys;
    const char* answer;
  } cases[] = {{"y", "Y"}, {"Y", "Y"}, {"n", "N"}, {" ", " "}, {"1", "1"}};
  for (const auto& c : cases) {
    FakeConsole screen;
    screen.type(c.keys);
    EXPECT_EQ(driver::ask_download_answer(screen), c.answer) << c.keys;
    // No Enter is sent: filling the one-character field ends the form, and the key is used up.
    EXPECT_EQ(screen.keys_left(), 0u);
  }
}

TEST(StartupDialogue, SecondScreen) {
  FakeConsole screen;
  driver::StartupAnswers answers;
  screen.press(Key::Escape);
  driver::ask_start_and_map(screen, answers);
  EXPECT_EQ(screen.clears(), 1);
  // The 63 columns are 2 of margin, 49 of prompt, a blank, the number right-aligned in 10 and a
  // blank. The map row stops at 56 because its field has 3.
  EXPECT_EQ(screen.text_at(16, 0, 63), std::string("  ") + kStartPrompt + " " + "         1" + " ");
  EXPECT_EQ(screen.text_at(17, 0, 56), std::string("  ") + kMapPrompt + " " + "inv" + " ");
  EXPECT_EQ(screen.row(22), "  Any key >> " + std::string(67, ' '));
  EXPECT_EQ(answers.start_number, 1);
  EXPECT_EQ(answers.page_counter, 1);
  EXPECT_EQ(answers.map_choice, "inv");
}

// With 12345678901 the first ten digits fill the number field and the last 1 goes to the map
// field, where Enter ends the form. 1234567890 does not fit the page key, so the form comes again;
// "inv" lands in its number field, and the end of input restores 1 and "inv". Letters end a
// number, so "4x" gives 4 and "abc" gives 0, while Esc after 9 drops the 9.
TEST(StartupDialogue, StartNumberAndMapChoice) {
  const struct {
    const char* keys;
    long long start;
    const char* map;
  } cases[] = {
      {"1\rinv", 1, "inv"},      {"25\rass", 25, "ass"}, {"7\rASS", 7, "ass"},    {"3\rInV", 3, "inv"},
      {"0\rinv", 0, "inv"},      {"-3\rinv", -3, "inv"}, {"\rass", 1, "ass"},     {"999999999\rinv", 999999999, "inv"},
      {"12345678901\rinv", 1, "inv"},
      {"4x\rinv", 4, "inv"},     {"abc\rinv", 0, "inv"}, {"9\x1b", 1, "inv"},
  };
  for (const auto& c : cases) {
    FakeConsole screen;
    const std::string keys = c.keys;
    for (char k : keys) {
      if (k == '\r') screen.press(Key::Enter);
      else if (k == '\x1b') screen.press(Key::Escape);
      else screen.type(std::string(1, k));
    }
    driver::StartupAnswers answers;
    driver::ask_start_and_map(screen, answers);
    EXPECT_EQ(answers.start_number, c.start) << keys;
    EXPECT_EQ(answers.page_counter, c.start) << keys;
    EXPECT_EQ(answers.map_choice, c.map) << keys;
  }
}

// The page key "n<N>" holds ten characters: a start number whose key would be
// cut is refused on row 19 and the form asked again with its defaults; the
// refusal is blanked out once an answer is accepted.
TEST(StartupDialogue, StartNumberThatDoesNotFitThePageKeyIsAskedAgain) {
  // With its "n", 999999999 makes ten characters and is accepted at once, leaving the later keys
  // unread. 1000000000 makes eleven and is refused, and the second round reads 5 and "ass". The
  // minus sign counts too: -99999999 makes ten, -100000000 eleven. Ten typed characters fill the
  // field, so these cases have no Enter before "inv"; the leading space brings the shorter number
  // to ten.
  const struct {
    const char* keys;  // '\r' is Enter
    long long start;
    const char* map;
  } cases[] = {
      {"999999999\rinv5\rass", 999999999, "inv"},
      {"1000000000inv5\rass", 5, "ass"},
      {" -99999999inv5\rass", -99999999, "inv"},
      {"-100000000inv5\rass", 5, "ass"},
  };
  for (const auto& c : cases) {
    FakeConsole screen;
    for (char k : std::string(c.keys)) {
      if (k == '\r') {
        screen.press(Key::Enter);
      } else {
        screen.type(std::string(1, k));
      }
    }
    driver::StartupAnswers answers;
    driver::ask_start_and_map(screen, answers);
    EXPECT_EQ(answers.start_number, c.start) << c.keys;
    EXPECT_EQ(answers.page_counter, c.start) << c.keys;
    EXPECT_EQ(answers.map_choice, c.map) << c.keys;
    EXPECT_EQ(screen.clears(), 1) << c.keys;
    EXPECT_EQ(screen.text_at(19, 2, 66), std::string(66, ' ')) << c.keys;
  }
}

// An unaccepted map choice shows the second form again with its defaults,
// over the same places, without clearing the screen.
TEST(StartupDialogue, UnknownMapChoiceAsksAgainWithDefaults) {
  // "xyz" and "as " fill the field and end the form by themselves, so the Enter after them falls
  // on the number field of the second showing; "an" needs that Enter.
  for (const char* wrong : {"xyz", "as ", "an"}) {
    FakeConsole screen;
    screen.type("25");
    screen.press(Key::Enter);
    screen.type(wrong);
    screen.press(Key::Enter);
    driver::StartupAnswers answers;
    // The second showing ends at the end of input, which acts as Esc.
    driver::ask_start_and_map(screen, answers);
    EXPECT_EQ(answers.start_number, 1) << wrong;
    EXPECT_EQ(answers.map_choice, "inv") << wrong;
    EXPECT_EQ(screen.clears(), 1) << wrong;
    EXPECT_EQ(screen.text_at(16, 52, 10), "         1") << wrong;
    EXPECT_EQ(screen.text_at(17, 52, 3), "inv") << wrong;
  }
}

TEST(StartupDialogue, YesDeletesOldPagesBeforeTheDownloaderRuns) {
  ScratchDir dir;
  write_earlier_run();
  write_fake_downloader();
  for (const char* yes : {"y", "Y"}) {
    FakeConsole screen;
    run_commands_for_real(screen);
    screen.type(yes);
    screen.type("1");
    screen.press(Key::Enter);
    screen.type("inv");
    const driver::StartupAnswers answers = driver::run_startup_dialogue(screen);
    EXPECT_EQ(answers.download_answer, "Y");
    ASSERT_EQ(screen.commands().size(), 1u) << yes;
    EXPECT_EQ(screen.commands()[0], console::program_command_line(*console::find_program("dravo1.exe")));
    // The downloader itself writes this list, so the absence of searches.txt and the p files shows
    // that they were deleted before it started.
    EXPECT_EQ(read_file("seen.txt"), "dravo1.exe\npages.dat\nq1.htm\n") << yes;
    EXPECT_EQ(read_file("p1.htm"), "fresh page\n");
    EXPECT_TRUE(screen.printed().empty());
    EXPECT_EQ(screen.clears(), 2);
    write_earlier_run();
  }
}

TEST(StartupDialogue, EscOnTheFirstScreenRunsTheDownloader) {
  ScratchDir dir;
  write_earlier_run();
  write_fake_downloader();
  FakeConsole screen;
  run_commands_for_real(screen);
  screen.press(Key::Escape);
  const driver::StartupAnswers answers = driver::run_startup_dialogue(screen);
  EXPECT_EQ(answers.download_answer, "Y");
  EXPECT_EQ(screen.commands().size(), 1u);
  EXPECT_FALSE(fs::exists("p2.htm"));
  EXPECT_FALSE(fs::exists("searches.txt"));
}

TEST(StartupDialogue, DownloaderOnPathRunsInTheWorkingDirectory) {
  ScratchDir dir;
  write_earlier_run();
  fs::create_directory("bin");
  testing_support::install_fake_downloader("bin/dravo1.exe");
  EmptyPath path("bin");
  FakeConsole screen;
  run_commands_for_real(screen);
  screen.type("y");
  driver::run_startup_dialogue(screen);
  EXPECT_EQ(read_file("p1.htm"), "fresh page\n");
  // The list names bin and not dravo1.exe, so the program ran in the working directory rather than
  // beside its own file.
  EXPECT_EQ(read_file("seen.txt"), "bin\npages.dat\nq1.htm\n");
  EXPECT_FALSE(fs::exists("p1.txt"));
}

TEST(StartupDialogue, OtherAnswersKeepThePagesPresent) {
  ScratchDir dir;
  // The downloader is present, so the empty command list comes from the answer and not from a
  // failed search.
  write_fake_downloader();
  for (const char* no : {"n", " ", "j"}) {
    write_earlier_run();
    FakeConsole screen;
    screen.type(no);
    const driver::StartupAnswers answers = driver::run_startup_dialogue(screen);
    EXPECT_TRUE(screen.commands().empty()) << no;
    EXPECT_TRUE(screen.printed().empty()) << no;
    EXPECT_EQ(read_file("p2.htm"), "old page 2") << no;
    EXPECT_EQ(read_file("searches.txt"), "old searches") << no;
    EXPECT_EQ(answers.map_choice, "inv");
  }
}

// Without a downloader the old pages would be lost for good, so they stay.
TEST(StartupDialogue, MissingDownloaderKeepsThePagesAndSaysSo) {
  ScratchDir dir;
  write_earlier_run();
  EmptyPath path;
  FakeConsole screen;
  screen.type("y");
  driver::run_startup_dialogue(screen);
  EXPECT_TRUE(screen.commands().empty());
  EXPECT_EQ(screen.printed(), std::vector<std::string>{driver::kDownloaderMissingLine});
  for (const char* kept : {"searches.txt", "p1.htm", "p2.htm", "p1.txt", "p12.txt", "q1.htm", "pages.dat"}) {
    EXPECT_TRUE(fs::exists(kept)) << kept;
  }
}

// A Windows program on this system, say: it is there, but the command
// interpreter cannot start it. The pages it was to replace stay.
TEST(StartupDialogue, DownloaderThatCannotStartKeepsThePagesAndSaysSo) {
  ScratchDir dir;
  write_earlier_run();
  // The length is given because the bytes contain zeros; without it the string would stop after
  // the third byte.
  write_file("dravo1.exe", std::string("MZ\x90\0\3\0\0\0\4\0\0\0\xff\xff\0\0", 16));
  // The file is marked executable so that the failure comes from starting it, not from its
  // permissions.
  fs::permissions("dravo1.exe", fs::perms::owner_all);
  // The run record is shared between tests, so messages left by earlier ones have to go before it
  // is compared.
  summary::run_record().clear();
  FakeConsole screen;
  run_commands_for_real(screen);
  screen.type("y");
  driver::run_startup_dialogue(screen);
  EXPECT_EQ(screen.commands().size(), 1u);
  EXPECT_EQ(screen.printed(), std::vector<std::string>{driver::kDownloaderNotStartedLine});
  EXPECT_EQ(summary::run_record().facts().messages, std::vector<std::string>{driver::kDownloaderNotStartedLine});
  for (const char* kept : {"searches.txt", "p1.htm", "p2.htm", "p1.txt", "p12.txt", "q1.htm", "pages.dat"}) {
    EXPECT_TRUE(fs::exists(kept)) << kept;
  }
  EXPECT_EQ(read_file("p2.htm"), "old page 2");
}

}  // namespace
