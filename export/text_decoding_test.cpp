// Field text into UTF-8: the character set guessed per text, then the
// character references decoded.

#include "export/text_decoding.h"

#include <gtest/gtest.h>

namespace {

using dataset::decode_character_references;
using dataset::decode_field_text;
using dataset::is_valid_utf8;

struct Case {
  const char* bytes;
  const char* utf8;
};

TEST(DecodeFieldText, ReadsUtf8Windows1252AndReferencesAlike) {
  const Case cases[] = {
      {"plain ASCII, <B>markup</B></p>", "plain ASCII, <B>markup</B></p>"},
      {"M\xfcller", "M\xc3\xbcller"},                          // Latin-1 byte
      {"M\xc3\xbcller", "M\xc3\xbcller"},                      // UTF-8 as it stands
      {"M&uuml;ller", "M\xc3\xbcller"},                        // named reference
      {"M&#252;ller", "M\xc3\xbcller"},                        // decimal reference
      {"M&#xFC;ller M&#Xfc;ller", "M\xc3\xbcller M\xc3\xbcller"},  // hexadecimal
      {"Smith &amp; Jones", "Smith & Jones"},
      {"a&nbsp;b", "a\xc2\xa0" "b"},                           // no-break space
      {"&lt;B&gt; &quot;x&quot; &apos;y&apos;", "<B> \"x\" 'y'"},
      {"&Ouml;sterreich &ouml;l", "\xc3\x96sterreich \xc3\xb6l"},  // case matters
      {"&alpha;&Omega;&euro;&hellip;", "\xce\xb1\xce\xa9\xe2\x82\xac\xe2\x80\xa6"},
      {"&amp;lt;", "&lt;"},                                    // one pass only
      {"AT&T &nosuch; &amp &#; &#x; &#12a;", "AT&T &nosuch; &amp &#; &#x; &#12a;"},
      {"&#0; &#xD800; &#1114112;", "\xef\xbf\xbd \xef\xbf\xbd \xef\xbf\xbd"},
      {"&#150; &#x80;", "\xe2\x80\x93 \xe2\x82\xac"},          // 128-159 as Windows-1252
      {"&#99999999999999999999;", "\xef\xbf\xbd"},
      {"\x93quoted\x94 \x80 \x96", "\xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x82\xac \xe2\x80\x93"},
      {"\x81\x8d\x8f\x90\x9d", "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d"},  // undefined in 1252
      {"caf\xc3\xa9 and \xe9", "caf\xc3\x83\xc2\xa9 and \xc3\xa9"},  // mixed: all of it 1252
      {"M\xfcller &amp; &ouml;", "M\xc3\xbcller & \xc3\xb6"},  // 1252 bytes and references
      {"line\r\nbreak\ttab", "line\r\nbreak\ttab"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_field_text(c.bytes), c.utf8) << c.bytes;
}

TEST(DecodeFieldText, TellsValidUtf8FromOtherBytes) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"abc", true},
      {"\xc3\xbc", true},
      {"\xe2\x82\xac", true},
      {"\xf0\x9f\x98\x80", true},
      {"\xf4\x8f\xbf\xbf", true},   // U+10FFFF
      {"\xc3", false},              // cut short
      {"\xc0\xaf", false},          // overlong
      {"\xe0\x80\xaf", false},      // overlong
      {"\xed\xa0\x80", false},      // surrogate
      {"\xf4\x90\x80\x80", false},  // past U+10FFFF
      {"\xbc", false},              // lone continuation byte
      {"\xfc", false},
  };
  for (const auto& [bytes, valid] : cases) EXPECT_EQ(is_valid_utf8(bytes), valid) << bytes;
}

TEST(DecodeFieldText, ReferencesNextToEachOtherAndAtTheEnds) {
  EXPECT_EQ(decode_character_references("&amp;&amp;"), "&&");
  EXPECT_EQ(decode_character_references("&&amp;"), "&&");
  EXPECT_EQ(decode_character_references("x&"), "x&");
  EXPECT_EQ(decode_character_references("&thetasym;"), "\xcf\x91");  // the longest name
}

}  // namespace
