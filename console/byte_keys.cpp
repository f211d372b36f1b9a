/*
 * Turns a stream of bytes into keys, one per call. Bytes come through take(), which serves
 * put-back bytes before new input; that lets escape_sequence() read ahead and return what it could
 * not match. A flag carries over from one call to the next to make CR LF a single Enter.
 */
#include "console/byte_keys.h"

namespace console {

namespace {
constexpr int kEsc = 27;
KeyPress key(Key k) { return KeyPress{k, 0}; }
}  // namespace

int ByteKeyDecoder::take() {
  if (!put_back_.empty()) {
    int b = put_back_.front();
    put_back_.pop_front();
    return b;
  }
  // Once the source has reported its end it is not called again.
  if (ended_) return -1;
  int b = next_byte_();
  if (b < 0) ended_ = true;
  return b;
}

KeyPress ByteKeyDecoder::next_key() {
  int b = take();
  // The LF of a CR LF pair is dropped here rather than looked for after the
  // CR, so that an Enter never waits for the byte that follows it.
  if (skip_line_feed_) {
    // Cleared whatever the byte is, so just an LF directly after the CR is dropped: CR LF LF gives
    // two Enters.
    skip_line_feed_ = false;
    if (b == '\n') b = take();
  }
  if (b < 0) return key(Key::EndOfInput);
  if (b >= 32 && b <= 126) return KeyPress{Key::Character, static_cast<char>(b)};
  switch (b) {
    case '\r':
      skip_line_feed_ = true;
      return key(Key::Enter);
    case '\n':
      return key(Key::Enter);
    case '\t':
      return key(Key::Tab);
    case kEsc:
      return escape_sequence();
    default:
      return key(Key::Other);
  }
}

KeyPress ByteKeyDecoder::escape_sequence() {
  const int first = take();
  if (first != '[' && first != 'O') {
    if (first >= 0) put_back_.push_front(first);
    return key(Key::Escape);
  }
  const int second = take();
  if (first == 'O') {
    if (second == 'A') return key(Key::Up);
    if (second == 'B') return key(Key::Down);
  } else {
    switch (second) {
      case 'Z': return key(Key::BackTab);
      case 'A': return key(Key::Up);
      case 'B': return key(Key::Down);
      case 'C': return key(Key::Right);
      case 'D': return key(Key::Left);
      case '5':
      case '6': {
        const int third = take();
        if (third == '~') return key(second == '5' ? Key::PageUp : Key::PageDown);
        // Bytes go back last one first, so they come out in input order: ESC [ 5 x is read as Esc,
        // [, 5, x. The end mark is not put back, as ended_ already records it.
        if (third >= 0) put_back_.push_front(third);
        break;
      }
      default:
        break;
    }
  }
  if (second >= 0) put_back_.push_front(second);
  put_back_.push_front(first);
  return key(Key::Escape);
}

}  // namespace console
