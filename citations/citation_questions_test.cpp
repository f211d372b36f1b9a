/*
 * Plays the citation questions on a fake console: keys are queued first, then the function runs,
 * then the screen, the commands and the unread keys are checked. The first tests take each form
 * alone, with its place, default and limits. The fixture tests run the whole dialogue in a scratch
 * directory holding old pages, and check which files remain after the downloader ran, was missing,
 * could not start or was declined.
 */
#include "citations/citation_questions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/fake_console.h"
#include "console/platform.h"
#include "console/shell_command.h"
#include "testing/environment.h"
#include "testing/fake_downloader.h"
#include "testing/scratch_dir.h"

namespace citations {
namespace {

using console::Key;

// Escape leaves the form with its default. The 55 characters from column 2 end at column 56, where
// the "Y" of the field stands; the text left on row 3 shows that the screen was cleared.
TEST(CitationQuestionsTest, DownloadQuestionAtItsPlace) {
  console::FakeConsole screen;
  screen.write_at(3, 0, "left over");
  screen.press(Key::Escape);
  EXPECT_EQ(ask_download(screen), "Y");
  EXPECT_EQ(screen.clears(), 1);
  EXPECT_EQ(screen.text_at(15, 2, 55), "Run kordel3.exe first for downloading citation data?  Y");
  EXPECT_EQ(screen.text_at(3, 0, 9), std::string(9, ' '));
}

// One character fills the field and ends the form without Enter, and no key is left over. A blank
// is kept as a blank, so it does not turn into the default "Y".
TEST(CitationQuestionsTest, DownloadAnswerIsUpperCased) {
  for (const auto& [typed, answer] : std::vector<std::pair<std::string, std::string>>{
           {"y", "Y"}, {"Y", "Y"}, {"n", "N"}, {" ", " "}}) {
    console::FakeConsole screen;
    screen.type(typed);
    EXPECT_EQ(ask_download(screen), answer) << typed;
    EXPECT_EQ(screen.keys_left(), 0u);
  }
}

// The field covers columns 21 to 30 and the default stands at its right edge, hence the ten blanks
// before the 1.
TEST(CitationQuestionsTest, StartNumberFormAtItsPlace) {
  console::FakeConsole screen;
  screen.press(Key::Escape);
  EXPECT_EQ(ask_start_number(screen), 1);
  EXPECT_EQ(screen.clears(), 1);
  EXPECT_EQ(screen.text_at(15, 2, 29), "Begin with number " + std::string(10, ' ') + "1");
  EXPECT_EQ(screen.text_at(22, 2, 11), "Any key >> ");
}

// Typing replaces the default 1: "5" gives 5, not 15 or 51.
TEST(CitationQuestionsTest, StartNumberIsTakenAsEntered) {
  for (const auto& [typed, number] :
       std::vector<std::pair<std::string, long long>>{{"5", 5}, {"0", 0}, {"123", 123}}) {
    console::FakeConsole screen;
    screen.type(typed);
    screen.press(Key::Enter);
    EXPECT_EQ(ask_start_number(screen), number) << typed;
  }
}

// The page key holds ten characters: a start number beyond them is refused on
// row 19 and asked again.
TEST(CitationQuestionsTest, StartNumberThatDoesNotFitThePageKeyIsAskedAgain) {
  // The limits are tested from both sides. A number in range is returned at once, while one beyond
  // it is refused and the 7 typed next is returned.
  for (const auto& [typed, number] : std::vector<std::pair<std::string, long long>>{
           {"999999999", 999999999}, {"1000000000", 7}, {" -99999999", -99999999}, {"-100000000", 7}}) {
    console::FakeConsole screen;
    screen.type(typed);
    // Ten characters fill the field and end the form by themselves. An Enter after them would go
    // to the next form and accept its default 1 instead of the 7.
    if (typed.size() < 10) screen.press(Key::Enter);
    screen.type("7");
    screen.press(Key::Enter);
    EXPECT_EQ(ask_start_number(screen), number) << typed;
    // The 7 can only come from a second round, so it also tells whether the first number was
    // refused.
    const bool refused = number == 7;
    EXPECT_EQ(screen.text_at(19, 2, 66),
              refused ? "The page key holds start numbers from -99999999 to 999999999 only." : std::string(66, ' '))
        << typed;
    // An accepted number leaves the "7" and the Enter unread, which shows that the form was not
    // asked again.
    EXPECT_EQ(screen.keys_left(), refused ? 0u : 2u) << typed;
  }
}

// Runs with PATH pointing at an empty directory, so that only the working
// directory can hold kordel3.exe.
class CitationDownloaderTest : public ::testing::Test {
 protected:
  // The q pages are those a download clears away; p1.htm and list.txt are there to show that other
  // files stay.
  CitationDownloaderTest() {
    for (const char* name : {"q1.htm", "q2.htm", "q1.txt", "q7.txt", "p1.htm", "list.txt"}) {
      testing_support::write_file(name, "old");
    }
  }
  static std::string empty_bin() {
    std::filesystem::create_directory("bin");
    return std::filesystem::absolute("bin").string();
  }

