/*
 * Tests the alert keys through FakeConsole, whose alert takes queued keys or a scripted choice and
 * returns the index of the button. The keys are queued before the alert is opened, because the
 * call does not return until a button is chosen.
 */
#include <gtest/gtest.h>

#include "console/fake_console.h"

namespace console {
namespace {

// Three different first letters, so each button can be reached by its own key: 0, 1 and 2 in this
// order.
const std::vector<std::string> kAll{"Quit", "Retry", "Default"};

int choose_with(const std::function<void(FakeConsole&)>& keys, const std::vector<std::string>& buttons = kAll) {
  FakeConsole screen;
  keys(screen);
  return screen.alert({"Error BASE/2012  Open error: x"}, buttons);
}

TEST(AlertKeysTest, Choices) {
  using K = Key;
  // In the last case the highlight has moved to 1 when the keys run out, so the result 0 shows
  // that Quit is chosen and not the highlighted button. The case of other keys ends with q because
  // the ignored ones choose nothing by themselves.
  const struct {
    const char* what;
    std::function<void(FakeConsole&)> keys;
    int chosen;
  } cases[] = {
      {"Enter on the first button", [](FakeConsole& s) { s.press(K::Enter); }, 0},
      {"Right, Enter", [](FakeConsole& s) { s.press(K::Right); s.press(K::Enter); }, 1},
      {"Tab twice, Space", [](FakeConsole& s) { s.press(K::Tab); s.press(K::Tab); s.type(" "); }, 2},
      {"Left wraps to the last", [](FakeConsole& s) { s.press(K::Left); s.press(K::Enter); }, 2},
      {"Right wraps to the first", [](FakeConsole& s) { for (int i = 0; i < 3; ++i) s.press(K::Right); s.press(K::Enter); }, 0},
      {"Shift-Tab moves back", [](FakeConsole& s) { s.press(K::Right); s.press(K::Right); s.press(K::BackTab); s.press(K::Enter); }, 1},
      {"first letter", [](FakeConsole& s) { s.type("r"); }, 1},
      {"first letter upper case", [](FakeConsole& s) { s.type("D"); }, 2},
      {"other letters and keys do nothing", [](FakeConsole& s) { s.type("xz"); s.press(K::Up); s.type("q"); }, 0},
      {"Esc chooses nothing", [](FakeConsole& s) { s.press(K::Escape); s.type("d"); }, 2},
      {"end of input chooses Quit", [](FakeConsole& s) { s.press(K::Right); }, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(choose_with(c.keys), c.chosen) << c.what;
}

TEST(AlertKeysTest, LetterOfAMissingButtonDoesNothing) {
  // There is no button for r, so it is passed over, and d then picks Default, which is at index 1
  // in this shorter list.
  EXPECT_EQ(choose_with([](FakeConsole& s) { s.type("rd"); }, {"Quit", "Default"}), 1);
}

TEST(AlertKeysTest, EscShowsTheBoxAgain) {
  FakeConsole screen;
  screen.press(Key::Escape);
  screen.press(Key::Escape);
  screen.type("q");
  EXPECT_EQ(screen.alert({"m"}, kAll), 0);
  ASSERT_EQ(screen.alerts().size(), 1u);
  // One showing when the box opens and one after each Esc, all counted within the same alert.
  EXPECT_EQ(screen.alerts()[0].shows, 3);
}

// The scripted choice answers the first alert and leaves the typed d unread, so the second alert
// takes it and returns 2.
TEST(AlertKeysTest, ScriptedChoiceComesFirst) {
  FakeConsole screen;
  screen.choose(1);
  screen.type("d");
  EXPECT_EQ(screen.alert({"m"}, kAll), 1);
  EXPECT_EQ(screen.alert({"m"}, kAll), 2);
  ASSERT_EQ(screen.alerts().size(), 2u);
  EXPECT_EQ(screen.alerts()[0].lines, std::vector<std::string>{"m"});
  EXPECT_EQ(screen.alerts()[1].buttons, kAll);
}

}  // namespace
}  // namespace console
