/*
 * Exercises the Kit as a program uses it: choosing a display, entering graphics, drawing, showing
 * pictures with effects, and reading pictures from libraries and files. A Recorder stands in as
 * the presenter, so a test can see which frames, palettes, modes, waits and tones reached the
 * display without any real time passing. Kits are built anew in each test and need enter_graphics
 * before they draw. Failures come back as result codes, so the tests check the exact code and not
 * just that a call failed.
 */
#include "platform/gfx/kit.h"

#include "platform/gfx/result.h"
#include "platform/gfx/tests/test_util.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include "platform/gfx/bytes.h"

#include <cstdio>
#include <cstdlib>

namespace qrv::gfx {
namespace {

using testing::box_of;
using testing::count;
using testing::str;

// Keeps what the Kit sends to its presenter. Frames and waits are added up, while the bitmap,
// palette and mode are those of the latest frame.
class Recorder : public Presenter {
public:
    void present(const Bitmap& s, const Palette& p, int mode) override {
        ++frames;
        // A copy, so later drawing on the Kit's screen does not alter the recorded frame.
        last = s;
        palette = p;
        this->mode = mode;
    }
    // Adds up the time instead of sleeping, which lets a test check the pace exactly and still
    // finish at once.
    void wait_ms(int ms) override { waited += ms; }
    void tone(unsigned frequency, int ms) override {
        tones.push_back({frequency, ms});
        // A tone lasts as long as a wait would, so its time goes into the same total.
        wait_ms(ms);
    }
    std::vector<std::pair<unsigned, int>> tones;
    int frames = 0;
    int waited = 0;
    // No frame shown yet; the modes checked in these tests are not negative.
    int mode = -1;
    Bitmap last;
    Palette palette{};
};

TEST(MemoryConfig, ParsesTheSetting) {
    struct Case {
        const char* value;
        bool good;
        bool ems, xms;
        // An expected value of -1, the largest size_t, stands for a heap without a limit. The EMS
        // size is 4 MB by default, even where EMS is off; "ems=100000" both turns it on and sets
        // its size.
        std::size_t heap;
        std::size_t ems_free;
    } cases[] = {{"ems,xms", true, true, true, static_cast<std::size_t>(-1), 4u << 20},
                 {"xms", true, false, true, static_cast<std::size_t>(-1), 4u << 20},
                 {"EMS", true, true, false, static_cast<std::size_t>(-1), 4u << 20},
                 {"none", true, false, false, static_cast<std::size_t>(-1), 4u << 20},
                 {"none,heap=64K", true, false, false, 65536, 4u << 20},
                 {"ems=100000,heap=2M", true, true, false, 2u << 20, 100000},
                 {"", true, false, false, static_cast<std::size_t>(-1), 4u << 20},
                 {"floppy", false, false, false, 0, 0},
                 {"heap=lots", false, false, false, 0, 0},
                 {"heap", false, false, false, 0, 0}};
    for (const Case& c : cases) {
        const auto got = parse_memory_config(c.value);
        // Must stop here on a mismatch, because got is dereferenced below.
        ASSERT_EQ(got.has_value(), c.good) << c.value;
        if (!c.good) {
            continue;
        }
        EXPECT_EQ(got->ems, c.ems) << c.value;
        EXPECT_EQ(got->xms, c.xms) << c.value;
        EXPECT_EQ(got->heap_free, c.heap) << c.value;
        EXPECT_EQ(got->ems_free, c.ems_free) << c.value;
    }
}

TEST(Kit, VirtualScreensTakeAndGiveBackTheirMemory) {
    // Declared before the screens and so destroyed after them, as they give their memory back to
    // it.
    Kit k;
    k.set_memory(*parse_memory_config("xms=200000,heap=100000"));
    std::unique_ptr<VirtualScreen> v;
    // The setting names only XMS and the heap, so EMS is refused whatever the size.
    EXPECT_EQ(k.create_virtual(100, 100, MemoryKind::ems, v), err_no_memory) << "no EMS";
    EXPECT_EQ(v, nullptr);
    ASSERT_EQ(k.create_virtual(400, 400, MemoryKind::xms, v), ok); // 80000 bytes
    EXPECT_EQ(v->kind(), MemoryKind::xms);
    // Two dots share a byte: 400 x 400 / 2 = 80000, taken from 200000.
    EXPECT_EQ(k.memory().free(MemoryKind::xms), 120000u);
    std::unique_ptr<VirtualScreen> w;
    EXPECT_EQ(k.create_virtual(640, 480, MemoryKind::xms, w), err_no_memory) << "153600 bytes";
    EXPECT_EQ(k.create_virtual(400, 400, MemoryKind::xms, w), ok);
    EXPECT_EQ(k.memory().free(MemoryKind::xms), 40000u);
    std::unique_ptr<VirtualScreen> x;
    EXPECT_EQ(k.create_virtual(400, 400, MemoryKind::xms, x), err_no_memory);
    // 500 x 401 / 2 = 100250 bytes, just over the heap of 100000. One row less needs exactly
    // 100000 and is accepted.
    EXPECT_EQ(k.create_virtual(500, 401, MemoryKind::conventional, x), err_no_memory);
    EXPECT_EQ(k.create_virtual(500, 400, MemoryKind::conventional, x), ok);
    std::unique_ptr<VirtualScreen> y;
    // Even a single byte is refused now that the heap is used up, while the disk below still has
    // room.
    EXPECT_EQ(k.create_virtual(1, 2, MemoryKind::conventional, y), err_no_memory);
    EXPECT_EQ(k.create_virtual(640, 480, MemoryKind::disk, y), ok);
    v.reset();
    // The 40000 left and the 80000 of v; w still holds its share.
    EXPECT_EQ(k.memory().free(MemoryKind::xms), 120000u);
    EXPECT_EQ(k.create_virtual(0, 10, MemoryKind::disk, x), err_argument);
}

TEST(Kit, DisplaysCanBeRefused) {
    struct Case {
        const char* adapter;
        int vga;
        int cga;
    } cases[] = {
        {"vga", ok, ok}, {"cga", err_unsupported, ok}, {"none", err_unsupported, err_unsupported}};
    for (const Case& c : cases) {
        // Set before the Kit is built, so that each Kit meets its own adapter.
        setenv("QRV_ADAPTER", c.adapter, 1);
        Kit k;
        EXPECT_EQ(k.select_display(display_vga), c.vga) << c.adapter;
        EXPECT_EQ(k.select_display(display_cga), c.cga) << c.adapter;
        EXPECT_EQ(k.select_display(3), err_unsupported);
    }
    // The environment belongs to the whole process and would otherwise carry over into later
    // tests.
    unsetenv("QRV_ADAPTER");
}

TEST(Kit, ModesAndTheirScreens) {
    Kit k;
    Recorder rec;
    k.set_presenter(&rec);
    EXPECT_EQ(k.bios_mode(), bios_text_mode);
    ASSERT_EQ(k.select_display(display_cga), ok);
    ASSERT_EQ(k.enter_graphics(), ok);
    EXPECT_EQ(k.bios_mode(), 6);
    EXPECT_EQ(k.width(), 640);
    EXPECT_EQ(k.height(), 200);
    EXPECT_EQ(k.colours(), 2);
    EXPECT_EQ(rec.mode, 6);
    // A circle on tall pixels is 5/12 as high as it is wide.
    k.draw().colour = 14;
    k.draw().fill_colour = 14;
    k.circle(320, 100, 36, filled_outline);
    // x is 320 - 36 to 320 + 36; the half-height is 36 x 5 / 12 = 15, so y is 85 to 115. Colour 14
    // arrives as 1 on this display.
    EXPECT_EQ(str(box_of(rec.last, 1)), str(Rect{284, 85, 356, 115}));
    ASSERT_EQ(k.select_display(display_vga), ok);
    ASSERT_EQ(k.enter_graphics(), ok);
    EXPECT_EQ(k.bios_mode(), 0x12);
    EXPECT_EQ(k.height(), 480);
    EXPECT_EQ(k.leave_graphics(), ok);
    // Leaving graphics presents once more, this time in text mode.
    EXPECT_EQ(rec.mode, bios_text_mode);
    EXPECT_FALSE(k.in_graphics());
}

TEST(Kit, OutputRedirectsToAVirtualScreenAndBack) {
    Kit k;
    Recorder rec;
    k.set_presenter(&rec);
    k.enter_graphics();
    std::unique_ptr<VirtualScreen> v;
    ASSERT_EQ(k.create_virtual(50, 40, MemoryKind::conventional, v), ok);
    k.set_output(v.get());
    const int frames = rec.frames;
    k.draw().fill_colour = 4;
    // Larger than the virtual screen on purpose: clipping must leave exactly its 50 x 40 dots
    // filled.
    k.rectangle(0, 0, 60, 60, filled);
    EXPECT_EQ(rec.frames, frames) << "drawing into a virtual screen shows nothing";
    EXPECT_EQ(count(v->bitmap(), 4), 50 * 40);
    EXPECT_EQ(count(k.screen(), 4), 0);
    // Ends the redirection while v is still alive, since the Kit was given only a plain pointer.
    // It also makes show draw on the real screen.
    k.reset_output();
    ASSERT_EQ(k.show(v->bitmap(), Rect{10, 10, 19, 19}, 630, 470), ok);
    // The 10 x 10 part lands exactly in the bottom right corner, up to 639 and 479.
    EXPECT_EQ(str(box_of(k.screen(), 4)), str(Rect{630, 470, 639, 479}));
    EXPECT_GT(rec.frames, frames);
}

TEST(Kit, TransparentImagesLeaveTheirKeyColourOut) {
    for (std::uint8_t key : {13, 15}) {
        Kit k;
        k.enter_graphics();
        k.clear(1);
        Bitmap pic(4, 1);
        // Key and other dots alternate, so both skipping and copying are seen within one row.
        const std::uint8_t dots[4] = {key, 2, key, 5};
        for (int x = 0; x < 4; ++x) {
            pic.set(x, 0, dots[x]);
        }
        TransparentImage t;
        ASSERT_EQ(k.make_transparent(pic, key, MemoryKind::conventional, t), ok);
        ASSERT_EQ(k.put_transparent(t, 10, 10, false), ok);
        EXPECT_EQ(k.screen().at(10, 10), 1) << int(key);
        EXPECT_EQ(k.screen().at(11, 10), 2);
        EXPECT_EQ(k.screen().at(12, 10), 1);
        EXPECT_EQ(k.screen().at(13, 10), 5);
        Bitmap work(6, 3);
        // Gives 3 for key 13 and 1 for key 15: never the key itself, and never the picture's 2 or
        // 5.
        work.clear(15 - key + 1);
        ASSERT_EQ(k.compose(t, work, 2, 1), ok);
        EXPECT_EQ(work.at(2, 1), 15 - key + 1);
        EXPECT_EQ(work.at(3, 1), 2);
        // With an effect the end is the same.
        k.clear(1);
        k.effects().effect = fx_random;
        ASSERT_EQ(k.put_transparent(t, 10, 10, true), ok);
        EXPECT_EQ(k.screen().at(10, 10), 1);
        EXPECT_EQ(k.screen().at(13, 10), 5);
    }
}

TEST(Kit, EffectsArePacedByTheClockNotTheMachine) {
    Kit k;
    Recorder rec;
    k.set_presenter(&rec);
    k.enter_graphics();
    Bitmap pic(640, 480);
    pic.clear(14);
    k.effects() = EffectSettings{fx_wipe, Grain{8, 8, 8}, 0, 0};
    ASSERT_EQ(k.show_effect(pic, pic.bounds(), 0, 0), ok);
    // 640 / 8 = 80 columns at 8 a frame make 10 frames, and a frame at 60 Hz is 16.7 ms, counted
    // as 17.
    EXPECT_EQ(rec.waited, 10 * 17) << "80 columns, 8 a frame, one 60 Hz frame each";
    EXPECT_EQ(count(rec.last, 14), 640 * 480);
    // The total keeps growing, so it is cleared before the second run is measured.
    rec.waited = 0;
    k.effects().delay = 40;
    k.show_effect(pic, pic.bounds(), 0, 0);
    // A delay of 40 ms replaces the 17: 10 x 40.
    EXPECT_EQ(rec.waited, 400);
}

TEST(Kit, StateAndRectanglesAreSavedAndRestored) {
    Kit k;
    k.enter_graphics();
    k.clear(3);
    const GraphicsState saved = k.save_state();
    k.draw().colour = 9;
    k.draw().write_mode = WriteMode::xor_;
    k.text().halign = align_right;
    // Shows that the comparison notices the changes; otherwise the equality after restoring would
    // prove nothing.
    EXPECT_NE(k.save_state(), saved);
    k.restore_state(saved);
    EXPECT_EQ(k.save_state(), saved);
    const Bitmap under = k.save_rect(Rect{100, 100, 199, 149});
    k.draw().fill_colour = 4;
    // Relies on the write mode having been restored: with XOR still on, 4 over the 3 on screen
    // would give 7 and the last check would fail.
    k.rectangle(90, 90, 250, 250, filled);
    k.restore_rect(under, 100, 100);
    EXPECT_EQ(k.screen().at(100, 100), 3);
    EXPECT_EQ(k.screen().at(199, 149), 3);
    // One dot to the right of the saved box, so it keeps the new fill.
    EXPECT_EQ(k.screen().at(200, 149), 4);
}

TEST(Kit, PaletteEntriesAndTheTwoColourDisplay) {
    Kit k;
    Recorder rec;
    k.set_presenter(&rec);
    k.enter_graphics();
    Palette p = default_palette();
    p[1] = Rgb{10, 20, 30};
    ASSERT_EQ(k.set_palette(p), ok);
    ASSERT_EQ(k.set_palette_entry(13, k.palette()[1]), ok);
    EXPECT_EQ(rec.palette[13], (Rgb{10, 20, 30}));
    // The entries are 0 to 15, so 16 is the first one refused.
    EXPECT_EQ(k.set_palette_entry(16, Rgb{}), err_argument);
    k.select_display(display_cga);
    k.enter_graphics();
    k.set_palette(p);
    EXPECT_EQ(rec.palette[1], (Rgb{255, 255, 255})) << "black and white stay";
}

TEST(Kit, TextNeedsAFont) {
    Kit k;
    k.enter_graphics();
    // Takes the font away explicitly, so the result does not depend on what a new Kit starts with.
    k.text().font = nullptr;
    EXPECT_EQ(k.put_text(10, 10, "x"), err_no_font);
    EXPECT_EQ(k.select_builtin_font(9), err_argument);
    ASSERT_EQ(k.select_builtin_font(6), ok);
    k.text().colour = 15;
    EXPECT_EQ(k.put_text(10, 10, "Press any key to continue."), ok);
    // A loose lower bound: the text has to be visible, but its exact dots are left to the font
    // tests.
    EXPECT_GT(count(k.screen(), 15), 50);
}

} // namespace
} // namespace qrv::gfx

