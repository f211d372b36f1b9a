/*
 * Tests the decoder on byte strings held in memory. A table compares whole strings with the keys
 * they give, and two further tests count calls to the byte source, to pin down when the decoder
 * reads and when it must not.
 */
#include "console/byte_keys.h"

#include <gtest/gtest.h>

namespace console {
namespace {

// Decodes every key of `bytes` up to the end of input, as short names.
std::vector<std::string> keys_of(std::string bytes) {
  std::size_t at = 0;
  // The cast keeps bytes from 128 up positive. Where char is signed, 0xff would otherwise arrive
  // as -1 and be taken for the end of input.
  ByteKeyDecoder decoder([&] { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1; });
  std::vector<std::string> names;
  for (;;) {
    const KeyPress press = decoder.next_key();
    switch (press.key) {
      case Key::Character: names.push_back(std::string(1, press.ch)); break;
      case Key::Enter: names.push_back("Enter"); break;
      case Key::Tab: names.push_back("Tab"); break;
      case Key::BackTab: names.push_back("BackTab"); break;
      case Key::Up: names.push_back("Up"); break;
      case Key::Down: names.push_back("Down"); break;
      case Key::Left: names.push_back("Left"); break;
      case Key::Right: names.push_back("Right"); break;
      case Key::PageUp: names.push_back("PageUp"); break;
      case Key::PageDown: names.push_back("PageDown"); break;
      case Key::Escape: names.push_back("Esc"); break;
      case Key::Other: names.push_back("Other"); break;
      case Key::EndOfInput: return names;
    }
  }
}

using Names = std::vector<std::string>;

// CR CR LF LF makes three Enters: the first CR, the CR LF pair and the last LF. LF CR makes two,
// as an LF is dropped just after a CR. Sequences that are cut short or unknown give Esc and then
// their bytes as ordinary keys. The string that starts with a zero byte is given its length, since
// it would otherwise end there.
TEST(ByteKeyDecoderTest, Table) {
  const struct {
    std::string bytes;
    Names keys;
  } cases[] = {
      {"n1\rinv", {"n", "1", "Enter", "i", "n", "v"}},
      {"a\r\nb", {"a", "Enter", "b"}},
      {"\r\r\n\n", {"Enter", "Enter", "Enter"}},
      {"\n\r", {"Enter", "Enter"}},
      {" ~", {" ", "~"}},
      {"\t", {"Tab"}},
      {"\x1b[Z", {"BackTab"}},
      {"\x1b[A\x1b[B\x1bOA\x1bOB", {"Up", "Down", "Up", "Down"}},
      {"\x1b[C\x1b[D", {"Right", "Left"}},
      {"\x1b[5~\x1b[6~", {"PageUp", "PageDown"}},
      {"\x1b", {"Esc"}},
      {"\x1bx", {"Esc", "x"}},
      {"\x1b\x1b[A", {"Esc", "Up"}},
      {"\x1b[", {"Esc", "["}},
      {"\x1b[x", {"Esc", "[", "x"}},
      {"\x1bOC", {"Esc", "O", "C"}},
      {"\x1b[5x", {"Esc", "[", "5", "x"}},
      {"\x1b[6", {"Esc", "[", "6"}},
      {std::string("\0\x7f\x80\xff", 4), {"Other", "Other", "Other", "Other"}},
  };
  for (const auto& c : cases) EXPECT_EQ(keys_of(c.bytes), c.keys) << testing::PrintToString(c.bytes);
}

// On a live input, reading past the CR would hold up the Enter until another key was pressed. A
// count of 1 shows that the decoder leaves the next byte alone.
TEST(ByteKeyDecoderTest, EnterDoesNotWaitForTheNextByte) {
  int reads = 0;
  ByteKeyDecoder decoder([&] {
    ++reads;
    return '\r';
  });
  EXPECT_EQ(decoder.next_key().key, Key::Enter);
  EXPECT_EQ(reads, 1);
}

// Two keys are asked for but the source is called once, because the decoder remembers the end.
TEST(ByteKeyDecoderTest, EndOfInputStays) {
  int reads = 0;
  ByteKeyDecoder decoder([&] {
    ++reads;
    return -1;
  });
  EXPECT_EQ(decoder.next_key().key, Key::EndOfInput);
  EXPECT_EQ(decoder.next_key().key, Key::EndOfInput);
  EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace console
