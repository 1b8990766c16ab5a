/*
 * Checks clipping and masking on a two-colour screen, then sends a 16-colour screen through a PNG
 * file and back, and last makes a write fail.
 */
#include "platform/video/graphics_screen.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/video/png_writer.h"
#include "platform/video/video.h"
#include "tests/support/scratch_dir.h"

namespace qrv::video {
namespace {

TEST(GraphicsScreen, PixelsAreClippedAndMaskedToTheColourCount) {
    GraphicsScreen g;
    g.reset(*graphics_geometry(kModeCga640));
    g.set_pixel(639, 199, 3); // two colours: 3 becomes 1
    g.set_pixel(640, 0, 1);
    g.set_pixel(-1, 0, 1);
    g.set_pixel(0, 200, 1);
    EXPECT_EQ(g.pixel(639, 199), 1);
    EXPECT_EQ(g.pixel(640, 0), 0);
    // Counting the lit pixels over the whole buffer shows that no clipped write landed elsewhere:
    // unclipped, (640, 0) would be buffer position 640, which is pixel (0, 1).
    std::size_t lit = 0;
    for (auto p : g.pixels()) {
        lit += p != 0;
    }
    EXPECT_EQ(lit, 1u);
    EXPECT_TRUE(g.row(200).empty());
    EXPECT_EQ(g.row(199).size(), 640u);
    EXPECT_EQ(g.palette()[1], (Rgb{0xFF, 0xFF, 0xFF}));
}

TEST(GraphicsScreen, PngHoldsTheScreenInItsPaletteColours) {
    GraphicsScreen g;
    g.reset(*graphics_geometry(kModeVga640x480));
    for (int y = 0; y < g.height(); ++y) {
        for (int x = 0; x < g.width(); ++x) {
            // Blocks of 40 by 30 pixels run through all 16 indices; x = 80, y = 30 gives 2 + 1 =
            // 3.
            g.set_pixel(x, y, static_cast<std::uint8_t>((x / 40 + y / 30) % 16));
        }
    }
    // A colour that is not in the standard palette shows that the file takes its colours from the
    // screen's own palette.
    g.set_palette_entry(13, Rgb{1, 2, 3});
    const test_support::ScratchDir scratch("qrv_png");
    const auto path = scratch / "shot.png";
    write_png(path, g);
    RgbImage img = read_png_rgb(path);
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 480);
    for (int y = 0; y < 480; y += 7) {
        for (int x = 0; x < 640; x += 3) {
            ASSERT_EQ(img.at(x, y), g.palette()[g.pixel(x, y)]) << x << "," << y;
        }
    }
}

TEST(GraphicsScreen, PngWriteFailureLeavesNoFile) {
    GraphicsScreen g;
    const std::filesystem::path path = "/nonexistent-dir/shot.png";
    EXPECT_THROW(write_png(path, g), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace qrv::video
