// The character set of the text screen (code page 437) shown as Unicode: every one of the 256
// codes has a glyph, the control codes 1-31 and 127 included. Code 0 shows as a blank.
#pragma once

#include <cstdint>
#include <string>

namespace qrv::video {

char32_t cp437_to_unicode(std::uint8_t code);
// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t cp);
// The UTF-8 form of a code page 437 character.
std::string cp437_utf8(std::uint8_t code);

} // namespace qrv::video
