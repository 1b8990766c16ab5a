// Runs the demonstration program headless, as the end-to-end tests run the programs, and checks
// its snapshots: the backdrop, the text, the overlay with its key colour left out, the box.
#include "platform/video/png_writer.h"
#include "tests/support/image_counts.h"
#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using qrv::video::Rgb;
using qrv::video::RgbImage;

// Runs the demonstration headless with its snapshots in `dir`.
void run_demo(const qrv::test_support::ScratchDir& dir, const std::string& arg,
              const std::string& keys) {
    qrv::test_support::write_file(dir / "keys", keys);
    qrv::test_support::Launch launch;
    launch.program = QRV_DEMO_EXE;
    launch.args = {arg};
    launch.env.set("QRV_DISPLAY", "headless")
        .set("QRV_KEYS", (dir / "keys").string())
        .set("QRV_SNAPDIR", dir.path().string());
    const qrv::test_support::RunResult r = qrv::test_support::run_program(launch);
    EXPECT_EQ(r.exit_code, 0) << r.err;
}

using qrv::test_support::count_colour;

TEST(DemoHeadless, TheSlideIsBuiltStepByStep) {
    const qrv::test_support::ScratchDir scratch("gfx_demo");
    run_demo(scratch, "vga", "snap:typed Esc\n");
    const fs::path& dir = scratch.path();
    const RgbImage wipe = qrv::video::read_png_rgb(dir / "wipe.png");
    const RgbImage text = qrv::video::read_png_rgb(dir / "text.png");
    const RgbImage random = qrv::video::read_png_rgb(dir / "random.png");
    const RgbImage slide = qrv::video::read_png_rgb(dir / "slide.png");
    ASSERT_EQ(slide.width, 640);
    ASSERT_EQ(slide.height, 480);
    const Rgb back{16, 32, 96};  // palette entry 1 of the backdrop
    const Rgb band{48, 80, 160}; // entry 9
    const Rgb yellow{255, 255, 85};
    // The Wipe ended in the backdrop itself.
    EXPECT_EQ(wipe.at(50, 240), band);
    EXPECT_EQ(wipe.at(300, 300), back);
    EXPECT_EQ(count_colour(wipe, yellow, 100, 0, 639, 80), 0);
    // The title in yellow over its black shadow, centred at x 365.
    const int title = count_colour(text, yellow, 100, 25, 639, 60);
    EXPECT_GT(title, 200);
    int left = 640, right = -1;
    for (int y = 25; y <= 60; ++y) {
        for (int x = 100; x < 640; ++x) {
            if (text.at(x, y) == yellow) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_NEAR((left + right) / 2, 365, 3) << left << ".." << right;
    EXPECT_GT(count_colour(text, Rgb{0, 0, 0}, 100, 25, 639, 62), 100) << "shadow";
    // The overlay: its key colour (13, magenta) shows the backdrop, its house is drawn.
    EXPECT_EQ(random.at(405, 305), back) << "key colour left out";
    EXPECT_EQ(count_colour(random, Rgb{255, 85, 255}, 0, 0, 639, 479), 0);
    EXPECT_EQ(random.at(500, 440), (Rgb{170, 85, 0})) << "the door";
    // The message box in the built-in font.
    EXPECT_EQ(slide.at(135, 235), (Rgb{170, 0, 0}));
    EXPECT_GT(count_colour(slide, Rgb{255, 255, 255}, 140, 240, 360, 255), 100);
    EXPECT_TRUE(fs::exists(dir / "typed.png"));
}

TEST(DemoHeadless, TheTwoColourDisplayIsBlackAndWhite) {
    const qrv::test_support::ScratchDir scratch("gfx_demo");
    run_demo(scratch, "cga", "Esc\n");
    const fs::path& dir = scratch.path();
    const RgbImage slide = qrv::video::read_png_rgb(dir / "slide.png");
    ASSERT_EQ(slide.width, 640);
    ASSERT_EQ(slide.height, 200);
    int other = 0;
    for (const Rgb& c : slide.pixels) {
        other += (c == Rgb{0, 0, 0} || c == Rgb{255, 255, 255}) ? 0 : 1;
    }
    EXPECT_EQ(other, 0);
    EXPECT_GT(count_colour(slide, Rgb{0, 0, 0}, 130, 96, 370, 116), 1000) << "the red box is black";
}

} // namespace
