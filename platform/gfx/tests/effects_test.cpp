/*
 * Plays the transition effects on bitmaps in memory and looks at the frames they produce. play()
 * builds a Transition for the size of the picture and applies its moments from 0 to frames() - 1
 * to one copy of the screen, keeping the half-way and the final state. The final state is compared
 * with what a plain blit gives, and the middle one shows that the change really happens in steps.
 */
#include "platform/gfx/effects.h"

#include "platform/gfx/tests/test_util.h"

#include <gtest/gtest.h>

namespace qrv::gfx {
namespace {

using testing::noise;

struct Played {
    int frames;
    Bitmap end;
    Bitmap middle;
};

// Plays an effect from `from` to `to` inside a larger screen at (dx, dy).
Played play(int effect, Grain g, const Bitmap& screen, const Bitmap& picture, int dx, int dy) {
    // Works on a copy, so the caller can play the next effect over the same screen.
    Bitmap s = screen;
    const Transition t(effect, g, picture.width(), picture.height());
    Played r{t.frames(), {}, {}};
    for (int k = 0; k < t.frames(); ++k) {
        t.apply(k, s, dx, dy, picture, 0, 0);
        // Taken after the moment has been applied: with 3 frames it is the state after moments 0
        // and 1. An effect of one frame would have the same middle and end.
        if (k == t.frames() / 2) {
            r.middle = s;
        }
    }
    r.end = s;
    return r;
}

TEST(Effects, EveryEffectEndsInThePlainCopy) {
    const Bitmap screen = noise(200, 150, 16, 1);
    // Several grains do not divide the picture sizes evenly and some are larger than the picture,
    // so partial cells at the edges are covered as well.
    const Grain grains[] = {{8, 8, 8}, {8, 8, 2}, {7, 7, 1}, {1, 1, 1}, {13, 5, 3}, {64, 64, 64}};
    const int sizes[][2] = {{137, 128}, {1, 1}, {200, 150}, {3, 97}, {60, 2}};
    for (int e = 0; e < effect_count; ++e) {
        for (const Grain& g : grains) {
            for (const auto& sz : sizes) {
                const Bitmap pic = noise(sz[0], sz[1], 16, static_cast<std::uint32_t>(e + 7));
                Bitmap plain = screen;
                blit(plain, 30, 20, pic, pic.bounds());
                const Played r = play(e, g, screen, pic, 30, 20);
                // The whole screen is compared, so a dot changed outside the picture's box fails
                // too. The 200 x 150 picture placed at (30, 20) also runs off the right and bottom
                // edges.
                ASSERT_EQ(r.end, plain) << "effect " << e << " grain " << g.x << "," << g.y << ","
                                        << g.z << " size " << sz[0] << "x" << sz[1];
                ASSERT_LE(r.frames, effect_max_moments) << e;
            }
        }
    }
}

TEST(Effects, TransitionsShowSomethingBetweenStartAndEnd) {
    Bitmap screen(320, 200);
    screen.clear(1);
    Bitmap pic(320, 200);
    pic.clear(14);
    for (int e = 0; e < effect_count; ++e) {
        const Played r = play(e, Grain{8, 8, 2}, screen, pic, 0, 0);
        ASSERT_GE(r.frames, 3) << e;
        // The screen is all 1 and the picture all 14, so this counts the dots already replaced.
        const int done = testing::count(r.middle, 14);
        EXPECT_GT(done, 0) << "effect " << e;
        EXPECT_LT(done, 320 * 200) << "effect " << e;
    }
}

TEST(Effects, WipeRunsLeftToRightAndRandomIsRepeatable) {
    Bitmap screen(160, 40);
    Bitmap pic(160, 40);
    pic.clear(15);
    const Transition wipe(fx_wipe, Grain{8, 8, 8}, 160, 40);
    EXPECT_EQ(wipe.frames(), 3); // 20 columns of 8 dots, 8 columns a frame
    Bitmap s = screen;
    wipe.apply(0, s, 0, 0, pic, 0, 0);
    // The first moment uncovers 8 columns of 8 dots: x from 0 to 63 over the full height of 40.
    EXPECT_EQ(testing::box_of(s, 15).x2, 63);
    EXPECT_EQ(testing::count(s, 15), 64 * 40);
    // Random: the same cells in the same order on every run; grain (g, g, 1) of a 300 x 200 box.
    const int g = 300 / 100 + 200 / 70 + 2;
    EXPECT_EQ(g, 7);
    Bitmap big(300, 200);
    big.clear(15);
    const Played a = play(fx_random, Grain{g, g, 1}, Bitmap(300, 200), big, 0, 0);
    const Played b = play(fx_random, Grain{g, g, 1}, Bitmap(300, 200), big, 0, 0);
    EXPECT_EQ(a.middle, b.middle);
    // Cells of 7 dots make 43 x 29 = 1247 cells in this box, and with the last grain value at 1
    // the number of frames comes out at the limit.
    EXPECT_EQ(a.frames, effect_max_moments);
    // Scattered: the half-way frame holds cells all over the box, not one side.
    const Rect box = testing::box_of(a.middle, 15);
    EXPECT_LT(box.x1, 30);
    EXPECT_GT(box.x2, 270);
    EXPECT_LT(box.y1, 20);
    EXPECT_GT(box.y2, 180);
}

TEST(Effects, ClippedAtTheScreenEdges) {
    Bitmap screen(100, 100);
    Bitmap pic = noise(80, 80, 16, 4);
    for (int e = 0; e < effect_count; ++e) {
        Bitmap plain = screen;
        // The picture covers x from 60 to 139 and y from -30 to 49, so only x 60 to 99 and y 0 to
        // 49 may change.
        blit(plain, 60, -30, pic, pic.bounds());
        EXPECT_EQ(play(e, Grain{8, 8, 8}, screen, pic, 60, -30).end, plain) << e;
    }
}

} // namespace
} // namespace qrv::gfx
