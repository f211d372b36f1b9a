#pragma once
// The text of a page as the export writes it: UTF-8 throughout. The tables
// hold the page's bytes as they stood, in no stated character set, and with
// the page's character references ("&ouml;", "&#246;") still in them.

#include <string>
#include <string_view>

namespace dataset {

// True when the bytes are well-formed UTF-8: no overlong forms, no
// surrogates, nothing above U+10FFFF. Plain ASCII is valid UTF-8.
bool is_valid_utf8(std::string_view bytes);

// The bytes read as Windows-1252, as UTF-8. The five bytes that code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control
// characters of the same number, as browsers read them.
std::string windows1252_to_utf8(std::string_view bytes);

// Decodes the character references of a UTF-8 text in one pass: "&name;"
// for the names of HTML 4 (and "apos"), "&#246;" and "&#xF6;". A reference
// without its ";" or with an unknown name stays as it stands; what a
// reference decodes to is not looked at again ("&amp;lt;" gives "&lt;").
// Numbers 128 to 159 are read as Windows-1252 bytes, as browsers do; 0,
// surrogates and numbers past U+10FFFF give U+FFFD.
std::string decode_character_references(std::string_view utf8);

// The text of a field as UTF-8: the bytes as UTF-8 when they are valid
// UTF-8, otherwise as Windows-1252, then with the character references
// decoded. Nothing else changes (markup such as "</p>" stays).
std::string decode_field_text(std::string_view bytes);

// Appends the UTF-8 form of a code point (U+FFFD for one that has none).
void append_utf8(std::string& out, char32_t code_point);

}  // namespace dataset
