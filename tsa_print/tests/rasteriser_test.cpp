// The band rasteriser against a capturing driver: small pages compared dot for dot.
#include <gtest/gtest.h>

#include <vector>

#include "lib/bios/heap_budget.h"
#include "lib/printer/printer_gate.h"
#include "tsa_print/rasteriser.h"

namespace qrv::tsaxprnt {
namespace {

using ::PrnArgs;

// One driver call as the test driver saw it. The null_data flag is kept apart from data, because
// data stays empty for every function but PRN_RASTER_LINES, so an empty vector does not tell that
// the pointer was null.
struct Call {
    int fn;
    int n;
    std::vector<std::uint8_t> data;
    bool null_data;
};
std::vector<Call> g_calls;
// Bytes in one pass: the lines of a pass times the bytes of a line. The capturing driver copies
// this many from a bare pointer, so a test sets it before printing to match its mode and colour; a
// larger value would read past the pass.
std::size_t g_pass_bytes = 0;

// Stands in for the printer driver and answers 0 to every call. The dots are copied out during the
// call, since the tests compare them after the page has ended and the pointer belongs to the
// caller.
std::int32_t capture(int fn, const PrnArgs& a) {
    Call c{fn, a.n, {}, a.data == nullptr};
    if (fn == PRN_RASTER_LINES && a.data != nullptr) {
        c.data.assign(a.data, a.data + g_pass_bytes);
    }
    g_calls.push_back(std::move(c));
    return 0;
}

// A driver of one or more modes; 72 dpi makes a dot one point and ten decipoints.
RasterDevice device(bool colour, std::vector<qrv::printers::PrinterGraphicsMode> modes) {
    RasterDevice d;
    d.graphics = true;
    d.colour = colour;
    d.planes = colour ? 4 : 1;
    // BeginRefusesInOrder shows where the line lies: level 8 is refused as an old driver and 9 is
    // accepted.
    d.level = 9;
    d.width_pt = 480;
    // The longest page is ten times this word in points, so 72 allows 720.
    d.page_length_word = 72;
    d.modes = std::move(modes);
    return d;
}
// The fields are dots per inch across, dots per inch down, lines in a pass and dots in a line. 64
// dots take 8 bytes in black and white and 32 bytes in colour, where a dot is a nibble.
const qrv::printers::PrinterGraphicsMode kSmall{72, 72, 8, 64};
// 200 bytes a black-and-white line: the first band holds 48 lines.
const qrv::printers::PrinterGraphicsMode kWide{72, 72, 8, 1600};

// Joins the passes in the order they were sent. Band boundaries vanish in the result, so pages
// rendered with different band sizes can be compared byte for byte.
std::vector<std::uint8_t> all_passes() {
    std::vector<std::uint8_t> out;
    for (const Call& c : g_calls) {
        if (c.fn == PRN_RASTER_LINES) {
            out.insert(out.end(), c.data.begin(), c.data.end());
        }
    }
    return out;
}

// The printer gate, the heap budget and the recorded calls are shared by the whole process. They
// are set up afresh before each test, and the gate and the budget are reset again afterwards, so a
// budget left low by a failed assertion does not reach the next test.
struct Fixture : ::testing::Test {
    Fixture() {
        g_calls.clear();
        qrv::g_printer_gate_state.reset();
        qrv::g_prn_entry = capture;
        qrv::g_heap_budget_state.reset();
    }
    ~Fixture() override {
        qrv::g_printer_gate_state.reset();
        qrv::g_heap_budget_state.reset();
    }
    // The page's dots from the passes sent: 1 white, 0 black (or the nibble for colour).
    std::vector<std::vector<int>> page(const Rasteriser& r, bool colour) const {
        // Cuts every recorded pass into lines of line_bytes() and unpacks the first 64 dots of
        // each. The rows include the lines that pad the page to whole passes, so there can be more
        // of them than the page length asked for.
        std::vector<std::vector<int>> rows;
        for (const Call& c : g_calls) {
            if (c.fn != PRN_RASTER_LINES) {
                continue;
            }
            for (std::size_t line = 0; line * r.line_bytes() < c.data.size(); ++line) {
                std::vector<int> row;
                const std::uint8_t* p = c.data.data() + line * r.line_bytes();
                for (int x = 0; x < 64; ++x) {
                    // In colour the even dot is the high nibble: dot 5 is the low nibble of byte
                    // 2. In black and white the leftmost dot is bit 7, so dot 10 is bit 5 of byte
                    // 1.
                    row.push_back(colour ? (x % 2 == 0 ? p[x / 2] >> 4 : p[x / 2] & 15)
                                         : (p[x / 8] >> (7 - x % 8)) & 1);
                }
                rows.push_back(row);
            }
        }
        return rows;
    }
};

// Fills the bitmap row by row from the list, which must hold at least w * h colours because the
// iterator is not checked against its end. In a 4 x 2 picture the fifth value lands at (0, 1).
qrv::gfx::Bitmap picture(int w, int h, std::initializer_list<int> colours) {
    qrv::gfx::Bitmap b(w, h, 16);
    auto it = colours.begin();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            b.set(x, y, static_cast<std::uint8_t>(*it++));
        }
    }
    return b;
}

