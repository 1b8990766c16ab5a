/*
 * Checks the code page table by samples and for duplicates, and the UTF-8 encoder by the length of
 * what it appends.
 */
#include "platform/video/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace qrv::video {
namespace {

TEST(Cp437, GlyphsOfControlLineAndBlockCharacters) {
    struct Case {
        std::uint8_t code;
        const char* utf8;
    };
    const Case cases[] = {
        {0x00, " "},      {0x01, "\u263A"}, {0x03, "\u2665"}, {0x0D, "\u266A"}, {0x1A, "\u2192"},
        {0x1F, "\u25BC"}, {'A', "A"},       {0x7F, "\u2302"}, {0x80, "\u00C7"}, {0xB3, "\u2502"},
        {0xC4, "\u2500"}, {0xC9, "\u2554"}, {0xBB, "\u2557"}, {0xDA, "\u250C"}, {0xDB, "\u2588"},
        {0xE1, "\u00DF"}, {0xF9, "\u2219"}, {0xFE, "\u25A0"}, {0xFF, "\u00A0"}, {0x9B, "\u00A2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437_utf8(c.code), c.utf8) << int(c.code);
    }
}

TEST(Cp437, EveryCodeFrom1HasItsOwnGlyph) {
    std::set<char32_t> seen;
    // Starts at 1 because code 0 shows as a blank, the same glyph as the space at 32, and would
    // count as a duplicate.
    for (int c = 1; c < 256; ++c) {
        EXPECT_TRUE(seen.insert(cp437_to_unicode(static_cast<std::uint8_t>(c))).second) << c;
    }
}

TEST(Cp437, Utf8LengthsByRange) {
    // The values sit on both sides of each step in length: 0x7F is the last of one byte, 0x7FF of
    // two and 0xFFFF of three.
    const std::pair<char32_t, std::size_t> cases[] = {
        {U'a', 1}, {0x7F, 1}, {0x80, 2}, {0x7FF, 2}, {0x800, 3}, {0xFFFF, 3}, {0x10000, 4}};
    for (auto [cp, len] : cases) {
        std::string s;
        append_utf8(s, cp);
        EXPECT_EQ(s.size(), len) << std::hex << static_cast<std::uint32_t>(cp);
    }
}

} // namespace
} // namespace qrv::video
