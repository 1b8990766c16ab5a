/*
 * Pins down the rules of the text screen and of the adapter around it: what scrolling, writing at
 * the cursor and switching modes leave behind. Most text cases start from a page in which every
 * cell differs, act on a copy and compare the result with the untouched page, so stray writes show
 * up as well as missing ones. Scrolling is checked against a slow rule applied cell by cell. The
 * attach cases look at the caller's memory directly, to prove that changes go through to it and
 * that copies stay apart.
 */
#include "platform/video/text_screen.h"

#include <gtest/gtest.h>

#include "platform/video/video.h"

namespace qrv::video {
namespace {

// Fills every cell with a distinct pattern so that moves and clears are visible.
TextScreen patterned() {
    // The character tells the row and the attribute tells the column, so a cell that lands in the
    // wrong place can be traced to its origin.
    TextScreen s;
    for (int r = 0; r < kTextRows; ++r) {
        for (int c = 0; c < kTextCols; ++c) {
            s.set_cell(r, c,
                       make_cell(static_cast<std::uint8_t>('A' + r), static_cast<std::uint8_t>(c)));
        }
    }
    return s;
}

// The scroll as a plain per-cell rule, to check the block copies against.
TextScreen reference_scroll(const TextScreen& before, CellRect r, int lines, std::uint8_t attr) {
    // Starting from a copy keeps the cells outside the rectangle, and reading only from before
    // means the order of the loops cannot matter.
    TextScreen out = before;
    int top = std::max(r.top, 0), left = std::max(r.left, 0);
    int bottom = std::min(r.bottom, kTextRows - 1), right = std::min(r.right, kTextCols - 1);
    // The height is taken after clipping. The rectangle from row -2 to row 1 becomes rows 0 and 1,
    // so scrolling it by 2 already clears it.
    int height = bottom - top + 1;
    for (int row = top; row <= bottom; ++row) {
        for (int col = left; col <= right; ++col) {
            int src = row + lines;
            bool clear = lines == 0 || std::abs(lines) >= height || src < top || src > bottom;
            out.set_cell(row, col, clear ? make_cell(' ', attr) : before.cell(src, col));
        }
    }
    return out;
}

TEST(TextScreen, ScrollMatchesThePerCellRule) {
    // The whole page, an inner block, a single cell, and two rectangles that stick out at the
    // right and at the top left.
    const CellRect rects[] = {
        {0, 0, 24, 79}, {5, 10, 12, 30}, {3, 3, 3, 3}, {20, 70, 30, 90}, {-2, -5, 1, 2},
    };
    const TextScreen before = patterned();
    for (const CellRect& r : rects) {
        // The range passes the page height of 25 in both directions, so no movement, partial
        // scrolls and complete clears are met for each rectangle.
        for (int lines = -27; lines <= 27; ++lines) {
            TextScreen s = before;
            s.scroll(r, lines, 0x1E);
            TextScreen want = reference_scroll(before, r, lines, 0x1E);
            ASSERT_EQ(s.cells(), want.cells()) << "rect " << r.top << "," << r.left << "-"
                                               << r.bottom << "," << r.right << " lines " << lines;
        }
    }
}

TEST(TextScreen, EmptyOrOffScreenRectangleChangesNothing) {
    const TextScreen before = patterned();
    // The first two are inverted by row and by column; the last two are well formed but lie wholly
    // below or to the right of the page.
    const CellRect rects[] = {{10, 10, 9, 20}, {10, 20, 12, 19}, {25, 0, 30, 79}, {0, 80, 24, 99}};
    for (const CellRect& r : rects) {
        TextScreen s = before;
        s.scroll(r, 1, 0x70);
        EXPECT_EQ(s.cells(), before.cells());
    }
}

TEST(TextScreen, RepeatedWriteRunsOnIntoNextRowsAndStopsAtTheLastCell) {
    TextScreen s = patterned();
    const TextScreen before = s;
    s.set_cursor(3, 78);
    // The five copies fill columns 78 and 79 of row 3 and columns 0 to 2 of row 4, so column 3 is
    // the first that must survive.
    s.write_char_attr('x', 0x4F, 5);
    EXPECT_EQ(s.cell(3, 78), make_cell('x', 0x4F));
    EXPECT_EQ(s.cell(3, 79), make_cell('x', 0x4F));
    EXPECT_EQ(s.cell(4, 2), make_cell('x', 0x4F));
    EXPECT_EQ(s.cell(4, 3), before.cell(4, 3));
    EXPECT_EQ(s.cursor_row(), 3);
    EXPECT_EQ(s.cursor_col(), 78);

    s.set_cursor(24, 77);
    // The cursor is at offset 24 * 80 + 77 = 1997, which leaves three cells of the page. The check
    // of cell (0, 0) shows that the rest does not wrap round to the top.
    s.write_char('y', 100000);
    EXPECT_EQ(s.cell(24, 77), make_cell('y', cell_attr(before.cell(24, 77))));
    EXPECT_EQ(s.cell(24, 79), make_cell('y', cell_attr(before.cell(24, 79))));
    EXPECT_EQ(s.cell(0, 0), before.cell(0, 0));
}

TEST(TextScreen, WritesAtCursorsOutsideThePageAreDropped) {
    struct Case {
        int row, col;
    };
    // The column -1 case matters most: 3 * 80 - 1 = 239 is a valid offset, so checking the offset
    // alone would let the write hit the end of row 2. The cases (25, 0), (24, 80) and (0, 2000)
    // all give offset 2000, the first one past the page.
    const Case cases[] = {{25, 0}, {24, 80}, {-1, 5}, {3, -1}, {200, 200}, {0, 2000}};
    const TextScreen before = patterned();
    for (const Case& c : cases) {
        TextScreen s = before;
        s.set_cursor(c.row, c.col);
        EXPECT_EQ(s.read_at_cursor(), kBlankCell);
        s.write_char_attr('z', 0x07, 3);
        s.write_char('z', 3);
        s.write_char_advance('z');
        EXPECT_EQ(s.cells(), before.cells()) << c.row << "," << c.col;
    }
}

TEST(TextScreen, WriteWithAdvanceKeepsAttributeAndMovesRight) {
    TextScreen s;
    s.set_cell(2, 4, make_cell('a', 0x1F));
    s.set_cursor(2, 4);
    s.write_char_advance('b');
    EXPECT_EQ(s.cell(2, 4), make_cell('b', 0x1F));
    EXPECT_EQ(s.cursor_col(), 5);
    // At the line end the cursor moves past it; the next write lands at the start of the next
    // row, as the adapter's memory is laid out.
    s.set_cursor(2, 79);
    s.write_char_advance('c');
    // The cursor is now at column 80 of row 2, which is offset 240, the same cell as row 3, column
    // 0.
    s.write_char_advance('d');
    EXPECT_EQ(s.cell(2, 79), make_cell('c', 0x07));
    EXPECT_EQ(s.cell(3, 0), make_cell('d', 0x07));
}

TEST(TextScreen, TeletypeWrapsAndScrollsAtTheBottom) {
    TextScreen s = patterned();
    s.set_cursor(24, 79);
    // Writing in the last cell wraps to row 25, which does not exist, so the page scrolls and the
    // character just written ends up in row 23.
    s.write_teletype('!');
    EXPECT_EQ(s.cursor_row(), 24);
    EXPECT_EQ(s.cursor_col(), 0);
    EXPECT_EQ(cell_char(s.cell(23, 79)), '!');
    EXPECT_EQ(cell_char(s.cell(0, 0)), 'B'); // row 1 moved up
    s.write_teletype('\r');
    // A line feed on the last row scrolls once more, taking the mark from row 23 to row 22.
    s.write_teletype('\n');
    EXPECT_EQ(cell_char(s.cell(22, 79)), '!');
    s.write_teletype('q');
    s.write_teletype(8);
    EXPECT_EQ(s.cursor_col(), 0);
}

TEST(TextScreen, CursorShapeHiddenByBitFiveOfTheStartLine) {
    struct Case {
        std::uint16_t shape;
        bool visible;
    };
    // Only 0x2000 in the word decides: 0x2607 is hidden although its scan lines are the usual
    // ones, and 0x1F00 counts as visible although it starts after it ends.
    const Case cases[] = {{0x0607, true},  {0x0C0D, true}, {0x2000, false}, {0x2800, false},
                          {0x2607, false}, {0x1F00, true}, {0x0309, true}};
    TextScreen s;
    std::uint16_t previous = s.cursor_shape();
    for (const Case& c : cases) {
        // Each call must hand back the shape set in the round before; the first hands back the one
        // from construction.
        EXPECT_EQ(s.set_cursor_shape(c.shape), previous);
        EXPECT_EQ(s.cursor_visible(), c.visible) << std::hex << c.shape;
        previous = c.shape;
    }
}

TEST(TextScreen, AttachedMemoryIsShownAndWrittenAndCopiesAreIndependent) {
    TextMemory memory;
    // TextMemory has no default values, so it must be filled before a screen shows it.
    reset_text_memory(memory);
    memory.cells[5] = make_cell('m', 0x4F);
    memory.cursor_row = 3;
    TextScreen s;
    s.set_cell(0, 0, make_cell('x', 0x07));
    const std::uint64_t before = s.version();
    s.attach(&memory);
    EXPECT_NE(s.version(), before);
    EXPECT_EQ(s.cell(0, 5), make_cell('m', 0x4F));
    // The x written earlier stayed in the screen's own memory; attaching switches memories and
    // does not merge them.
    EXPECT_EQ(s.cell(0, 0), kBlankCell);
    EXPECT_EQ(s.cursor_row(), 3);
    s.set_cell(1, 1, make_cell('w', 0x70));
    // Row 1, column 1 is index 1 * 80 + 1 = 81.
    EXPECT_EQ(memory.cells[81], make_cell('w', 0x70));
    TextScreen copy = s;
    copy.set_cell(1, 1, make_cell('c', 0x07));
    EXPECT_EQ(memory.cells[81], make_cell('w', 0x70));
    s = copy; // assignment writes the contents into the attached memory
    EXPECT_EQ(memory.cells[81], make_cell('c', 0x07));
}

TEST(Video, AttachTakesOverTheModeAndScreenLeftBehind) {
    VideoMemory left{};
    left.mode = kModeText80Grey;
    reset_text_memory(left.text);
    left.text.cells[12 * 80 + 79] = make_cell(' ', 0x1E);
    Video v;
    v.attach(&left);
    // Mode 2 suits the default colour adapter, so it is adopted together with its cells.
    EXPECT_EQ(v.mode(), kModeText80Grey);
    EXPECT_EQ(cell_attr(v.text().cell(12, 79)), 0x1E);
    // Setting a mode without the keep flag clears the page, and both the mode and the blanks must
    // reach the caller's memory.
    v.set_mode(kModeText80Colour);
    EXPECT_EQ(left.mode, kModeText80Colour);
    EXPECT_EQ(left.text.cells[12 * 80 + 79], kBlankCell);

    // A graphics mode left behind: its pixels were not kept, so the text mode starts clear.
    VideoMemory graphics_left{};
    graphics_left.mode = kModeVga640x480;
    reset_text_memory(graphics_left.text);
    graphics_left.text.cells[0] = make_cell('g', 0x07);
    Video w;
    w.attach(&graphics_left);
    EXPECT_EQ(w.mode(), kModeText80Colour);
    EXPECT_EQ(w.text().cell(0, 0), kBlankCell);
    EXPECT_EQ(graphics_left.mode, kModeText80Colour);
}

TEST(Video, ModesClearKeepAndRefuse) {
    Video v;
    EXPECT_EQ(v.mode(), kModeText80Colour);
    EXPECT_EQ(v.equipment_word() & 0x30, 0x20);
    v.text().set_cell(12, 79, make_cell('q', 0x1E));
    v.text().set_cursor(5, 5);
    // The keep flag saves the cells only; the cursor still goes home.
    EXPECT_TRUE(v.set_mode(kModeText80Grey | kModeKeepContents));
    EXPECT_EQ(v.text().cell(12, 79), make_cell('q', 0x1E));
    EXPECT_EQ(v.text().cursor_row(), 0);
    EXPECT_TRUE(v.set_mode(kModeText80Colour));
    EXPECT_EQ(v.text().cell(12, 79), kBlankCell);
    // One refusal is for the wrong adapter and the other for a mode without a geometry; neither
    // may disturb the current mode.
    EXPECT_FALSE(v.set_mode(kModeText80Mono));
    EXPECT_FALSE(v.set_mode(0x13));
    EXPECT_EQ(v.mode(), kModeText80Colour);

    struct Geometry {
        std::uint8_t mode;
        int w, h, colours;
    };
    const Geometry modes[] = {{kModeCga640, 640, 200, 2},
                              {kModeVga640x480, 640, 480, 16},
                              {kModeVga640x480x2, 640, 480, 2},
                              {kModeEga640x350, 640, 350, 16}};
    for (const Geometry& g : modes) {
        ASSERT_TRUE(v.set_mode(g.mode));
        EXPECT_FALSE(v.text_mode());
        EXPECT_EQ(v.graphics().width(), g.w);
        EXPECT_EQ(v.graphics().height(), g.h);
        EXPECT_EQ(v.graphics().colours(), g.colours);
    }

    Video mono(Adapter::monochrome);
    EXPECT_EQ(mono.mode(), kModeText80Mono);
    EXPECT_EQ(mono.equipment_word() & 0x30, 0x30);
    EXPECT_EQ(mono.text().cursor_shape(), kCursorMono);
    EXPECT_FALSE(mono.set_mode(kModeText80Colour));
}

TEST(Video, VersionMovesWithEveryVisibleChange) {
    Video v;
    std::uint64_t last = v.version();
    // Each call also takes the present version as the new base, so the next call reports only what
    // happened in between.
    auto changed = [&] {
        bool moved = v.version() != last;
        last = v.version();
        return moved;
    };
    v.text().set_cell(0, 0, make_cell('a', 7));
    EXPECT_TRUE(changed());
    v.text().set_cursor(1, 1);
    EXPECT_TRUE(changed());
    v.text().set_cursor_shape(kCursorHidden);
    EXPECT_TRUE(changed());
    v.set_mode(kModeVga640x480);
    EXPECT_TRUE(changed());
    v.graphics().set_pixel(1, 1, 3);
    EXPECT_TRUE(changed());
    v.graphics().touch();
    EXPECT_TRUE(changed());
    // Nothing happened since the previous call, which proves that asking for the version does not
    // move it.
    EXPECT_FALSE(changed());
}

} // namespace
} // namespace qrv::video
