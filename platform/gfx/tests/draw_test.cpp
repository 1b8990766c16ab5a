/*
 * Paints on small bitmaps and checks which dots come out. A test fills in a DrawState, hands it
 * with a Bitmap to a Painter, draws, and then measures the result with box_of (the bounding box of
 * one colour), count (the number of dots of that colour) or at. Boxes include both ends, so x from
 * 10 to 19 is ten dots wide. A fresh bitmap is all colour 0, which is why a test that draws in
 * colour 0 first has to put something else underneath.
 */
#include "platform/gfx/draw.h"

#include "platform/gfx/palette.h"
#include "platform/gfx/tests/test_util.h"

#include <gtest/gtest.h>

namespace qrv::gfx {
namespace {

using testing::box_of;
using testing::count;
using testing::noise;
using testing::str;

TEST(Draw, LinesAreClippedAtEveryEdge) {
    // The programs draw up to x = 640 and y = 480, one past the last dot.
    struct Case {
        int x1, y1, x2, y2;
        // The box the line must leave. The last case lies wholly outside the bitmap, and {640,
        // 480, -1, -1} is what box_of gives when it finds no dot.
        Rect box;
    } cases[] = {{0, 0, 640, 0, {0, 0, 639, 0}},          {0, 479, 640, 479, {0, 479, 639, 479}},
                 {639, 0, 639, 480, {639, 0, 639, 479}},  {-50, 10, 50, 10, {0, 10, 50, 10}},
                 {10, -100, 10, 5, {10, 0, 10, 5}},       {-100000, 3, 100000, 3, {0, 3, 639, 3}},
                 {700, 500, 800, 600, {640, 480, -1, -1}}};
    for (const Case& c : cases) {
        // A new bitmap for each case, because box_of would otherwise take in the lines of earlier
        // cases.
        Bitmap bm(640, 480);
        DrawState st;
        st.colour = 12;
        Painter(bm, st).line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(str(box_of(bm, 12)), str(c.box)) << c.x1 << "," << c.y1;
    }
}

TEST(Draw, XorDrawnTwiceRestoresTheBitmap) {
    // Noise rather than a plain colour, so that a shape which overwrote dots instead of flipping
    // them could not restore the picture by luck.
    const Bitmap before = noise(120, 90, 16, 5);
    for (int thickness : {1, 3, 8}) {
        Bitmap bm = before;
        DrawState st;
        st.colour = 14;
        st.fill_colour = 9;
        st.thickness = thickness;
        st.write_mode = WriteMode::xor_;
        Painter p(bm, st);
        // The shapes overlap, so some dots are flipped more than once in a pass. That is harmless
        // as long as both passes flip each dot equally often, since a ^ c ^ c gives a again.
        auto shapes = [&] {
            p.line(3, 4, 100, 77);
            p.line(50, 0, 50, 40);
            p.rectangle(10, 10, 60, 50, filled_outline);
            p.circle(60, 45, 30, filled_outline);
            p.polygon({10, 80, 60, 5, 110, 80, 60, 60}, filled_outline);
        };
        shapes();
        // Without this check, shapes that drew nothing would pass the comparison below.
        EXPECT_NE(bm, before);
        shapes();
        EXPECT_EQ(bm, before) << "thickness " << thickness;
    }
}

TEST(Draw, AThickLineIsAPenOfThatWidth) {
    Bitmap bm(40, 40);
    DrawState st;
    st.colour = 14;
    st.thickness = 8;
    // As the blinking cursor draws it: a line from (x + width / 2, y) down by its height.
    Painter(bm, st).line(10 + 4, 20, 10 + 4, 20);
    // The line is a single point at (14, 20). A pen of 8 reaches 4 dots before it and 3 after it:
    // x from 14 - 4 = 10 to 14 + 3 = 17, y from 16 to 23, so 8 x 8 = 64 dots.
    EXPECT_EQ(str(box_of(bm, 14)), str(Rect{10, 16, 17, 23}));
    EXPECT_EQ(count(bm, 14), 64);
}

TEST(Draw, LineStylesRepeatTheirPattern) {
    Bitmap bm(64, 1);
    DrawState st;
    st.colour = 1;
    st.line_style = LineStyle::user;
    // Read from the highest bit down: four dots on, twelve off, and again from the start after 16
    // dots.
    st.user_pattern = 0xF000;
    Painter(bm, st).line(0, 0, 63, 0);
    std::string dots;
    // Twenty dots are one whole pattern of 16 and the first four of the next, which shows the
    // repeat.
    for (int x = 0; x < 20; ++x) {
        dots += static_cast<char>('0' + bm.at(x, 0));
    }
    EXPECT_EQ(dots, "11110000000000001111");
}

TEST(Draw, RectangleModes) {
    struct Case {
        int mode;
        // The corners span 10 x 8 dots. The outline takes two rows of 10 and the 6 remaining dots
        // of both sides, 32 in all; the inside is 8 x 6 = 48. Together they make the 80 dots that
        // the plain fill covers.
        int outline_dots;
        int fill_dots;
    } cases[] = {
        {outline, 2 * 10 + 2 * 6, 0}, {filled, 0, 10 * 8}, {filled_outline, 32, 6 * 8 - 0}};
    for (const Case& c : cases) {
        Bitmap bm(30, 30);
        DrawState st;
        st.colour = 15;
        st.fill_colour = 4;
        Painter(bm, st).rectangle(19, 17, 10, 10, c.mode); // corners in any order
        EXPECT_EQ(count(bm, 15), c.outline_dots) << c.mode;
        EXPECT_EQ(count(bm, 4), c.fill_dots) << c.mode;
        // The filled mode draws no outline, so colour 15 is absent there and the box has to come
        // from the fill.
        const Rect box = c.mode == filled ? box_of(bm, 4) : box_of(bm, 15);
        EXPECT_EQ(str(box), str(Rect{10, 10, 19, 17})) << c.mode;
    }
}

TEST(Draw, CirclesFollowThePixelAspect) {
    struct Case {
        // The radius counts dots across; the height is scaled by ax / ay. With 5:12 and r = 24 the
        // half-height is 24 x 5 / 12 = 10, so y runs from 40 to 60 while x runs from 26 to 74. A
        // radius of 0 still leaves the centre dot.
        int ax, ay;
        int r;
        Rect box;
    } cases[] = {{1, 1, 20, {30, 30, 70, 70}},
                 {5, 12, 24, {26, 40, 74, 60}},
                 {1, 1, 3, {47, 47, 53, 53}},
                 {1, 1, 0, {50, 50, 50, 50}}};
    for (const Case& c : cases) {
        Bitmap bm(101, 101, 16);
        DrawState st;
        st.colour = 15;
        st.fill_colour = 15;
        st.aspect_x = c.ax;
        st.aspect_y = c.ay;
        Painter(bm, st).circle(50, 50, c.r, filled_outline);
        EXPECT_EQ(str(box_of(bm, 15)), str(c.box)) << "r=" << c.r << " aspect " << c.ay;
        // Symmetric about the centre.
        for (int y = 0; y < 101; ++y) {
            for (int x = 0; x < 101; ++x) {
                // The centre is (50, 50), so the dot opposite (x, y) is (100 - x, 100 - y). ASSERT
                // stops at the first mismatch rather than reporting thousands.
                ASSERT_EQ(bm.at(x, y), bm.at(100 - x, 100 - y)) << x << "," << y;
            }
        }
    }
}

TEST(Draw, PolygonFillCoversItsInteriorOnly) {
    Bitmap bm(50, 50);
    DrawState st;
    st.fill_colour = 2;
    Painter(bm, st).polygon({10, 10, 30, 10, 30, 20, 10, 20}, filled);
    // A fill without an outline leaves out the right and bottom edges: the corners at x = 30 and y
    // = 20 give x up to 29 and y up to 19, 20 x 10 = 200 dots.
    EXPECT_EQ(str(box_of(bm, 2)), str(Rect{10, 10, 29, 19}));
    EXPECT_EQ(count(bm, 2), 200);
    // The biography editor's arrow: border 0 on a white page, fill 14; the tip is the rightmost
    // dot.
    Bitmap page(400, 60);
    // The border is colour 0, the same as a fresh bitmap, so box_of could not find the arrow
    // without this.
    page.clear(15);
    DrawState arrow;
    arrow.colour = 0;
    arrow.fill_colour = 14;
    const int tx = 312, ty = 30;
    // Pairs of x and y offsets from the tip. The last two points repeat the tip, so the polygon
    // must cope with an edge of no length.
    const int rel[] = {-13, -9, -13, -4, -36, -4, -36, 4, -13, 4, -13, 9, 0, 0, 0, 0};
    std::vector<int> pts;
    for (int i = 0; i < 16; i += 2) {
        pts.push_back(tx + rel[i]);
        pts.push_back(ty + rel[i + 1]);
    }
    Painter(page, arrow).polygon(pts, filled_outline);
    // From the offsets: x from 312 - 36 = 276 to the tip at 312, y from 30 - 9 = 21 to 30 + 9 =
    // 39.
    EXPECT_EQ(str(box_of(page, 0)), str(Rect{276, 21, 312, 39}));
    EXPECT_GT(count(page, 14), 150);
    EXPECT_EQ(page.at(312, 30), 0);
}

TEST(Draw, FillPatternsAndTheTwoColourTable) {
    Bitmap bm(16, 8);
    DrawState st;
    st.fill_pattern = 10;
    st.fill_colour = 0;
    st.background = 7;
    Painter(bm, st).fill_rect(0, 0, 15, 7);
    // This pattern is a checkerboard: half of the 16 x 8 = 128 dots take the fill colour and the
    // other half the background.
    EXPECT_EQ(count(bm, 0), 64);
    EXPECT_EQ(count(bm, 7), 64);
    EXPECT_EQ(bm.at(0, 0), 0);
    EXPECT_EQ(bm.at(1, 0), 7);
    EXPECT_EQ(bm.at(0, 1), 7);
    // On the 2-colour display light colours are white, dark ones black.
    const int white[] = {1, 7, 9, 10, 11, 12, 13, 14, 15};
    const int black[] = {0, 2, 3, 4, 5, 6, 8};
    for (int c : white) {
        EXPECT_EQ(two_colour(c), 1) << c;
    }
    for (int c : black) {
        EXPECT_EQ(two_colour(c), 0) << c;
    }
    Bitmap cga(8, 1, 2);
    DrawState s2;
    s2.colour = 14;
    Painter(cga, s2).line(0, 0, 7, 0);
    // Colour 14 is stored as 1 on a bitmap of two colours, so the line is counted under 1.
    EXPECT_EQ(count(cga, 1), 8);
}

} // namespace
} // namespace qrv::gfx
