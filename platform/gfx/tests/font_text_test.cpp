/*
 * Checks fonts and the text drawn with them: the font file format, the built-in fonts, the placing
 * and clipping of strings, and the generated suite fonts. Most of the format and placement tests
 * start from tiny_font(), whose dots are few enough to work out by hand. Its serialised bytes also
 * serve as the good file from which the damaged ones are made, one changed byte at a time. The
 * suite font tests load real files through suite_file and need them to be present.
 */
#include "platform/gfx/font.h"
#include "platform/gfx/text.h"

#include "platform/gfx/result.h"
#include "platform/gfx/tests/test_util.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/suite_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace qrv::gfx {
namespace {

using testing::box_of;
using testing::count;
using testing::str;

// A 3-character font: 'A' is a 3x4 block, 'B' a 2x4 frame, 'C' has width 0.
Font tiny_font() {
    std::vector<std::uint8_t> a(12, 1);
    // Rows of two dots from the top: 11, 10, 01, 11. That makes six set dots and two clear ones,
    // which later tests count.
    std::vector<std::uint8_t> b = {1, 1, 1, 0, 0, 1, 1, 1};
    // Widths and dot lists run in the order of the characters, and each list holds width x height
    // entries: 12 for 'A', 8 for 'B', none for 'C'.
    return Font::build("TINY", 'A', 'C', 4, 3, 4, 4, false, {3, 2, 0}, {a, b, {}});
}

TEST(Font, SerialisedFontsParseBackExactly) {
    const Font f = tiny_font();
    const auto bytes = f.serialise();
    Font g;
    ASSERT_EQ(g.parse(bytes), ok);
    EXPECT_EQ(g.serialise(), bytes);
    EXPECT_EQ(g.name(), "TINY");
    EXPECT_EQ(g.height(), 4);
    EXPECT_EQ(g.ascent(), 3);
    EXPECT_EQ(g.descent(), 1);
    EXPECT_EQ(g.char_width('A'), 3);
    EXPECT_EQ(g.char_width('C'), 0);
    // A character outside 'A' to 'C' has width 0 rather than being an error.
    EXPECT_EQ(g.char_width('Z'), 0);
    // 'B' starts right after the three columns of 'A'.
    EXPECT_EQ(g.bit_offset('B'), 3u);
    // 3 + 2 + 0 + 3 + 0: the empty 'C' and the unknown 'Z' add nothing.
    EXPECT_EQ(g.string_width("ABCAZ"), 8);
    EXPECT_TRUE(g.dot('B', 0, 0));
    EXPECT_TRUE(g.dot('B', 0, 1));
    EXPECT_FALSE(g.dot('B', 1, 1));
    EXPECT_FALSE(g.dot('B', 0, 2));
    EXPECT_TRUE(g.dot('B', 1, 2));
    // Column 3 of the strike is the first dot of 'B', which is set, so this shows that reading
    // stops at the width of 'A'.
    EXPECT_FALSE(g.dot('A', 3, 0));
    // The strike row holds every character's dots one after another.
    EXPECT_EQ(g.strike_row(1)[0], 0xF0); // A: 111, B: 10
}

TEST(Font, RejectsDamagedFiles) {
    const auto good = tiny_font().serialise();
    struct Case {
        const char* what;
        // The offset of the byte to overwrite in a good file. Each value breaks one rule: 'D' as
        // the first character lies after the last one, 'C', and an ascent of 9 exceeds the height
        // of 4.
        std::size_t at;
        std::uint8_t value;
    } cases[] = {{"magic", 0, 'X'},
                 {"version", 4, 2},
                 {"first after last", 8, 'D'},
                 {"height zero", 10, 0},
                 {"ascent", 12, 9},
                 {"strike too narrow", 24, 0},
                 {"offset past strike", 64 + 3 + 4, 200}};
    for (const Case& c : cases) {
        // A fresh copy each time, so that a refusal can only come from the one byte changed.
        auto bad = good;
        bad[c.at] = c.value;
        Font f;
        EXPECT_EQ(f.parse(bad), err_bad_file) << c.what;
        // A failed parse must not leave a half-read font that looks usable.
        EXPECT_FALSE(f.valid()) << c.what;
    }
    Font f;
    // One byte short is already damaged, although everything before it is intact.
    EXPECT_EQ(f.parse(std::span<const std::uint8_t>(good).first(good.size() - 1)), err_bad_file);
}

TEST(Font, TheCellHeightOfAFileFromItsHeader) {
    const auto good = tiny_font().serialise();
    const qrv::test_support::ScratchDir dir("qrv_gft");
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before its path is returned and read.
    auto write = [&](const char* name, std::span<const std::uint8_t> bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return (dir / name).string();
    };
    auto with = [&](std::size_t at, std::uint8_t value) {
        auto bad = good;
        bad[at] = value;
        return bad;
    };
    const std::span<const std::uint8_t> all(good);
    EXPECT_EQ(gft_file_height(write("good.gft", all)), 4);
    EXPECT_EQ(gft_file_height(write("magic.gft", with(0, 'X'))), -1);
    EXPECT_EQ(gft_file_height(write("version.gft", with(4, 2))), -1);
    // One byte less than a whole header. Damaged and missing files alike give -1, which cannot be
    // mistaken for a height.
    EXPECT_EQ(gft_file_height(write("short.gft", all.first(gft_header_size - 1))), -1);
    EXPECT_EQ(gft_file_height((dir / "missing.gft").string()), -1);
}

TEST(Font, BuiltInFontsAreCodePage437Cells) {
    for (int number : {1, 3, 4, 6}) {
        const Font* f = builtin_font(number);
        ASSERT_NE(f, nullptr);
        // Fonts 1 and 3 have cells 8 rows high, 4 and 6 have 16.
        EXPECT_EQ(f->height(), number <= 3 ? 8 : 16);
        EXPECT_EQ(f->first(), 0);
        EXPECT_EQ(f->last(), 255);
        for (int c = 0; c < 256; ++c) {
            ASSERT_EQ(f->char_width(static_cast<unsigned char>(c)), 8) << c;
        }
    }
    EXPECT_EQ(builtin_font(0), nullptr);
    EXPECT_EQ(builtin_font(7), nullptr);
    // Counts the set dots of one character, assuming the cell width of 8 checked above.
    auto dots = [](const Font& f, unsigned char c) {
        int n = 0;
        for (int y = 0; y < f.height(); ++y) {
            for (int x = 0; x < 8; ++x) {
                n += f.dot(c, x, y) ? 1 : 0;
            }
        }
        return n;
    };
    for (const Font* f : {&builtin_font_8x8(), &builtin_font_8x16()}) {
        EXPECT_EQ(dots(*f, ' '), 0);
        EXPECT_EQ(dots(*f, 0), 0);
        EXPECT_GT(dots(*f, 'A'), 8);
        EXPECT_GT(dots(*f, 0x01), 8) << "the smiling face of code 1";
        EXPECT_EQ(dots(*f, 0xDB), 8 * f->height()) << "full block";
        // Frame characters join their neighbours: the horizontal line runs the whole cell.
        int row = -1;
        // Finds the row of the horizontal line by its leftmost dot. The row stays -1 if there is
        // none, and the ASSERT then stops before it is used.
        for (int y = 0; y < f->height(); ++y) {
            if (f->dot(0xC4, 0, y)) {
                row = y;
            }
        }
        ASSERT_GE(row, 0);
        for (int x = 0; x < 8; ++x) {
            EXPECT_TRUE(f->dot(0xC4, x, row));
            // The cross needs its bar in the same row as the plain line, or the two would not
            // meet.
            EXPECT_TRUE(f->dot(0xC5, x, row)) << "cross";
        }
        for (int y = 0; y < f->height(); ++y) {
            // Column 3 must be set from the top row to the bottom one so that stacked cells form
            // an unbroken line.
            EXPECT_TRUE(f->dot(0xB3, 3, y)) << "vertical line";
        }
    }
}

TEST(Text, AlignmentCodesPlaceTheCell) {
    const Font f = tiny_font();
    // "AB" is 5 dots wide and 4 high; only 'A' fills its whole cell, so its box shows the
    // cell's left, top and bottom.
    struct Case {
        // The anchor is (20, 10). Right alignment starts at 20 - 5 = 15, so the last dot is just
        // before the anchor; centring starts at 20 - 5 / 2 = 18. Bottom alignment puts the last of
        // 4 rows on y = 10, hence a top of 7, and middle gives 10 - 4 / 2 = 8.
        int h, v;
        int left, top;
    } cases[] = {{align_left, align_top, 20, 10},   {align_centre, align_top, 18, 10},
                 {align_right, align_top, 15, 10},  {align_left, align_bottom, 20, 7},
                 {align_left, align_middle, 20, 8}, {align_right, align_bottom, 15, 7}};
    for (const Case& c : cases) {
        Bitmap bm(40, 20);
        TextState st;
        st.font = &f;
        st.colour = 14;
        st.halign = c.h;
        st.valign = c.v;
        // The value returned is the width of the string, 3 + 2.
        EXPECT_EQ(draw_text(bm, st, 20, 10, "AB"), 5);
        const Rect box = box_of(bm, 14);
        EXPECT_EQ(box.x1, c.left) << c.h << "/" << c.v;
        EXPECT_EQ(box.y1, c.top) << c.h << "/" << c.v;
        EXPECT_EQ(box.x2, c.left + 4) << c.h << "/" << c.v;
        EXPECT_EQ(box.height(), 4);
    }
}

TEST(Text, FaceThirtyTwoLeavesTheBackgroundAlone) {
    const Font f = tiny_font();
    for (int face : {0, face_transparent}) {
        Bitmap bm(20, 10);
        // Neither the text colour nor its background, so untouched dots can be told from both.
        bm.clear(9);
        TextState st;
        st.font = &f;
        st.colour = 15;
        st.background = 4;
        st.face = face;
        draw_text(bm, st, 2, 2, "B");
        EXPECT_EQ(count(bm, 15), 6);
        // The 2 x 4 cell of 'B' has two clear dots. Face 0 paints them in the background colour,
        // the transparent face skips them.
        EXPECT_EQ(count(bm, 4), face == 0 ? 2 : 0) << "face " << face;
    }
}

TEST(Text, ClippedAtTheEdges) {
    const Font& f = builtin_font_8x16();
    Bitmap bm(64, 20);
    TextState st;
    st.font = &f;
    st.face = 0;
    st.background = 3;
    // Only x 60 to 63 is visible, yet the full width of 3 x 8 = 24 is returned: clipping does not
    // change the measure.
    EXPECT_EQ(draw_text(bm, st, 60, 10, "WWW"), 24);
    // Spaces paint background only. The cells span x from -20 to 3 and y from -10 to 5, which
    // leaves a visible corner of 4 x 6 dots.
    EXPECT_EQ(draw_text(bm, st, -20, -10, "   "), 24);
    EXPECT_EQ(str(box_of(bm, 3)), str(Rect{0, 0, 63, 19}));
    EXPECT_EQ(bm.get(63, 19), 3);
    EXPECT_EQ(bm.get(0, 0), 3);
    EXPECT_EQ(bm.get(3, 5), 3);
    EXPECT_EQ(bm.get(4, 0), 0) << "beyond the second string's cell";
    EXPECT_EQ(bm.get(3, 6), 0) << "below the second string's cell";
}

TEST(Text, GeneratedSuiteFontsHaveTheEmOfTheirPointSize) {
    // em across = points x 4/3 (96 dots per inch); a 640x200 font has 5/12 of it down, except the
    // biography editor's, whose cells have fixed rows; the others' cells are the face's line. The
    // character height the kit reports is the em down.
    struct Case {
        const char* file;
        // Worked out as above: 16 points give 21.3, kept as 21. A tall font of 24 points has 32
        // across and 32 x 5 / 12 = 13.3, so 13 down.
        int em_x, em_y;
        int rows; // 0: from the face
        bool tall;
    } cases[] = {{"SMALL.GFT", 14, 14, 0, false},    {"SWISNV16.GFT", 21, 21, 0, false},
                 {"SWISNV22.GFT", 29, 29, 0, false}, {"DUTCBV21.GFT", 28, 28, 0, false},
                 {"DUTCBV25.GFT", 33, 33, 0, false}, {"ROMABV24.GFT", 32, 32, 0, false},
                 {"SWISNC18.GFT", 24, 10, 0, true},  {"SWISNC24.GFT", 32, 13, 0, true},
                 {"SANSNC16.GFT", 21, 0, 14, true},  {"SANSBC16.GFT", 21, 0, 14, true},
                 {"SANSNC20.GFT", 27, 0, 18, true}};
    for (const Case& c : cases) {
        Font f;
        ASSERT_EQ(f.load(test_support::suite_file(c.file).string()), ok) << c.file;
        EXPECT_EQ(f.em_x(), c.em_x) << c.file;
        // With fixed rows the height is known exactly and the em only has to fit inside it.
        if (c.rows > 0) {
            EXPECT_EQ(f.height(), c.rows) << c.file;
            EXPECT_LE(f.em_y(), c.rows) << c.file;
        } else {
            EXPECT_EQ(f.em_y(), c.em_y) << c.file;
            // The face's line: an em and the room above and below it, up to a quarter more.
            EXPECT_GT(f.height(), f.em_y()) << c.file;
            // The quarter is kept in whole numbers by multiplying by 4, and the + 4 allows one row
            // for rounding: an em of 21 permits a height of up to 27.
            EXPECT_LE(f.height() * 4, f.em_y() * 5 + 4) << c.file;
        }
        EXPECT_EQ(f.char_height(), f.em_y()) << c.file;
        EXPECT_EQ(f.tall_pixels(), c.tall) << c.file;
        EXPECT_EQ(f.first(), 32);
        EXPECT_EQ(f.last(), 126);
        EXPECT_GT(f.char_width('W'), f.char_width('i')) << c.file << " is proportional";
        EXPECT_GT(f.char_width(' '), 0) << c.file;
    }
}

TEST(Text, GeneratedFontsMeasureTheirTextsAsTheSlidesPlaceThem) {
    Font medium;
    ASSERT_EQ(medium.load(test_support::suite_file("SWISNV16.GFT").string()), ok);
    // The start-age label between x 150 and the cell at 291.
    EXPECT_GE(medium.string_width("starting at age "), 138);
    // The words without the trailing space must fit the 141 dots between the two positions, while
    // with it they have to reach at least 138.
    EXPECT_LE(medium.string_width("starting at age"), 291 - 150);
}

} // namespace
} // namespace qrv::gfx