TEST_F(Fixture, BeginRefusesInOrder) {
    struct Case {
        bool graphics;
        int level;
        bool modes;
        int length;
        int word;
        int code;
    };
    // Each of the first rows cures one fault of the row before and leaves the later ones, so the
    // code returned proves which check comes first. A length of 721 fails although a word of 80
    // would allow 800: 720 points is the ceiling. With a word of 10 the limit is 100, so 101 fails
    // and 100 passes.
    const Case cases[] = {
        {false, 8, false, 800, 10, RAST_NO_GRAPHICS}, {true, 8, false, 800, 10, RAST_OLD_DRIVER},
        {true, 9, false, 800, 10, RAST_NO_MODES},     {true, 9, true, 721, 80, RAST_TOO_LONG},
        {true, 9, true, 101, 10, RAST_TOO_LONG},      {true, 9, true, 100, 10, RAST_OK},
    };
    for (const Case& c : cases) {
        Rasteriser r;
        RasterDevice d = device(false, c.modes ? std::vector{kSmall}
                                               : std::vector<qrv::printers::PrinterGraphicsMode>{});
        d.graphics = c.graphics;
        d.level = c.level;
        d.page_length_word = c.word;
        r.set_device(d);
        EXPECT_EQ(r.rast_begin_page(c.length), c.code) << c.length << " " << c.level;
        if (c.code == RAST_OK) {
            // A second begin without an end between them is answered with RAST_BEGUN.
            EXPECT_EQ(r.rast_begin_page(c.length), RAST_BEGUN);
        }
        // Called after refused begins as well; the check below the loop shows that ending such a
        // page sends nothing to the driver.
        r.rast_end_page();
    }
    EXPECT_TRUE(g_calls.empty()) << "nothing is sent before a page prints";
}

