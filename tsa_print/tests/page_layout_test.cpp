// The layout layer: font choice, picture placement on the display list, caption boxes and the
// pages' contents that come from the state record and the configuration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "lib/config/client_config.h"
#include "lib/printer/printer_descriptor.h"
#include "lib/printer/printer_gate.h"
#include "platform/gfx/gif.h"
#include "platform/gfx/library.h"
#include "tests/support/suite_run.h"
#include "tsa_print/page_job.h"
#include "tsa_print/page_layout.h"
#include "tsa_print/print_state.h"

namespace qrv::tsaxprnt {
namespace {

// The suite directory is drive C: (fonts are searched from the current directory, C:\).
const bool kDrives = [] {
    ::setenv("QRVDRIVES", ("C=" + qrv::test_support::suite_dir().string()).c_str(), 1);
    // Initialising this constant is what sets QRVDRIVES, so that the drive is in place before a
    // test here looks for fonts; the value only gives the lambda something to return.
    return true;
}();

TEST(FontChoice, BetterHeights) {
    struct Case {
        int wanted, candidate, best, better;
    };
    const Case cases[] = {
        {37, 20, -999, 1},                  // nothing chosen yet
        {37, 20, 18, 0},                    // 18 twice is within 3 %, 20 once is 46 % short
        {37, 18, 20, 1},   {37, 18, 32, 0}, // 32 once is within 20 %: kept
        {25, 28, 24, 0},                    // both close: the nearer stays
        {25, 28, 32, 1},                    // both above: the nearer
        {25, 28, 14, 1},                    // above and close beats below and far
        {25, 20, 28, 0},                    // below and 20 % off loses to above and close
        {36, 12, 18, 0},                    // equal quality multiples: the exact one already chosen
    };
    for (const Case& c : cases) {
        // A result of 1 means the candidate replaces the best height so far. The second and third
        // cases ask about one pair both ways round: for 37, 18 beats 20 because twice 18 is 36,
        // whichever of them was found first.
        EXPECT_EQ(rast_better_font_size(c.wanted, c.candidate, c.best), c.better)
            << c.wanted << " " << c.candidate << " " << c.best;
    }
}

// Builds a one-colour picture in memory, so the placement tests depend only on its size and need
// no picture files.
std::vector<std::uint8_t> gif(int w, int h, int colour) {
    qrv::gfx::Bitmap b(w, h, 16);
    b.fill(b.bounds(), static_cast<std::uint8_t>(colour));
    return qrv::gfx::encode_gif(b, qrv::gfx::default_palette());
}

// Placement works through global state: the layout's library, the installed driver, the
// configuration and the rasteriser's display list. The fixture supplies a library of two pictures,
// and each test calls printer() before placing anything.
struct PlacementFixture : ::testing::Test {
    qrv::gfx::Library lib;
    PlacementFixture() {
        qrv::g_printer_gate_state.reset();
        qrv::gfx::LibraryWriter w;
        w.add("WIDE.GIF", gif(40, 20, 3));
        w.add("SQUARE.GIF", gif(10, 10, 0));
        EXPECT_EQ(lib.parse(w.build()), qrv::gfx::ok);
        g_layout().library = &lib;
    }
    ~PlacementFixture() override {
        // The page ends before the pictures are freed because image operations on the display list
        // hold plain pointers to bitmaps.
        g_rast().rast_end_page();
        lay_free_pictures();
        // The library is a member of the fixture and is destroyed after this body, so the global
        // pointer must be cleared here.
        g_layout().library = nullptr;
        qrv::g_printer_gate_state.reset();
    }
    // Installs a driver that can begin a raster page: graphics on, version 9 and one graphics
    // mode. Quality 0 selects that mode.
    void printer(bool colour, int width_pt) {
        qrv::PrinterDescriptor d = qrv::builtin_descriptor();
        d.graphics = 1;
        d.colour = colour ? 1 : 0;
        d.version = 9;
        d.raster_width_pt = static_cast<std::uint16_t>(width_pt);
        d.page_limit = 72;
        d.planes = colour ? 4 : 1;
        // At 72 dots per inch a dot is ten decipoints (400 x 72 / 720 = 40), so the tests get dots
        // by dividing by 10.
        qrv::set_descriptor_modes(d, {{72, 72, 8, static_cast<std::uint16_t>(width_pt)}});
        qrv::g_prn_desc = d;
        qrv::g_config.print_quality = 0;
    }
    // Reduces the display list to its operation types in order, so that one comparison catches a
    // missing, extra or misplaced operation.
    std::vector<OpType> types() const {
        std::vector<OpType> t;
        for (const DisplayOp& op : g_rast().ops()) {
            t.push_back(op.type);
        }
        return t;
    }
};

// The corners are inclusive and in decipoints: 0 to 399 is a box 400 wide.
PicturePlacement place(const char* member, int x1, int y1, int x2, int y2, int mode) {
    return lay_in_box({.member = member, .fill_mode = static_cast<std::int16_t>(mode)}, x1, y1, x2,
                      y2);
}

TEST_F(PlacementFixture, DitheredPictureOnABlackAndWhitePrinter) {
    printer(false, 480);
    // The lower-case name must find the member stored as WIDE.GIF.
    std::vector<PicturePlacement> work{place("wide.gif", 0, 0, 399, 399, 3)};
    ASSERT_EQ(lay_place_pictures(work, 710), 0);
    EXPECT_EQ(types(), (std::vector{OpType::fill, OpType::image, OpType::fill}));
    const auto& ops = g_rast().ops();
    EXPECT_EQ(ops[0].fill_mode, 3);
    EXPECT_EQ(ops[2].fill_mode, 0) << "the dither ends after the picture";
    // 40 x 20 in a 400 x 400 square: 400 x 200 centred, 100 decipoints down.
    EXPECT_EQ(work[0].y1, 100);
    // The fitted box is written back into the placement. The 200 decipoints of free height are
    // halved, giving 100 to 299; in dots that is 10 to 29, as 29.9 is truncated.
    EXPECT_EQ(work[0].y2, 299);
    EXPECT_EQ(ops[1].x1, 0);
    EXPECT_EQ(ops[1].y1, 10);
    EXPECT_EQ(ops[1].y2, 29);
}

TEST_F(PlacementFixture, ColourMaskAndOwnMapOnAColourPrinterMovedToTheCentre) {
    printer(true, 576);
    // The offset centres a page 480 points wide: (576 - 480) / 2 = 48.
    EXPECT_EQ(lay_page_offset(), 48);
    PicturePlacement p = place("SQUARE.GIF", 100, 100, 199, 199, 2);
    p.colour_mask = 0x00FF;
    p.map_flag = 1;
    p.map = RAST_IDENTITY_MAP;
    p.map[0] = 4;
    std::vector<PicturePlacement> work{p};
    ASSERT_EQ(lay_place_pictures(work, 710), 0);
    // Settings hold for whatever follows them on the list, so they have to precede the image. The
    // second map operation puts the identity map back, or later pictures would print with this
    // picture's colours.
    EXPECT_EQ(types(), (std::vector{OpType::palette, OpType::mask, OpType::fill, OpType::map,
                                    OpType::image, OpType::map}));
    const auto& ops = g_rast().ops();
    // Bit c is the dot for colour c, so this value sets the dot for colour 15 alone.
    EXPECT_EQ(ops[2].fill_value, 0x8000);
    EXPECT_TRUE(ops[3].map_on);
    // The operation points to its map and holds no copy, so the map has to live as long as the
    // list is used.
    EXPECT_EQ((*ops[3].map)[0], 4);
    EXPECT_EQ(*ops[5].map, RAST_IDENTITY_MAP);
    EXPECT_EQ(ops[4].x1, (100 + 480) / 10) << "48 points to the right";
}

TEST_F(PlacementFixture, PageOffsetForNarrowPrinters) {
    printer(false, 400);
    // A printer narrower than 480 points gets 0 and not a negative offset, which would push the
    // text off the left edge.
    EXPECT_EQ(lay_page_offset(), 0);
    printer(false, 480);
    EXPECT_EQ(lay_page_offset(), 0);
}

TEST_F(PlacementFixture, SlotsOfOneSizeShareOneFont) {
    ASSERT_TRUE(qrv::test_support::in_suite("SWISNV16.GFT"));
    printer(false, 480); // 72 dots per inch down
    lay_load_fonts({0, 0, 0}, {15, 15, 10});
    // This must stay a reference: a copy of the slots would raise the use count checked below and
    // keep the fonts alive after lay_free_fonts.
    const auto& slots = g_layout().slots;
    ASSERT_TRUE(slots[0].font);
    EXPECT_EQ(slots[0].file.rfind("SWISNV", 0), 0u) << slots[0].file;
    EXPECT_EQ(slots[0].shared, 0);
    EXPECT_EQ(slots[1].shared, 1);
    EXPECT_EQ(slots[1].font, slots[0].font) << "loaded once";
    // Only the two slots own the font, so it goes when both let go of it.
    EXPECT_EQ(slots[0].font.use_count(), 2);
    EXPECT_EQ(slots[2].shared, 0);
    EXPECT_NE(slots[2].file, slots[0].file);
    // 15 points at 72 dots per inch: a line of a little more than the size.
    EXPECT_GE(slots[0].line_height, 15);
    EXPECT_LE(slots[0].line_height, 22);
    EXPECT_GT(slots[2].line_height, 0);
    EXPECT_LT(slots[2].line_height, slots[0].line_height);
    // The one-inch width: 720 decipoints in font pixels.
    EXPECT_GT(slots[0].inch_width, 0);
    lay_free_fonts();
    for (const FontSlot& s : g_layout().slots) {
        EXPECT_FALSE(s.font);
        EXPECT_TRUE(s.file.empty());
    }
}

TEST(Captions, BoxesByMember) {
    int width = 0;
    PicturePlacement p;
    p.member = "mexec.gif";
    p.x1 = 1000;
    p.x2 = 3000;
    // The caption starts at the picture's centre less half the caption width less 47 points. Here
    // the centre is 200 points, so 200 + 48 - 120 - 47 = 81. The second argument is a shift in
    // decipoints, the third one in points.
    EXPECT_EQ(lay_caption_x(p, 0, 48, width), (1000 + 1000) / 10 + 48 - 167);
    EXPECT_EQ(width, 240);
    p.member = "LOGO.GIF";
    // For this member the width is the picture's own, 2000 decipoints or 200 points: 200 - 100 -
    // 47 = 53.
    EXPECT_EQ(lay_caption_x(p, 0, 0, width), (1000 + 0) / 10 - 47);
    EXPECT_EQ(width, 200);
    p.x2 = 1500; // narrow: at least 70 points, centred on the picture
    // The picture is 50 points wide and the caption is widened to 70. The centre is 125 points,
    // moved by 48 to 173, and 173 - 35 - 47 = 91.
    EXPECT_EQ(lay_caption_x(p, 480, 0, width), (250 + 480 + 1000) / 10 - 82);
    EXPECT_EQ(width, 70);
}

TEST(Pages, CostOfWaitingFromTheStoredValues) {
    // The plan is global and outlives a test, so it is cleared before the fields that matter are
    // set.
    g_print_state.plan = PlanFields{};
    g_print_state.plan.RetireAge = 65;
    g_print_state.plan.CowStartAge = -1; // the slide show never calculated it
    g_print_state.plan.CowLaterStartAge = 0;
    g_print_state.plan.CowAmount = -1;
    g_print_state.plan.CowRateTenths = 70;
    g_print_state.plan.CowCapitalNow = 431227;
    const PageSpec s = page_spec(14);
    ASSERT_EQ(s.texts.size(), 11u);
    // Ages are padded to two characters, so -1 and 0 take the same room and the dots after them
    // start in the same column. The stored values are printed as they stand, even an age of -1.
    EXPECT_EQ(s.texts[3].text,
              "|<S|Accumulated capital at age 65,\nstarting at age -1" + std::string(45, '.'));
    EXPECT_EQ(s.texts[4].text,
              "|<S|Accumulated capital at age 65,\nstarting at age  0" + std::string(45, '.'));
    // The rate is stored in tenths of a percent: 70 prints as 7.0.
    EXPECT_EQ(s.texts[7].text, "|>S| 7.0%");
    EXPECT_EQ(s.texts[8].text, "|>S|$431,227");
    EXPECT_EQ(s.texts[8].y, 248);
    ASSERT_EQ(s.pictures.size(), 2u);
    EXPECT_STREQ(s.pictures[1].member, "MONEY.GIF");
}

TEST(Pages, TemplatesAndCopiesMovedByThePage) {
    const PageSpec eleven = page_spec(11);
    ASSERT_EQ(eleven.pictures.size(), 8u);
    const int rows[] = {217, 248, 279, 310, 341, 388, 419};
    for (int i = 0; i < 7; ++i) {
        const PicturePlacement& p = eleven.pictures[static_cast<std::size_t>(i + 1)];
        // The copies differ only in height on the page: row 217 gives 2040 to 2090 decipoints.
        // Picture 0 is not one of them, hence the index i + 1.
        EXPECT_EQ(p.y1, (rows[i] - 13) * 10);
        EXPECT_EQ(p.y2, (rows[i] - 13) * 10 + 50);
        EXPECT_EQ(p.x1, 300);
        EXPECT_EQ(p.x2, 4800);
    }
    EXPECT_EQ(eleven.sizes, (std::array{15, 15, 10}));
    const PageSpec fifteen = page_spec(15);
    ASSERT_EQ(fifteen.pictures.size(), 5u);
    EXPECT_EQ(fifteen.pictures[4].y1, 3150);
    EXPECT_EQ(fifteen.pictures[4].y2, 3210);
    EXPECT_EQ(page_spec(5).pictures[1].fill_mode, 3) << "the yearning picture is dithered";
    EXPECT_EQ(page_spec(9).pictures[1].fill_mode, 2);
    // Holds for pages 2 to 16: a page has some text and no more pictures than kMaxPlacements
    // allows.
    for (int page = 2; page <= 16; ++page) {
        EXPECT_FALSE(page_spec(page).texts.empty()) << page;
        EXPECT_LE(page_spec(page).pictures.size(), kMaxPlacements) << page;
    }
}

TEST(Pages, CoverBlockLines) {
    ::setenv("QRV_DISPLAY", "headless", 1); // today's date comes from the console's clock
    ::setenv("QRV_CLOCK", "1993-12-20T09:00:00", 1);
    // The console may outlive the test: its snapshot directory lives as long as the process.
    static const qrv::test_support::ScratchDir s_snaps("tsaxprnt_layout_snaps");
    ::setenv("QRV_SNAPDIR", s_snaps.path().c_str(), 1);
    EXPECT_EQ(page_format_today(), "December 20, 1993");
    qrv::g_config_state.reset(); // no personalization, no cover lines
    // Starting at -1 shows that a count of 0 was really written.
    int lines = -1;
    EXPECT_EQ(page_cover_block(lines), "|<S|");
    EXPECT_EQ(lines, 0);
    // Clearing the field first leaves zeros behind the text, which end it. The copy has no length
    // check, so a text must be shorter than its field.
    auto set = [](auto& field, const char* text) {
        field = {};
        std::copy(text, text + std::strlen(text), field.begin());
    };
    set(qrv::g_config.personalization, " leading blank");
    set(qrv::g_config.cover[0], "Prepared for");
    set(qrv::g_config.cover[2], "MM/DD/YY");
    set(qrv::g_config.cover[5], "Agent");
    // The personalization that starts with a blank gives no line, the empty cover lines are
    // skipped without leaving a gap, and MM/DD/YY is replaced by today's date. That leaves 3
    // lines.
    EXPECT_EQ(page_cover_block(lines), "|<S|Prepared for\n" + page_format_today() + "\nAgent\n");
    EXPECT_EQ(lines, 3);
    set(qrv::g_config.personalization, "Presented to");
    page_cover_block(lines);
    // Without the leading blank the personalization counts as a line of its own: 3 + 1.
    EXPECT_EQ(lines, 4);
    // The configuration is global, so it is put back for the tests that run later.
    qrv::g_config_state.reset();
}

} // namespace
} // namespace qrv::tsaxprnt
