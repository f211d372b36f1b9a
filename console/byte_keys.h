#pragma once
// The keys of the scripted console, decoded from bytes: 32-126 are that
// character; CR or LF is Enter (CR LF is one Enter); TAB is Tab; ESC [ Z is
// Shift-Tab; ESC [ A / ESC [ B (or ESC O A / ESC O B) are Up / Down; ESC [ C /
// ESC [ D are Right / Left; ESC [ 5 ~ / ESC [ 6 ~ are Page Up / Page Down. An
// ESC followed by anything else, or at the end of input, is Esc, and the bytes
// after it are read again as keys of their own. After the end of input every
// key is Key::EndOfInput.

#include <deque>
#include <functional>

#include "console/console.h"

namespace console {

class ByteKeyDecoder {
 public:
  // `next_byte` yields the next input byte (0-255), or -1 at the end of input.
  explicit ByteKeyDecoder(std::function<int()> next_byte) : next_byte_(std::move(next_byte)) {}
  ByteKeyDecoder(const ByteKeyDecoder&) = delete;
  ByteKeyDecoder& operator=(const ByteKeyDecoder&) = delete;

  KeyPress next_key();

 private:
  int take();                            // next byte, put-back bytes first
  KeyPress escape_sequence();            // after an ESC

  std::function<int()> next_byte_;       // the input
  std::deque<int> put_back_;             // bytes to read again
  bool skip_line_feed_ = false;          // the last key was a CR
  bool ended_ = false;                   // the input has run out
};

}  // namespace console