TEST_F(Fixture, ModeLinesAndPrintErrors) {
    Rasteriser r;
    RasterDevice d = device(false, {{60, 180, 24, 400}, {180, 180, 24, 1200}});
    // The quality is an index into the modes. With two modes, 7 falls back to the last one, 180
    // dots an inch, so 720 decipoints (one inch) give 180 dots.
    d.quality = 7; // above the modes: the last
    r.set_device(d);
    // Units convert in the device's mode before a page is begun (fonts are chosen then).
    EXPECT_EQ(r.rast_to_dots(720, true), 180);
    // Fractions are dropped: 719 * 180 / 720 is 179.75 and gives 179.
    EXPECT_EQ(r.rast_to_dots(719, false), 179);
    d.quality = 0;
    r.set_device(d);
    // Mode 0 has 60 dots an inch across and 180 down. The true argument asks for the horizontal
    // measure, hence 60.
    EXPECT_EQ(r.rast_to_dots(720, true), 60);
    d.quality = 1;
    r.set_device(d);
    ASSERT_EQ(r.rast_begin_page(710), RAST_OK);
    EXPECT_EQ(r.page_lines(), 1776); // 1,775 dots rounded up to whole passes of 24
    // The line of 1,200 dots packs eight to a byte.
    EXPECT_EQ(r.line_bytes(), 150u);
    EXPECT_EQ(r.rast_print_page(), RAST_BEGUN) << "an empty display list prints nothing";
    r.rast_end_page();
    // Ending the page does not change the answer to an empty list: it is still RAST_BEGUN, unlike
    // the rasteriser below, on which no page was ever begun.
    EXPECT_EQ(r.rast_print_page(), RAST_BEGUN);
    Rasteriser never;
    never.set_device(d);
    const qrv::gfx::Bitmap b = picture(1, 1, {0});
    never.add_image(0, 0, 10, 10, &b);
    EXPECT_EQ(never.rast_print_page(), RAST_NO_GRAPHICS) << "not begun";
}

// Independent model of a fill-mode-2 picture: colour 15 white, every other colour black.
TEST_F(Fixture, APictureScaledOntoTheBandDotForDot) {
    // Eight lines a pass, 8 bytes a line.
    g_pass_bytes = 8 * 8;
    Rasteriser r;
    r.set_device(device(false, {kSmall}));
    ASSERT_EQ(r.rast_begin_page(16), RAST_OK); // 16 lines, two passes
    const qrv::gfx::Bitmap b = picture(4, 2, {0, 15, 7, 0, 15, 0, 0, 15});
    // Bit 15 of 0x8000 stands for colour 15, which stays white in this mode. The call only adds to
    // the display list and applies to the pictures added after it.
    ASSERT_EQ(r.add_fill(2, 0x8000, nullptr), RAST_OK);
    // 16 x 4 dots at (8, 2): four dots a pixel across, two down.
    ASSERT_EQ(r.add_image(80, 20, 230, 50, &b), RAST_OK);
    ASSERT_EQ(r.rast_print_page(), RAST_OK);
    r.rast_end_page();
    const auto rows = page(r, false);
    ASSERT_EQ(rows.size(), 16u);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 64; ++x) {
            int want = 1;
            if (x >= 8 && x < 24 && y >= 2 && y < 6) {
                want = b.at((x - 8) / 4, (y - 2) / 2) == 15 ? 1 : 0;
            }
            ASSERT_EQ(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], want)
                << x << "," << y;
        }
    }
    // At the least a begin, the two passes and an end.
    ASSERT_GE(g_calls.size(), 4u);
    EXPECT_EQ(g_calls.front().fn, PRN_RASTER_BEGIN);
    EXPECT_EQ(g_calls.back().fn, PRN_RASTER_END);
    // Both rast_print_page and rast_end_page have run by now, yet the driver may see a single
    // PRN_RASTER_END.
    EXPECT_EQ(std::count_if(g_calls.begin(), g_calls.end(),
                            [](const Call& c) { return c.fn == PRN_RASTER_END; }),
              1)
        << "the raster is ended once";
}

TEST_F(Fixture, DitherOfColourSevenFollowsItsPattern) {
    g_pass_bytes = 8 * 8;
    Rasteriser r;
    r.set_device(device(false, {kSmall}));
    ASSERT_EQ(r.rast_begin_page(16), RAST_OK);
    qrv::gfx::Bitmap b(16, 16, 16);
    b.fill(b.bounds(), 7);
    r.add_fill(3, 0, &RAST_DITHER_PATTERNS);
    // 0 to 159 decipoints are 16 dots each way, so the picture lands dot for dot and the pattern
    // is seen unscaled.
    r.add_image(0, 0, 159, 159, &b);
    r.add_fill(0, 0, nullptr);
    ASSERT_EQ(r.rast_print_page(), RAST_OK);
    r.rast_end_page();
    std::vector<std::uint8_t> first_bytes;
    for (const Call& c : g_calls) {
        if (c.fn == PRN_RASTER_LINES) {
            for (int line = 0; line < 8; ++line) {
                // The first byte of a line holds dots 0 to 7, enough to see the pattern across;
                // the sixteen lines show it repeating every four lines down.
                first_bytes.push_back(c.data[static_cast<std::size_t>(line) * 8]);
            }
        }
    }
    // EE FF BB FF, read from the least significant bit, written from the leftmost dot.
    const std::vector<std::uint8_t> want = {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF,
                                            0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF};
    // EE is 11101110; read from its lowest bit it is 01110111, or 77, with dots 0 and 4 black. BB
    // turns into DD in the same way, and FF stays as it is.
    EXPECT_EQ(first_bytes, want);
}

