// .GPH pictures: what an independent GIF writer wrote comes back dot for dot in bands of eight
// rows, and a printed picture is centred on the printer line.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "lib/output/tests/output_fixture.h"
#include "lib/printer/printer_descriptor.h"
#include "lib/printer/tests/test_support.h"
#include "platform/gfx/tests/giflib_writer.h"
#include "platform/printers/engine.h"
#include "source/ace_plan/pictures.h"
#include "tests/support/suite_run.h"

namespace qrv::ace {
namespace {

using Pixels = std::vector<std::vector<int>>; // [row][column]

Pixels noise(int width, int height, unsigned seed) {
    std::mt19937 rng(seed);
    Pixels p(static_cast<std::size_t>(height), std::vector<int>(static_cast<std::size_t>(width)));
    for (auto& row : p) {
        for (int& v : row) {
            v = static_cast<int>(rng() % 3 == 0 ? 0 : rng() % 16);
        }
    }
    return p;
}

// The dots written through giflib with a 16-colour map, the screen's or the image's own.
std::vector<std::uint8_t> giflib_write(const Pixels& px, bool global_map) {
    qrv::gfx::testing::GiflibPicture p;
    p.width = static_cast<int>(px[0].size());
    p.height = static_cast<int>(px.size());
    p.pixel = [&px](int x, int y) {
        return px[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    };
    p.global_map = global_map;
    p.colour_resolution = 4;
    return qrv::gfx::testing::giflib_write(p);
}

TEST(GphPicture, BandsHoldTheDotsOfColourZero) {
    struct Case {
        int width, height;
        bool global_map;
    };
    for (const Case& c :
         std::vector<Case>{{37, 21, true}, {64, 16, true}, {5, 3, false}, {300, 70, true}}) {
        const Pixels px = noise(c.width, c.height, static_cast<unsigned>(c.width * 31 + 7));
        std::vector<std::vector<std::uint8_t>> bands;
        const GphError e = gph_decode(giflib_write(px, c.global_map),
                                      [&](const std::vector<std::uint8_t>& line, int width) {
                                          EXPECT_EQ(width, c.width);
                                          bands.emplace_back(line.begin(), line.begin() + width);
                                      });
        ASSERT_EQ(e, GphError::None) << c.width;
        ASSERT_EQ(static_cast<int>(bands.size()), (c.height + 7) / 8) << c.width;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (y % 8));
                const bool dot =
                    (bands[static_cast<std::size_t>(y / 8)][static_cast<std::size_t>(x)] & bit) !=
                    0;
                ASSERT_EQ(dot, px[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 0)
                    << c.width << "x" << c.height << " at " << x << "," << y;
            }
        }
        // The rows after the last one of a partial band are empty.
        if (c.height % 8 != 0) {
            const std::uint8_t unused = static_cast<std::uint8_t>(0xFF >> (c.height % 8));
            for (const std::uint8_t b : bands.back()) {
                ASSERT_EQ(b & unused, 0);
            }
        }
    }
}

// The cover picture as it prints, dot for dot: its caption, the lowest rows with dots, is letters
// (no run of dots wider than a letter's stroke) with blank rows between it and the drawing above
// and between it and the picture's bottom edge.
TEST(GphPicture, CoverCaptionStandsClear) {
    ASSERT_TRUE(qrv::test_support::in_suite("KDW_QT.GPH"));
    const std::string path = qrv::test_support::suite_dir() / "KDW_QT.GPH";
    int err = 0;
    GifFileType* g = DGifOpenFileName(path.c_str(), &err);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(DGifSlurp(g), GIF_OK);
    const SavedImage& image = g->SavedImages[0];
    const int width = image.ImageDesc.Width;
    const int height = image.ImageDesc.Height;
    // Per row: the number of runs of dots (colour 0) and the longest one.
    std::vector<int> runs(static_cast<std::size_t>(height), 0);
    std::vector<int> longest(static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        int run = 0;
        for (int x = 0; x <= width; ++x) {
            const bool dot = x < width && image.RasterBits[y * width + x] == 0;
            if (dot) {
                ++run;
            } else if (run > 0) {
                ++runs[static_cast<std::size_t>(y)];
                longest[static_cast<std::size_t>(y)] =
                    std::max(longest[static_cast<std::size_t>(y)], run);
                run = 0;
            }
        }
    }
    DGifCloseFile(g, &err);
    int bottom = height - 1;
    while (bottom >= 0 && runs[static_cast<std::size_t>(bottom)] == 0) {
        --bottom;
    }
    ASSERT_GT(bottom, 0) << "an empty picture";
    int top = bottom;
    while (top > 0 && runs[static_cast<std::size_t>(top - 1)] > 0) {
        --top;
    }
    EXPECT_GE(height - 1 - bottom, 2) << "the caption reaches the bottom edge";
    EXPECT_GE(bottom - top + 1, 5) << "letters at least five dots high";
    EXPECT_LE(bottom - top + 1, 10) << "the caption runs into the drawing";
    for (int y = top; y <= bottom; ++y) {
        EXPECT_LE(longest[static_cast<std::size_t>(y)], 12) << "row " << y << " is covered";
    }
    // "ASSURED CAREER EARNINGS": 21 letters, one run of dots or more each.
    EXPECT_GE(*std::max_element(runs.begin() + top, runs.begin() + bottom + 1), 21);
    for (int y = std::max(top - 3, 0); y < top; ++y) {
        EXPECT_EQ(runs[static_cast<std::size_t>(y)], 0) << "no blank rows above the caption";
    }
}

TEST(GphPicture, BadFilesAreRefused) {
    const auto ok = giflib_write(noise(10, 10, 1), true);
    auto ignore = [](const std::vector<std::uint8_t>&, int) {};
    std::vector<std::uint8_t> not_gif = ok;
    not_gif[0] = 'J';
    EXPECT_EQ(gph_decode(not_gif, ignore), GphError::NotGif);
    EXPECT_EQ(gph_decode(std::vector<std::uint8_t>(ok.begin(), ok.begin() + 20), ignore),
              GphError::Truncated);
    const auto wide = giflib_write(noise(1025, 2, 3), true);
    EXPECT_EQ(gph_decode(wide, ignore), GphError::TooWide);
    // Cut in the middle of the data: what was decoded is kept, nothing more.
    int bands = 0;
    EXPECT_EQ(gph_decode(std::vector<std::uint8_t>(ok.begin(), ok.end() - 12),
                         [&](const std::vector<std::uint8_t>&, int) { ++bands; }),
              GphError::None);
    EXPECT_LE(bands, 2);
}

struct PrintedPicture : qrv::OutputFixture {
    std::string print(int width) {
        qrv::test::install_recording_engine(qrv::test::bit_image_descriptor("", 96));
        const auto path = dir / "PIC.GPH";
        qrv::test_support::write_file(path, giflib_write(noise(width, 16, 5), true));
        std::filesystem::remove(dir / "lpt1.out");
        lines = 0;
        qrv::out_produce([&] {
            gph_print_file(path.string());
            lines = qrv::g_out_line;
        });
        qrv::prn_install_default();
        return file("lpt1.out");
    }
    int lines = 0;
};

TEST_F(PrintedPicture, NarrowPicturesAreCentredAndWideOnesCut) {
    std::string calls = print(40);
    // (96 - 40) / 2 = 28 dots of skip before each of the two bands.
    EXPECT_NE(calls.find("GFX_SKIP 28 = 0\nGFX_BYTES 40 "), std::string::npos) << calls;
    // Two bands of 8 dots at 72 dots an inch: 16 dots are 16 / 72 x 6 = 1.33 text lines -> 2.
    EXPECT_EQ(lines, 2);
    calls = print(96);
    EXPECT_EQ(calls.find("GFX_SKIP"), std::string::npos);
    EXPECT_NE(calls.find("GFX_BYTES 96 "), std::string::npos);
    calls = print(200);
    EXPECT_NE(calls.find("GFX_BYTES 96 "), std::string::npos);
}

} // namespace
} // namespace qrv::ace
