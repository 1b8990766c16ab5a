/*
 * Parses two font images linked into the program on first use and then shares each by reference. A
 * small number picks between them, and an image that does not parse raises an exception instead of
 * yielding a font.
 */
#include "platform/gfx/font.h"

#include <stdexcept>

// Generated at build time by fontgen (builtin_fonts_data.cpp in the build tree).
extern const unsigned char qrv_builtin_font_8x8[];
extern const unsigned long qrv_builtin_font_8x8_size;
extern const unsigned char qrv_builtin_font_8x16[];
extern const unsigned long qrv_builtin_font_8x16_size;

namespace qrv::gfx {

namespace {

Font parse_builtin(const unsigned char* data, unsigned long size) {
    Font f;
    if (f.parse(std::span<const std::uint8_t>(data, size)) != 0) {
        throw std::logic_error("built-in font damaged");
    }
    return f;
}

} // namespace

const Font& builtin_font_8x8() {
    static const Font f = parse_builtin(qrv_builtin_font_8x8, qrv_builtin_font_8x8_size);
    return f;
}

const Font& builtin_font_8x16() {
    static const Font f = parse_builtin(qrv_builtin_font_8x16, qrv_builtin_font_8x16_size);
    return f;
}

// Numbers 1 to 3 share one font and 4 to 6 the other; outside 1 to 6 the result is null.
const Font* builtin_font(int number) {
    if (number >= 1 && number <= 3) {
        return &builtin_font_8x8();
    }
    if (number >= 4 && number <= 6) {
        return &builtin_font_8x16();
    }
    return nullptr;
}

} // namespace qrv::gfx
