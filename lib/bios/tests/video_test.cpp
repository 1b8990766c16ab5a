/*
 * Checks the screen routines by what they leave on a ScopedMemoryPort. A test places the cursor,
 * calls the vid_ routines and then reads the port's own cells, so most checks don't depend on the
 * library's reading side. A cell holds the attribute in its high byte and the character in its low
 * byte, and the tests count on a screen of 25 rows by 80 columns.
 */
#include "lib/bios/testing.h"
#include "lib/bios/video.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace qrv {
namespace {

// The row text has to reach col, since substr() throws when it starts past the end.
std::string cells_text(const bios::MemoryPort& port, int row, int col, int n) {
    return port.row_text(row).substr(static_cast<size_t>(col), static_cast<size_t>(n));
}

TEST(WriteNumber, CommasDecimalsAndZeroFill) {
    const struct {
        const char* text;
        int wanted;
        int present;
        int zero_fill;
        const char* shown;
    } cases[] = {
        {"-1234567", 0, 0, 0, "-1,234,567"},
        {"12.5", 2, 1, 1, "12.50"},
        {"12.5", 2, 1, 0, "12.5"},
        {"1234.56", 2, 2, 1, "1,234.56"},
        {"-123", 0, 0, 0, "-123"},
        {"-123456", 0, 0, 0, "-123,456"},
        {"999", 0, 0, 0, "999"},
        {"1000", 3, 0, 1, "1,000000"}, // fill digits go after the text as given
        {"0", 0, 0, 0, "0"},
    };
    for (const auto& c : cases) {
        bios::ScopedMemoryPort port;
        vid_set_cursor(5, 40);
        const int n = static_cast<int>(std::strlen(c.text));
        // The routine wants the address of the last character, because it works from right to
        // left.
        vid_write_number(c.text + n - 1, n, c.wanted, c.present, c.zero_fill);
        const std::string shown = c.shown;
        const int width = static_cast<int>(shown.size());
        // The number ends in the cursor's column, 40, so a text of 10 characters such as
        // -1,234,567 starts at 41 - 10 = 31.
        EXPECT_EQ(cells_text(port, 5, 41 - width, width), shown) << c.text;
        EXPECT_EQ(port.chr(5, 40 - width), ' ') << c.text << ": nothing left of the number";
        EXPECT_EQ(port.chr(5, 41), ' ') << c.text << ": nothing right of the cursor";
        int row = -1;
        int col = -1;
        EXPECT_EQ(vid_get_cursor(&row, &col), 0x0607) << "shape restored";
        // Row 5 and column 40 are folded into one number, 5 x 100 + 40.
        EXPECT_EQ(row * 100 + col, 540) << "cursor put back";
    }
}

TEST(Cells, WritesKeepOrSetAttributesAsNamed) {
    bios::ScopedMemoryPort port;
    vid_set_cursor(2, 3);
    vid_write_char_attr_n(0x1E, 'x', 4); // cursor stays
    vid_write_char('A');                 // keeps attribute 1E, moves right
    EXPECT_EQ(port.attr(2, 3), 0x1E);
    EXPECT_EQ(port.chr(2, 3), 'A');
    vid_repeat_char('-', 2); // from column 4, keeps attributes
    EXPECT_EQ(cells_text(port, 2, 3, 5), "A--x ");
    EXPECT_EQ(port.attr(2, 5), 0x1E);
    // vid_repeat_char() left the cursor in column 4, so this covers columns 4 to 6. 0x1E already
    // contains bit 0x08 and keeps its value.
    vid_highlight_cells(3);
    EXPECT_EQ(port.attr(2, 4), 0x1E | 0x08);
    EXPECT_EQ(port.attr(2, 6), 0x1E | 0x08);
    EXPECT_EQ(port.attr(2, 7), 0x07) << "only n cells";
    int row = 0;
    int col = 0;
    vid_get_cursor(&row, &col);
    EXPECT_EQ(col, 7) << "highlighting moves right";
    vid_set_cursor(2, 4);
    // Columns 4 and 5 lose bit 0x08, which turns 0x1E into 0x16; column 6 is beyond the two cells.
    vid_unhighlight_cells(2);
    EXPECT_EQ(port.attr(2, 4), 0x16);
    EXPECT_EQ(port.attr(2, 6), 0x1E);
    vid_set_cursor(2, 3);
    vid_set_cells_attr(2, 0x70);
    // Only the attribute is replaced: the low bytes are still 0x41, the A, and 0x2D, the dash.
    EXPECT_EQ(port.read_cell(2, 3), 0x7041);
    EXPECT_EQ(port.read_cell(2, 4), 0x702D);
}

TEST(Cells, WritesOffTheScreenAreDropped) {
    bios::ScopedMemoryPort port;
    const std::vector<uint16_t> before = port.cells();
    vid_set_cursor(24, 78);
    // Of the ten cells only columns 78 and 79 exist; the rest must not wrap to another row.
    vid_write_char_attr_n(0x4F, '#', 10);
    vid_set_cursor(-1, 5);
    vid_write_string("hidden");
    vid_set_cursor(3, -2);
    // The two characters fall in columns -2 and -1, just short of the visible edge.
    vid_write_string("ab");
    std::vector<uint16_t> after = port.cells();
    EXPECT_EQ(port.read_cell(24, 78), 0x4F23);
    EXPECT_EQ(port.read_cell(24, 79), 0x4F23);
    // Blanking the two cells that were rightly written lets one comparison prove that nothing else
    // changed.
    after[24 * 80 + 78] = after[24 * 80 + 79] = bios::kBlankCell;
    EXPECT_EQ(after, before);
}

TEST(Cells, SaveAndRestoreRoundTrip) {
    bios::ScopedMemoryPort port;
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            // Each cell gets its own value, at most 1999 x 7 = 13993, so a cell restored to the
            // wrong place would show.
            port.write_cell(r, c, static_cast<uint16_t>((r * 80 + c) * 7));
        }
    }
    const std::vector<uint16_t> before = port.cells();
    uint16_t saved[6 * 12];
    // Rows 20 to 25 and columns 72 to 83 are asked for. Cells off the screen still take their
    // place in the buffer, which keeps the restore in step.
    vid_save_rect(saved, 20, 72, 6, 12); // runs past the bottom right
    vid_clear_screen(0x1F);
    EXPECT_EQ(port.read_cell(0, 0), 0x1F20);
    vid_restore_rect(saved, 20, 72, 6, 12);
    EXPECT_EQ(port.read_cell(20, 72), before[20 * 80 + 72]);
    EXPECT_EQ(port.read_cell(24, 79), before[24 * 80 + 79]);
    EXPECT_EQ(port.read_cell(19, 72), 0x1F20);
}

