/*
 * Drives run_form through a FakeConsole and checks the values, the screen and the keys left
 * unread. Each form test queues its keys first, because read_key does not wait: an empty queue
 * gives EndOfInput, which ends the form and drops the edit in progress. Most key rules are rows of
 * one table, run over a numeric field followed by a text field. The last test covers print_line
 * and its echo file instead.
 */
#include <functional>
#include <gtest/gtest.h>

#include "console/fake_console.h"

namespace console {
namespace {

EditField text_field(int row, int col, std::string value) {
  EditField field;
  field.row = row;
  field.col = col;
  // The width comes from the starting value, so "Y" makes a field that a single character fills.
  field.width = static_cast<int>(value.size());
  field.value = std::move(value);
  return field;
}

EditField numeric_field(int row, int col, int width, long long number) {
  EditField field;
  field.row = row;
  field.col = col;
  field.width = width;
  field.kind = EditField::Kind::Numeric;
  field.number = number;
  return field;
}

// The second start-up screen: start number and map choice.
std::vector<EditField> second_screen() { return {numeric_field(16, 52, 10, 1), text_field(17, 52, "inv")}; }

// With width 1 the "n" moves the cursor past the last position, which on the last field accepts
// and ends the form; "X" stays queued.
TEST(FormTest, OneCharacterAnswersTheOneCharacterFieldAtOnce) {
  FakeConsole screen;
  screen.type("nX");
  std::vector<EditField> fields{text_field(15, 51, "Y")};
  screen.run_form(fields);
  EXPECT_EQ(fields[0].value, "n");
  EXPECT_EQ(screen.keys_left(), 1u);  // the form ended with the typed character
}

TEST(FormTest, EscAndEndOfInputKeepTheValue) {
  for (bool esc : {true, false}) {
    FakeConsole screen;
    // Without this key the queue is empty and the form gets EndOfInput at its first read.
    if (esc) screen.press(Key::Escape);
    std::vector<EditField> fields{text_field(15, 51, "Y")};
    screen.run_form(fields);
    EXPECT_EQ(fields[0].value, "Y") << (esc ? "Esc" : "end of input");
    EXPECT_EQ(screen.text_at(15, 51, 1), "Y");
  }
}

TEST(FormTest, FieldsAreShownInPlaceBeforeTheFirstKey) {
  FakeConsole screen;
  std::vector<EditField> fields = second_screen();
  // No key is queued, so what the screen holds afterwards was drawn before any input.
  screen.run_form(fields);
  EXPECT_EQ(screen.text_at(16, 52, 10), "         1");
  EXPECT_EQ(screen.text_at(17, 52, 3), "inv");
}

struct KeyCase {
  const char* what;
  std::function<void(FakeConsole&)> keys;
  long long number;      // start number afterwards
  std::string map;       // map choice afterwards
  std::size_t keys_left; // keys not read by the form
};

TEST(FormTest, KeyTableOnTheSecondScreen) {
  using K = Key;
  // Editing starts at column 0 of the right-aligned text, and a digit typed as the first key
  // blanks the field. So "5" over "         1" gives 5, not 51. Accepting with Up on the first
  // field enters it afresh: "12" is stored, then "3" blanks it again and 3 remains. Text fields
  // are not blanked: "ab" over "inv" gives "abv". Esc drops the edit of the current field alone,
  // so "anv" accepted by Shift-Tab survives while the 9 typed after it is lost.
  const std::vector<KeyCase> cases = {
      {"digit clears the numeric field first", [](FakeConsole& s) { s.type("5"); s.press(K::Enter); s.type("ass"); }, 5, "ass", 0},
      {"Enter keeps the shown value", [](FakeConsole& s) { s.press(K::Enter); s.press(K::Enter); }, 1, "inv", 0},
      {"Esc discards the current edit", [](FakeConsole& s) { s.type("12"); s.press(K::Escape); }, 1, "inv", 0},
      {"Esc keeps fields accepted earlier",
       [](FakeConsole& s) { s.type("42"); s.press(K::Enter); s.type("as"); s.press(K::Escape); }, 42, "inv", 0},
      {"end of input acts as Esc", [](FakeConsole& s) { s.type("42"); s.press(K::Enter); s.type("as"); }, 42, "inv", 0},
      {"digit after a cursor movement overwrites in place",
       [](FakeConsole& s) {
         // Nine steps right reach column 9, the last, and one left goes back to column 8. The
         // movement ends the untouched state, so 7 is written beside the old 1 without blanking,
         // and the buffer reads 71.
         for (int i = 0; i < 9; ++i) s.press(K::Right);
         s.press(K::Left);
         s.type("7");
         s.press(K::Enter);
         s.press(K::Enter);
       },
       71, "inv", 0},
      {"typing past the last position accepts and moves on",
       [](FakeConsole& s) { s.type("1234567890ass"); }, 1234567890, "ass", 0},
      {"an over-long number spills into the next field",
       [](FakeConsole& s) { s.type("12345678901"); s.press(K::Escape); }, 1234567890, "inv", 0},
      {"letters end the number", [](FakeConsole& s) { s.type("3a"); s.press(K::Enter); s.press(K::Enter); }, 3, "inv", 0},
      {"Tab and Down accept and move on", [](FakeConsole& s) { s.type("8"); s.press(K::Tab); s.type("xyz"); }, 8, "xyz", 0},
      {"Up on the first field stays there",
       [](FakeConsole& s) { s.type("12"); s.press(K::Up); s.type("3"); s.press(K::Enter); s.press(K::Enter); }, 3, "inv", 0},
      {"Down on the last field accepts and stays",
       [](FakeConsole& s) { s.press(K::Enter); s.type("ab"); s.press(K::Down); s.press(K::Escape); }, 1, "abv", 0},
      {"Shift-Tab goes back accepting",
       [](FakeConsole& s) { s.press(K::Enter); s.type("a"); s.press(K::BackTab); s.type("9"); s.press(K::Escape); }, 1, "anv", 0},
      {"Page Down ends the form accepting", [](FakeConsole& s) { s.type("42"); s.press(K::PageDown); s.type("ass"); }, 42, "inv", 3},
      {"Page Up ends the form accepting",
       [](FakeConsole& s) { s.press(K::Enter); s.type("as"); s.press(K::PageUp); s.press(K::Enter); }, 1, "asv", 1},
      {"unknown keys are ignored", [](FakeConsole& s) { s.press(K::Other); s.type("6"); s.press(K::Enter); s.press(K::Enter); }, 6, "inv", 0},
  };
  for (const KeyCase& c : cases) {
    FakeConsole screen;
    c.keys(screen);
    // Built anew for each case, since run_form stores accepted values in the fields.
    std::vector<EditField> fields = second_screen();
    screen.run_form(fields);
    EXPECT_EQ(fields[0].number, c.number) << c.what;
    EXPECT_EQ(fields[1].value, c.map) << c.what;
    // Tells a form that ended early from one that read everything: Page Down leaves the three
    // characters of "ass" queued.
    EXPECT_EQ(screen.keys_left(), c.keys_left) << c.what;
  }
}

TEST(FormTest, AcceptedNumberIsShownRightAligned) {
  FakeConsole screen;
  screen.type("5");
  screen.press(Key::Enter);
  std::vector<EditField> fields = second_screen();
  screen.run_form(fields);
  // While edited, the 5 stands at the left end of the field; accepting it draws the stored number
  // again, right-aligned.
  EXPECT_EQ(screen.text_at(16, 52, 10), "         5");
}

TEST(FormTest, TextValueIsKeptAtTheFieldWidth) {
  FakeConsole screen;
  std::vector<EditField> fields{text_field(0, 0, "inv")};
  // Shorter than the width of 3 taken from "inv"; run_form pads it with blanks before the first
  // key, and Enter accepts the padded text.
  fields[0].value = "a";
  screen.press(Key::Enter);
  screen.run_form(fields);
  EXPECT_EQ(fields[0].value, "a  ");
}

TEST(FormTest, NegativeNumberIsTypedWithItsSign) {
  FakeConsole screen;
  // The sign is not a digit, so it does not blank the field: the buffer becomes "-3       1".
  // Reading stops at the blank after the 3, and the old 1 is not counted.
  screen.type("-3");
  screen.press(Key::Enter);
  std::vector<EditField> fields{numeric_field(16, 52, 10, 1)};
  screen.run_form(fields);
  EXPECT_EQ(fields[0].number, -3);
}

TEST(FormTest, PrintLineEchoesCrLfAndText) {
  struct KeptEcho : EchoFile {
    explicit KeptEcho(std::string* bytes) : bytes_(bytes) {}
    void append(std::string_view bytes) override { bytes_->append(bytes); }
    std::string* bytes_;
  };
  FakeConsole screen;
  std::string echoed;
  screen.print_line("before");
  // The bytes go to a string outside the echo object, because set_echo_file(nullptr) destroys that
  // object before they are checked.
  screen.set_echo_file(std::make_unique<KeptEcho>(&echoed));
  screen.print_line("6543210");
  screen.print_line("");
  screen.set_echo_file(nullptr);
  screen.print_line("after");
  // CR LF comes before each text, not after it, so the empty line adds the closing pair; "before"
  // and "after" were printed with no echo file set.
  EXPECT_EQ(echoed, "\r\n6543210\r\n");
  EXPECT_EQ(screen.printed(), (std::vector<std::string>{"before", "6543210", "", "after"}));
}

}  // namespace
}  // namespace console
