// Small golden pictures of test scenes: drawing primitives, fill patterns and XOR; transparent
// pictures over a pattern; the half-way frames of the effects; the 2-colour display's table.
// QRV_UPDATE_GOLDENS=1 writes the pictures instead of comparing (look at them before keeping).
#include "platform/gfx/draw.h"
#include "platform/gfx/effects.h"
#include "platform/gfx/palette.h"
#include "platform/video/png_writer.h"
#include "tests/support/image_counts.h"
#include "tests/support/suite_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace qrv::gfx {
namespace {

namespace fs = std::filesystem;

fs::path golden_dir() {
    // The pictures live in the source tree, so an update run changes the files there.
    return test_support::source_dir() / "platform/gfx/tests/golden";
}

// Compares bm, seen through pal, with the stored picture of that name. The GraphicsScreen is
// filled only because write_png takes one; the comparison builds its own RGB copy straight from bm
// and pal.
void check(const std::string& name, const Bitmap& bm, const Palette& pal) {
    video::GraphicsScreen screen;
    screen.reset(video::GraphicsGeometry{bm.width(), bm.height(), bm.colours(), 1.0});
    video::Palette vp{};
    for (std::size_t i = 0; i < 16; ++i) {
        vp[i] = video::Rgb{pal[i].r, pal[i].g, pal[i].b};
    }
    screen.set_palette(vp);
    for (int y = 0; y < bm.height(); ++y) {
        for (int x = 0; x < bm.width(); ++x) {
            screen.set_pixel(x, y, bm.at(x, y));
        }
    }
    const fs::path file = golden_dir() / (name + ".png");
    // Only the presence of the variable counts, so a value of 0 also rewrites. Nothing is compared
    // in that case and the test passes.
    if (std::getenv("QRV_UPDATE_GOLDENS") != nullptr) {
        video::write_png(file, screen);
        return;
    }
    video::RgbImage got{bm.width(), bm.height(), {}};
    for (int y = 0; y < bm.height(); ++y) {
        for (int x = 0; x < bm.width(); ++x) {
            const Rgb c = pal[bm.at(x, y)];
            got.pixels.push_back(video::Rgb{c.r, c.g, c.b});
        }
    }
    EXPECT_TRUE(test_support::same_picture(got, file)) << name;
}

TEST(Golden, Primitives) {
    Bitmap bm(160, 120);
    bm.clear(1);
    DrawState st;
    // One painter serves the whole scene: st is changed between the calls, and p has to see each
    // change.
    Painter p(bm, st);
    const LineStyle styles[] = {LineStyle::solid, LineStyle::dotted, LineStyle::centre,
                                LineStyle::dashed};
    for (int i = 0; i < 4; ++i) {
        st.line_style = styles[i];
        // Each style gets its own colour, 10 to 13, and its own row, 4 dots below the last.
        st.colour = 10 + i;
        p.line(4, 4 + 4 * i, 76, 4 + 4 * i);
    }
    st.line_style = LineStyle::solid;
    st.thickness = 3;
    st.colour = 14;
    p.line(4, 30, 76, 56);
    st.thickness = 1;
    st.colour = 15;
    st.fill_colour = 4;
    p.rectangle(84, 4, 154, 30, filled_outline);
    st.fill_pattern = 10;
    st.fill_colour = 0;
    st.background = 7;
    p.rectangle(90, 10, 150, 40, filled);
    st.fill_pattern = 8;
    st.fill_colour = 12;
    st.background = 1;
    p.circle(40, 88, 26, filled_outline);
    st.fill_pattern = 1;
    st.fill_colour = 2;
    p.ellipse(118, 66, 36, 14, filled_outline);
    st.fill_colour = 14;
    st.colour = 0;
    p.polygon({84, 116, 104, 84, 124, 110, 140, 86, 156, 116}, filled_outline);
    // Drawn last so that it crosses the circle, the ellipse and the polygon, and the flipped
    // colours become part of the picture.
    st.write_mode = WriteMode::xor_;
    st.fill_colour = 9;
    p.rectangle(20, 70, 130, 100, filled);
    check("primitives", bm, default_palette());
}

TEST(Golden, TransparentPicturesAndTheTwoColourTable) {
    Bitmap bm(96, 48);
    DrawState st;
    st.fill_pattern = 7;
    st.fill_colour = 8;
    st.background = 7;
    Painter(bm, st).fill_rect(0, 0, 95, 47);
    Bitmap pic(40, 40);
    for (std::uint8_t key : {13, 15}) {
        // The picture starts as the key colour, so what the circle leaves uncovered is skipped by
        // blit_keyed and the pattern shows through. The circle's own colours, 0 with 4 or 1,
        // differ from both keys.
        pic.clear(key);
        DrawState ps;
        ps.colour = 0;
        ps.fill_colour = key == 13 ? 4 : 1;
        Painter(pic, ps).circle(20, 20, 16, filled_outline);
        blit_keyed(bm, key == 13 ? 4 : 52, 4, pic, pic.bounds(), key);
    }
    check("transparent", bm, default_palette());
    Bitmap two(96, 48, 2);
    // Has to come before the strip below, since it covers the whole bitmap.
    blit(two, 0, 0, bm, bm.bounds());
    for (int c = 0; c < 16; ++c) {
        // Sixteen bars of 6 dots fill the width of 96 exactly, one for each colour of the table.
        two.fill(Rect{c * 6, 40, c * 6 + 5, 47}, two_colour(c));
    }
    check("two_colour", two, two_colour_palette());
}

TEST(Golden, EffectsHalfWay) {
    // A grid of 6 x 2 places of 50 x 40 dots, room for 12 effects. The 48 x 38 picture leaves a
    // margin of one dot around each; effect 7, for example, starts at (51, 41).
    Bitmap bm(6 * 50, 2 * 40);
    Bitmap to(48, 38);
    to.clear(14);
    for (int e = 0; e < effect_count; ++e) {
        const int x = (e % 6) * 50 + 1;
        const int y = (e / 6) * 40 + 1;
        bm.fill(Rect{x, y, x + 47, y + 37}, 1);
        const Transition t(e, Grain{4, 4, 1}, 48, 38);
        // Starts at 0 and includes the half-way moment, so the earlier steps are on the bitmap
        // too.
        for (int k = 0; k <= t.frames() / 2; ++k) {
            t.apply(k, bm, x, y, to, 0, 0);
        }
    }
    check("effects_half_way", bm, default_palette());
}

} // namespace
} // namespace qrv::gfx
