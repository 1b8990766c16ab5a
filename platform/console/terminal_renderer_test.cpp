/*
 * Checks the renderer by feeding its bytes to a small terminal emulator and comparing the
 * resulting cells, cursor and modes with the video state. The Screen helper keeps the video,
 * renderer and emulator together, so successive frames build on what is already shown, as on a
 * real terminal. Several tests also look at the bytes themselves, to see that unchanged content
 * costs nothing and small changes cost little. Expected colours come from separate tables, so a
 * mistake in the renderer's mapping cannot hide itself.
 */
#include "platform/console/terminal_renderer.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/console/terminal_emulator_for_tests.h"
#include "platform/video/cp437.h"

namespace qrv::console {
namespace {

using testing::MiniTerminal;

// PC colour numbers as the 16 ANSI foreground SGR codes, written out on their own (black, blue,
// green, cyan, red, magenta, brown, grey, then the bright ones).
constexpr int kFg[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
// Backgrounds have eight entries only, since the top attribute bit means blink and not a bright
// background.
constexpr int kBg[8] = {40, 44, 42, 46, 41, 45, 43, 47};

// The enter sequence is fed first because the emulator refuses to draw while autowrap is on. The
// emulator's size is fixed at construction; changing size later alters only what the renderer is
// told.
struct Screen {
    explicit Screen(TerminalGeometry g = {}) : size(g), term(g.rows, g.cols) {
        term.feed(renderer.enter_sequence());
    }
    // Returns the bytes of this frame alone, so a test can measure them after they have been
    // shown.
    std::string frame() {
        std::string out;
        renderer.render(video, size, out);
        term.feed(out);
        return out;
    }
    // Every cell as the terminal shows it must be the video cell's glyph in its colours.
    void expect_shown(int origin_row = 0, int origin_col = 0) {
        // The origin is where the screen's top left cell should sit in the terminal. The colour
        // checks fit colour modes only, as monochrome frames keep the default codes 39 and 49.
        const auto& text = video.text();
        for (int r = 0; r < video::kTextRows; ++r) {
            for (int c = 0; c < video::kTextCols; ++c) {
                const video::Cell cell = text.cell(r, c);
                const auto& shown = term.at(origin_row + r, origin_col + c);
                ASSERT_EQ(shown.ch, video::cp437_to_unicode(video::cell_char(cell)))
                    << r << "," << c;
                ASSERT_EQ(shown.fg, kFg[video::cell_attr(cell) & 15]) << r << "," << c;
                ASSERT_EQ(shown.bg, kBg[(video::cell_attr(cell) >> 4) & 7]) << r << "," << c;
                ASSERT_EQ(shown.blink, (video::cell_attr(cell) & 0x80) != 0) << r << "," << c;
            }
        }
    }
    video::Video video;
    TerminalRenderer renderer;
    TerminalGeometry size;
    MiniTerminal term;
};

TEST(TerminalRenderer, FramesAfterRandomChangesShowTheScreenExactly) {
    Screen s;
    std::mt19937 rng(1234);
    s.frame();
    s.expect_shown();
    for (int round = 0; round < 60; ++round) {
        // Every third round changes 400 cells, the others 1 to 12, so both dense runs and lone
        // cells with gaps between them occur. The fixed seed makes a failure repeatable.
        const int changes = round % 3 == 0 ? 400 : 1 + static_cast<int>(rng() % 12);
        for (int k = 0; k < changes; ++k) {
            s.video.text().set_cell(static_cast<int>(rng() % 25), static_cast<int>(rng() % 80),
                                    video::make_cell(static_cast<std::uint8_t>(rng()),
                                                     static_cast<std::uint8_t>(rng())));
        }
        if (round % 5 == 0) {
            // The amount lies between -2 and 2. Scrolling alters many cells at once without
            // set_cell, and the comparison with the last frame has to find them.
            s.video.text().scroll({2, 5, 20, 70}, static_cast<int>(rng() % 5) - 2, 0x1E);
        }
        s.frame();
        s.expect_shown();
    }
}

TEST(TerminalRenderer, OneChangedCellCostsAFewBytes) {
    Screen s;
    s.video.text().clear(0x1F);
    // With the cursor hidden, a later frame holds no cursor move, and the byte counts below are
    // those of the cells alone.
    s.video.text().set_cursor_shape(video::kCursorHidden);
    const std::size_t full = s.frame().size();
    // There are 2000 cells of at least one byte each, plus the clear.
    EXPECT_GT(full, 2000u);
    EXPECT_TRUE(s.frame().empty()); // nothing changed, nothing sent
    s.video.text().set_cell(12, 40, video::make_cell('X', 0x1F));
    const std::string one = s.frame();
    // The move "13;41H" with its two leading bytes takes 8 bytes and the X one more. The style is
    // already current, so 9 bytes are enough.
    EXPECT_LE(one.size(), 16u) << one;
    EXPECT_NE(one.find('X'), std::string::npos);
    s.expect_shown();
    // A different colour costs its SGR as well, still a short sequence.
    s.video.text().set_cell(3, 7, video::make_cell('Y', 0x4E));
    // Here the move takes 6 bytes, the colours "93;41m" with their lead 8, and the Y one: 15 in
    // all.
    EXPECT_LE(s.frame().size(), 24u);
    s.expect_shown();
}

TEST(TerminalRenderer, ScreenSitsInTheMiddleOfALargerTerminal) {
    Screen s({31, 100});
    s.video.text().set_cell(0, 0, video::make_cell(0xC9, 0x1F));
    s.video.text().set_cell(24, 79, video::make_cell(0xBC, 0x1F));
    s.video.text().set_cursor(10, 20);
    s.frame();
    // The spare 6 rows and 20 columns are halved, giving origin 3,10. The last cell, 24,79, is
    // then at 27,89, and the cursor at 13,30.
    s.expect_shown(3, 10);
    EXPECT_EQ(s.term.at(3, 10).ch, U'\u2554');
    EXPECT_EQ(s.term.at(27, 89).ch, U'\u255D');
    EXPECT_EQ(s.term.cursor_row, 13);
    EXPECT_EQ(s.term.cursor_col, 30);
}

TEST(TerminalRenderer, SmallTerminalGetsAMessageUntilItGrows) {
    Screen s({25, 80});
    // Only the size given to the renderer shrinks; the emulator keeps its 25 rows, so it can show
    // the full screen later without being rebuilt.
    s.size = {24, 80}; // the terminal is a line short, then grows
    s.video.text().set_cell(0, 0, video::make_cell('Q', 0x07));
    s.frame();
    EXPECT_EQ(s.term.row_text(0, 0, 29), U"This screen needs a terminal ");
    EXPECT_FALSE(s.term.cursor_visible);
    EXPECT_TRUE(s.frame().empty()); // the message stays without being sent again
    s.size = {25, 80};
    s.frame();
    // Passes only if the message was wiped, as its text would otherwise remain in the top row.
    s.expect_shown();
}

TEST(TerminalRenderer, GraphicsModeShowsAMessage) {
    Screen s;
    s.video.set_mode(video::kModeVga640x480);
    s.frame();
    EXPECT_EQ(s.term.row_text(0, 0, 16), U"Video mode 12h i");
    s.video.set_mode(video::kModeText80Colour);
    s.video.text().set_cell(5, 5, video::make_cell('t', 0x07));
    // Going back to text mode must repaint everything, although only one cell was set.
    s.frame();
    s.expect_shown();
}

TEST(TerminalRenderer, CursorPositionShapeAndHiding) {
    Screen s;
    struct Case {
        std::uint16_t shape;
        bool visible;
        int style; // 1 blinking block, 3 blinking underline
    };
    // The block begins at half the cell: 0x0007 covers 8 lines and 0x0105 covers 5 of 8, while
    // 0x0607 and 0x0C0D cover 2 and stay underlines. Hidden shapes sit between visible ones, so
    // showing the cursor again is tested too.
    const Case cases[] = {{0x0607, true, 3},  {0x0007, true, 1}, {0x0105, true, 1},
                          {0x2000, false, 0}, {0x0C0D, true, 3}, {0x2800, false, 0}};
    for (const Case& c : cases) {
        s.video.text().set_cursor_shape(c.shape);
        s.video.text().set_cursor(7, 33);
        s.frame();
        EXPECT_EQ(s.term.cursor_visible, c.visible) << std::hex << c.shape;
        if (c.visible) {
            EXPECT_EQ(s.term.cursor_style, c.style) << std::hex << c.shape;
            EXPECT_EQ(s.term.cursor_row, 7);
            EXPECT_EQ(s.term.cursor_col, 33);
        }
    }
    // A cursor off the page is not shown.
    s.video.text().set_cursor_shape(0x0607);
    // Row 25 is one past the last row, 24.
    s.video.text().set_cursor(25, 0);
    s.frame();
    EXPECT_FALSE(s.term.cursor_visible);
}

TEST(TerminalRenderer, MonochromeAttributes) {
    struct Case {
        std::uint8_t attr;
        bool bold, underline, reverse, blink;
        bool blank;
    };
    const Case cases[] = {
        {0x07, false, false, false, false, false}, {0x0F, true, false, false, false, false},
        {0x70, false, false, true, false, false},  {0x01, false, true, false, false, false},
        {0x09, true, true, false, false, false},   {0x87, false, false, false, true, false},
        {0x00, false, false, false, false, true},  {0xF0, false, false, true, true, false},
    };
    video::Video video(video::Adapter::monochrome);
    TerminalRenderer renderer;
    MiniTerminal term(25, 80);
    term.feed(renderer.enter_sequence());
    int col = 0;
    for (const Case& c : cases) {
        // All cases share one row and one frame, so each also tests the change from its
        // neighbour's style. From 0x0F to 0x70 bold must go, which needs "0;7"; from 0x00 to 0xF0
        // it is "0;5;7".
        video.text().set_cell(0, col++, video::make_cell('m', c.attr));
    }
    std::string out;
    renderer.render(video, {}, out);
    term.feed(out);
    col = 0;
    for (const Case& c : cases) {
        const auto& shown = term.at(0, col++);
        EXPECT_EQ(shown.bold, c.bold) << std::hex << int(c.attr);
        EXPECT_EQ(shown.underline, c.underline) << std::hex << int(c.attr);
        EXPECT_EQ(shown.reverse, c.reverse) << std::hex << int(c.attr);
        EXPECT_EQ(shown.blink, c.blink) << std::hex << int(c.attr);
        // Black on black must come out as a space, not as an m.
        EXPECT_EQ(shown.ch, c.blank ? U' ' : U'm') << std::hex << int(c.attr);
        EXPECT_EQ(shown.fg, 39); // the terminal's own colours
        EXPECT_EQ(shown.bg, 49);
    }
}

// No frame is drawn in between, so this tests the enter and leave sequences by themselves, with
// the default features.
TEST(TerminalRenderer, LeavingPutsTheTerminalBack) {
    MiniTerminal term(25, 80);
    TerminalRenderer r;
    term.feed(r.enter_sequence());
    EXPECT_TRUE(term.alt_screen);
    EXPECT_FALSE(term.autowrap);
    term.feed(r.leave_sequence());
    EXPECT_FALSE(term.alt_screen);
    EXPECT_TRUE(term.autowrap);
    EXPECT_TRUE(term.cursor_visible);
    EXPECT_EQ(term.cursor_style, 0);
}

} // namespace
} // namespace qrv::console