TEST(Scroll, UpDownAndClear) {
    bios::ScopedMemoryPort port;
    for (int r = 0; r < 5; ++r) {
        port.write_cell(r, 0, static_cast<uint16_t>(0x0700 | ('a' + r)));
    }
    // Scrolling up by 2 moves c to the top row and fills rows 3 and 4 with blanks of attribute
    // 0x17.
    vid_scroll_window(0, 0, 4, 0, 0x17, 2);
    EXPECT_EQ(port.row_text(0)[0], 'c');
    EXPECT_EQ(port.row_text(2)[0], 'e');
    EXPECT_EQ(port.read_cell(3, 0), 0x1720);
    // A negative count scrolls down: row 0 becomes the new blank, and row 4 receives the 0x1720
    // that stood in row 3.
    vid_scroll_window(0, 0, 4, 0, 0x20, -1);
    EXPECT_EQ(port.read_cell(0, 0), 0x2020);
    EXPECT_EQ(port.row_text(1)[0], 'c');
    EXPECT_EQ(port.read_cell(4, 0), 0x1720);
    // A count of 0 clears the window, here with bounds beyond the screen on every side.
    vid_scroll_window(-5, -5, 30, 100, 0x30, 0);
    EXPECT_EQ(port.read_cell(24, 79), 0x3020);
}

TEST(Modes, OnlyTextModesAreKept) {
    const struct {
        int mode;
        int kept;
    } cases[] = {{2, 2}, {3, 3}, {7, 7}, {0, 3}, {1, 3}, {4, 3}, {6, 3}, {0x12, 3}};
    // Modes 0 and 1 are text modes too, but of 40 columns, and are replaced by 3 like the graphics
    // modes.
    for (const auto& c : cases) {
        bios::ScopedMemoryPort port;
        port.set_video_mode(c.mode);
        scr_text_mode();
        EXPECT_EQ(port.video_mode(), c.kept) << c.mode;
    }
}

TEST(Misc, MemSwapExchangesBytes) {
    char a[] = "abcdef";
    char b[] = "uvwxyz";
    // Stopping after 4 bytes leaves the tails and the terminators in place, so both arrays remain
    // valid strings.
    mem_swap(a, b, 4);
    EXPECT_STREQ(a, "uvwxef");
    EXPECT_STREQ(b, "abcdyz");
}

} // namespace
} // namespace qrv