TEST_F(Fixture, ColourMaskAndColourMapOnAColourPrinter) {
    // 64 dots at two to a byte make 32 bytes a line.
    g_pass_bytes = 8 * 32;
    Rasteriser r;
    r.set_device(device(true, {kSmall}));
    ASSERT_EQ(r.rast_begin_page(8), RAST_OK);
    const qrv::gfx::Bitmap b = picture(4, 1, {1, 2, 3, 4});
    ColourMap swap = RAST_IDENTITY_MAP;
    swap[2] = 9;
    // Clears bit 3 of the sixteen, leaving FFF7: a set bit lets its colour through.
    r.add_mask(0xFFFF & ~(1u << 3)); // colour 3 is not drawn
    r.add_map(true, &swap);
    r.add_image(0, 0, 39, 0, &b);
    r.add_map(false, &RAST_IDENTITY_MAP);
    r.add_image(0, 10, 39, 10, &b); // the mask stays, the map is off
    ASSERT_EQ(r.rast_print_page(), RAST_OK);
    r.rast_end_page();
    const auto rows = page(r, true);
    ASSERT_EQ(rows.size(), 8u);
    // Colour 2 comes out as 9 through the map, and the masked colour 3 leaves the paper's 15
    // showing. In the second row the map is off, so 2 prints as itself, while 3 is still masked.
    const std::vector<int> first = {1, 9, 15, 4};
    const std::vector<int> second = {1, 2, 15, 4};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(rows[0][static_cast<std::size_t>(x)], first[static_cast<std::size_t>(x)]) << x;
        EXPECT_EQ(rows[1][static_cast<std::size_t>(x)], second[static_cast<std::size_t>(x)]) << x;
    }
    EXPECT_EQ(rows[2][0], 15);
}

TEST_F(Fixture, PaletteGoesOnlyToColourPrintersAndOnlyOnce) {
    for (bool colour : {false, true}) {
        g_calls.clear();
        g_pass_bytes = 8 * (colour ? 800 : 200);
        Rasteriser r;
        r.set_device(device(colour, {kWide}));
        ASSERT_EQ(r.rast_begin_page(60), RAST_OK);
        r.add_palette(&RAST_PALETTE_TABLE);
        // On a black-and-white device the palette is dropped when it is added, not when the page
        // prints, so the list stays empty.
        EXPECT_EQ(r.ops().size(), colour ? 1u : 0u);
        const qrv::gfx::Bitmap b = picture(1, 1, {0});
        r.add_image(0, 0, 9, 9, &b);
        // The budget drops to nothing only after rast_begin_page has taken its buffers; set
        // earlier, it would make the begin fail with RAST_NO_MEMORY.
        qrv::heap_set_budget(0); // the band cannot grow: several bands for the page
        ASSERT_EQ(r.rast_print_page(), RAST_OK);
        // Proves that the page really needs more than one band, without which the palette count
        // below would say nothing about repeats.
        EXPECT_LT(r.lines_per_band(), r.page_lines());
        r.rast_end_page();
        const auto palettes = std::count_if(g_calls.begin(), g_calls.end(),
                                            [](const Call& c) { return c.fn == PRN_PALETTE; });
        // Sixteen entries for the whole page; sending them again with each band would give a
        // multiple of 16.
        EXPECT_EQ(palettes, colour ? 16 : 0);
        for (const Call& c : g_calls) {
            if (c.fn == PRN_PALETTE) {
                EXPECT_TRUE(c.null_data) << "entries starting with 45 are sent as absent";
            }
        }
        // Lifts the limit, as the next turn of the loop has to begin a page of its own.
        qrv::heap_set_budget(-1);
    }
}