namespace qrv::gfx {
namespace {

TEST(Kit, PicturesComeFromLibrariesAndFiles) {
    Bitmap pic = testing::noise(30, 20, 16, 11);
    Bitmap two = testing::noise(16, 8, 2, 12);
    LibraryWriter w;
    // The last two numbers are the place stored in the picture's header, used again further down.
    w.add("BOX.PCX", encode_pcx(pic, default_palette(), 200, 100));
    w.add("LOGO.GIF", encode_gif(two, two_colour_palette()));
    Library lib;
    ASSERT_EQ(lib.parse(w.build()), ok);
    PcxHeader h;
    // Member names are found regardless of case.
    ASSERT_EQ(Kit::read_pcx_header_member(lib, "box.pcx", h), ok);
    EXPECT_EQ(h.xmin, 200);
    Bitmap got;
    ASSERT_EQ(Kit::read_pcx_member(lib, "BOX.PCX", got, &h), ok);
    EXPECT_EQ(got, pic);
    EXPECT_EQ(Kit::read_pcx_member(lib, "NONE.PCX", got, &h), err_not_found);
    // The member exists but is not a PCX picture, which is reported differently from a missing
    // name.
    EXPECT_EQ(Kit::read_pcx_member(lib, "LOGO.GIF", got, &h), err_bad_file);
    GifInfo info;
    ASSERT_EQ(Kit::read_gif_header_member(lib, "logo.gif", info), ok);
    EXPECT_EQ(info.type, gif_2_colour);
    // 16 x 8 dots at 8 dots a byte.
    EXPECT_EQ(info.buffer_size(), 16u);
    ASSERT_EQ(Kit::read_gif_member(lib, "LOGO.GIF", got, &info), ok);
    EXPECT_EQ(got, two);
    EXPECT_EQ(Kit::read_gif_member(lib, "BOX.PCX", got, &info), err_bad_file);
    // A picture at its header's place, and loose files: missing is -1, damaged -3.
    Kit k;
    k.enter_graphics();
    // -1 for both coordinates takes the place from the header, (200, 100). This relies on h still
    // describing BOX.PCX after the two failed reads above.
    ASSERT_EQ(k.display_pcx(pic, h, -1, -1), ok);
    EXPECT_EQ(k.screen().at(200, 100), pic.at(0, 0));
    // The far corner of the 30 x 20 picture: 200 + 29 and 100 + 19.
    EXPECT_EQ(k.screen().at(229, 119), pic.at(29, 19));
    EXPECT_EQ(Kit::read_pcx_file("/nonexistent/none.pcx", got, &h), -1);
    const test_support::ScratchDir scratch("qrv_kit");
    const std::string bad = (scratch / "BAD.PCX").string();
    // Ten bytes of value 10, far too short for a PCX header of 128 bytes.
    write_host_file(bad, std::vector<std::uint8_t>(10, 10));
    EXPECT_EQ(Kit::read_pcx_file(bad, got, &h), -3);
}

TEST(KitTone, SoundsForItsHundredthsThroughThePresenter) {
    Kit kit;
    EXPECT_EQ(kit.tone(880, 15), 0) << "silent without a presenter";
    Recorder rec;
    kit.set_presenter(&rec);
    EXPECT_EQ(kit.tone(880, 15), 0);
    ASSERT_EQ(rec.tones.size(), 1u);
    // The length is given in hundredths of a second and reaches the presenter in milliseconds: 15
    // becomes 150.
    EXPECT_EQ(rec.tones[0], (std::pair<unsigned, int>{880, 150}));
    EXPECT_EQ(rec.waited, 150);
    kit.tone(440, 0);
    EXPECT_EQ(rec.tones.size(), 1u) << "no tone for no time";
    // rec is declared after kit and so is destroyed first; detaching it leaves kit without a
    // pointer to a dead object.
    kit.set_presenter(nullptr);
}
} // namespace
} // namespace qrv::gfx