  // A downloader that notes which files it saw and leaves one new page
  // (testing/fake_downloader_main.cpp).
  void install_fake_downloader() {
    testing_support::install_fake_downloader("kordel3.exe");
    run_commands_for_real();
  }
  void run_commands_for_real() {
    screen_.on_command_start([](const std::string& line) { return console::run_shell_command(line); });
  }

  // Members are set up in this order: the scratch directory must come first, because empty_bin
  // creates "bin" in the working directory.
  testing_support::ScratchDir dir_;
  testing_support::ScopedVariable path_{"PATH", empty_bin()};
  console::FakeConsole screen_;
};

TEST_F(CitationDownloaderTest, YesDeletesTheCitationPagesThenRunsTheDownloader) {
  install_fake_downloader();
  screen_.type("y");
  screen_.press(Key::Escape);
  EXPECT_EQ(ask_citation_questions(screen_), 1);
  EXPECT_EQ(screen_.commands(),
            std::vector<std::string>{console::program_command_line(*console::find_program("kordel3.exe"))});
  // The listing was made by the downloader itself. It holds no q page, so they were deleted before
  // the program started, not after.
  EXPECT_EQ(testing_support::read_file("seen.txt"), "bin\nkordel3.exe\nlist.txt\np1.htm\n");
  EXPECT_EQ(testing_support::read_file("q1.htm"), "new page");
  for (const char* gone : {"q2.htm", "q1.txt", "q7.txt"})
    EXPECT_FALSE(std::filesystem::exists(gone));
  for (const char* kept : {"p1.htm", "list.txt"}) EXPECT_TRUE(std::filesystem::exists(kept));
}

// No command is started, and the dialogue still goes on: the Escape answers the start number form,
// which returns its default 1.
TEST_F(CitationDownloaderTest, MissingDownloaderDeletesNothingAndSaysSo) {
  screen_.type("Y");
  screen_.press(Key::Escape);
  EXPECT_EQ(ask_citation_questions(screen_), 1);
  EXPECT_TRUE(screen_.commands().empty());
  EXPECT_EQ(screen_.printed(), std::vector<std::string>{kDownloaderMissing});
  for (const char* kept : {"q1.htm", "q2.htm", "q1.txt", "q7.txt"}) {
    EXPECT_EQ(testing_support::read_file(kept), "old") << kept;
  }
}

TEST_F(CitationDownloaderTest, DownloaderThatCannotStartKeepsTheCitationPagesAndSaysSo) {
  // The length is given because the bytes hold zeros, at which a plain string literal would end.
  // The file can be found but not run, so one command is recorded here, unlike with a missing
  // downloader.
  testing_support::write_file("kordel3.exe", std::string("MZ\x90\0\3\0\0\0\4\0\0\0\xff\xff\0\0", 16));
  std::filesystem::permissions("kordel3.exe", std::filesystem::perms::owner_all);
  run_commands_for_real();
  screen_.type("y");
  screen_.press(Key::Escape);
  EXPECT_EQ(ask_citation_questions(screen_), 1);
  EXPECT_EQ(screen_.commands().size(), 1u);
  EXPECT_EQ(screen_.printed(), std::vector<std::string>{kDownloaderNotStarted});
  for (const char* kept : {"q1.htm", "q2.htm", "q1.txt", "q7.txt"}) {
    EXPECT_EQ(testing_support::read_file(kept), "old") << kept;
  }
}

// The downloader is installed, so only the answer can be the reason that nothing runs. The "n"
// fills its field, and the "4" goes to the start number form.
TEST_F(CitationDownloaderTest, OtherAnswerSkipsDeletionsAndDownloader) {
  install_fake_downloader();
  screen_.type("n");
  screen_.type("4");
  screen_.press(Key::Enter);
  EXPECT_EQ(ask_citation_questions(screen_), 4);
  EXPECT_TRUE(screen_.commands().empty());
  EXPECT_TRUE(screen_.printed().empty());
  EXPECT_EQ(testing_support::read_file("q2.htm"), "old");
}

}  // namespace
}  // namespace citations