TEST_F(Fixture, TheBandSizeDoesNotChangeThePage) {
    g_pass_bytes = 8 * 200;
    qrv::gfx::Bitmap b(7, 5, 16);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            b.set(x, y, static_cast<std::uint8_t>((x * 3 + y * 5) % 16));
        }
    }
    // Renders the same page under a given budget and returns the band size with the dots. The
    // budget is set before the begin, so the buffers taken there count against it too.
    auto render = [&](long long budget) {
        g_calls.clear();
        qrv::heap_set_budget(budget);
        Rasteriser r;
        r.set_device(device(false, {kWide}));
        EXPECT_EQ(r.rast_begin_page(200), RAST_OK);
        r.add_fill(3, 0, &RAST_DITHER_PATTERNS);
        r.add_image(30, 100, 600, 1500, &b);
        r.add_fill(0, 0, nullptr);
        r.add_image(500, 400, 900, 1990, &b);
        EXPECT_EQ(r.rast_print_page(), RAST_OK);
        const int lines = r.lines_per_band();
        r.rast_end_page();
        qrv::heap_set_budget(-1);
        return std::make_pair(lines, all_passes());
    };
    const auto [big_lines, big] = render(-1);
    // The 800 bytes beyond the first band are less than one pass of 1,600, so the band cannot
    // grow.
    const auto [small_lines, small] = render(2400 + 9600 + 800);
    EXPECT_EQ(big_lines, 320);  // 65,520 bytes cut to whole passes of 1,600
    EXPECT_EQ(small_lines, 48); // the first band, 9,600 bytes
    // A band of 320 lines is longer than this page, but only the page's own 200 lines of 200 bytes
    // are sent.
    EXPECT_EQ(big.size(), 200u * 200u);
    EXPECT_EQ(big, small);
    // Between the two: the largest size the budget allows, in whole passes.
    const auto [mid_lines, mid] = render(2400 + 9600 + 20000);
    EXPECT_EQ(mid_lines % 8, 0);
    EXPECT_GT(mid_lines, 48);
    EXPECT_LT(mid_lines, 320);
    EXPECT_EQ(mid, big);

    // Less than the 2,400 bytes that the budgets above allow for besides the first band.
    qrv::heap_set_budget(2000);
    Rasteriser r;
    r.set_device(device(false, {kWide}));
    EXPECT_EQ(r.rast_begin_page(200), RAST_NO_MEMORY) << "no room for the row buffer";
    r.rast_end_page();
    qrv::heap_set_budget(-1);
}

TEST_F(Fixture, APictureFillsItsBoxToTheLastLineAndNoFurther) {
    // Box heights at and near exact factors of the picture's 20 rows: the last
    // (black) row must end on the box's last line whatever the factor.
    for (const int box : {20, 23, 37, 43, 60}) {
        g_calls.clear();
        g_pass_bytes = 8 * 8;
        Rasteriser r;
        r.set_device(device(false, {kSmall}));
        ASSERT_EQ(r.rast_begin_page(100), RAST_OK);
        qrv::gfx::Bitmap b(4, 20, 16);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 4; ++x) {
                // Row 19, the last, is the only black one, so the lowest black line on the page
                // shows where the picture ended.
                b.set(x, y, y == 19 ? 0 : 15);
            }
        }
        ASSERT_EQ(r.add_fill(2, 0x8000, nullptr), RAST_OK);
        ASSERT_EQ(r.add_image(0, 20, 39, 20 + box * 10 - 1, &b), RAST_OK);
        ASSERT_EQ(r.rast_print_page(), RAST_OK);
        r.rast_end_page();
        const auto rows = page(r, false);
        int last_black = -1;
        for (std::size_t y = 0; y < rows.size(); ++y) {
            if (rows[y][0] == 0) {
                last_black = static_cast<int>(y);
            }
        }
        EXPECT_EQ(last_black, 2 + box - 1) << "box of " << box << " lines";
    }
}

TEST_F(Fixture, TextLinesAlignAndScaleGlyphs) {
    // Two glyphs 2 x 4 drawn at an em of 4: at 8 points and 72 dpi every font dot is 2 x 2.
    const std::vector<std::vector<std::uint8_t>> dots = {
        {1, 0, 0, 1, 1, 0, 0, 1}, // 'A': left, right, left, right
        {1, 1, 0, 0, 0, 0, 1, 1}, // 'B'
    };
    // Both glyphs are 2 dots wide, so "AB" takes 4 font dots, or 8 dots on the page once doubled.
    const qrv::gfx::Font f = qrv::gfx::Font::build("T", 'A', 'B', 4, 3, 4, 4, false, {2, 2}, dots);
    g_pass_bytes = 8 * 8;
    struct Case {
        Align align;
        int x;
    };
    for (const Case& c :
         {Case{Align::left, 10}, Case{Align::centre, 10 + 12}, Case{Align::right, 10 + 24}}) {
        g_calls.clear();
        Rasteriser r;
        r.set_device(device(false, {kSmall}));
        ASSERT_EQ(r.rast_begin_page(16), RAST_OK);
        // 100 to 419 decipoints are dots 10 to 41, a box 32 dots wide. The text fills 8 of them
        // and leaves 24: none of that goes before it at the left, 12 dots when centred, 24 at the
        // right.
        ASSERT_EQ(r.add_text(100, 20, 100 + 319, &f, 8, c.align, 0, 7, "AB"), RAST_OK);
        const DisplayOp& op = r.ops().back();
        EXPECT_EQ(op.x1, c.x);
        // In a text operation x2 lies one past the last dot, while y2 is the last line itself,
        // hence the + 1 in the next check.
        EXPECT_EQ(op.x2 - op.x1, 8);
        EXPECT_EQ(op.y2 - op.y1 + 1, 8);
        ASSERT_EQ(r.rast_print_page(), RAST_OK);
        r.rast_end_page();
        const auto rows = page(r, false);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 64; ++x) {
                int want = 1;
                const int gx = (x - c.x) / 2;
                const int gy = (y - 2) / 2;
                if (x >= c.x && x < c.x + 8 && y >= 2 && y < 10) {
                    const auto& g = dots[static_cast<std::size_t>(gx / 2)];
                    want = g[static_cast<std::size_t>(gy * 2 + gx % 2)] ? 0 : 1;
                }
                ASSERT_EQ(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], want)
                    << x << "," << y << " align " << static_cast<int>(c.align);
            }
        }
    }
}

TEST(FitAspect, ShrinksToThePictureCentred) {
    struct Case {
        int w, h;
        int x1, y1, x2, y2;
        int ex1, ey1, ex2, ey2;
    };
    const Case cases[] = {
        {100, 50, 0, 0, 399, 399, 0, 100, 399, 299},        // wide picture: centred vertically
        {50, 100, 0, 0, 399, 399, 100, 0, 299, 399},        // tall picture: centred horizontally
        {40, 40, 350, 800, 750, 1200, 350, 800, 750, 1200}, // same aspect
    };
    for (const Case& c : cases) {
        int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        // The corners go in as the box and are changed in place to the fitted picture.
        rast_fit_aspect(c.w, c.h, x1, y1, x2, y2);
        EXPECT_EQ(std::vector({x1, y1, x2, y2}), std::vector({c.ex1, c.ey1, c.ex2, c.ey2}))
            << c.w << "x" << c.h;
    }
}

} // namespace
} // namespace qrv::tsaxprnt
