/*
 * Checks the window stack, borders, shadows, save buffers and text output by opening windows on a
 * simulated 80 x 25 screen and comparing its cells. A typical test takes a copy of the cells,
 * opens windows built by boxed, writes through the win_ calls, which act on the top window, and
 * closes in reverse order. Two things decide most expected values: type bit 7, which puts the
 * border outside the window's rectangle, and the display type, which chooses between frame and
 * shadow. Windows without bit 7 keep their save buffer after closing, so these tests free them
 * where buffers or memory are counted.
 */
#include "lib/bios/video.h"
#include "lib/window/testing.h"
#include "lib/window/window_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace qrv {
namespace {

// Left comes before top and height before width here, while a WinRect starts with top. The two
// null members are the hooks, and the colour is passed by address, so it must outlive the window.
Window boxed(uint8_t type, int left, int top, int height, int width, const uint16_t* colour,
             Frame frame = FRAME_DOUBLE) {
    return Window{type, left, top, height, width, colour, nullptr, nullptr, frame};
}

// Checks which windows get a shadow and which cells they cover in total, for a window at column 1,
// row 2. With bit 7, a frame adds a cell on each side, so 5 x 20 becomes 7 x 22 starting at row 1,
// column 0; a shadow adds one row below and two columns at the right, so it becomes 6 x 22 with
// the same corner.
TEST(WindowBorder, ShadowOrFrameTable) {
    const struct {
        uint16_t display;
        uint8_t type;
        // Width stands before height in this table, the reverse of the order boxed takes them in.
        int width;
        int height;
        Frame frame;
        bool shadow;
        WinRect outer;
    } cases[] = {
        // colour display: framed windows of at most 78 x 24 take a shadow
        {DISPLAY_COLOR, 0x10, 76, 20, FRAME_DOUBLE, true, {2, 1, 20, 76}},
        {DISPLAY_COLOR, 0x10, 80, 20, FRAME_DOUBLE, false, {2, 1, 20, 80}},
        {DISPLAY_COLOR, 0x10, 78, 25, FRAME_DOUBLE, false, {2, 1, 25, 78}},
        {DISPLAY_COLOR, 0x10, 20, 5, FRAME_NONE, false, {2, 1, 5, 20}},
        // type bit 7: the border lies outside; a shadow only with the shadow bit
        {DISPLAY_COLOR, 0x90, 20, 5, FRAME_SINGLE, false, {1, 0, 7, 22}},
        {DISPLAY_COLOR, 0x90, 20, 5, FRAME_SINGLE_SHADOW, true, {2, 1, 6, 22}},
        {DISPLAY_COLOR, 0x90, 20, 5, FRAME_NONE, false, {2, 1, 5, 20}},
        // monochrome and LCD: the frame always
        {DISPLAY_MONO, 0x10, 76, 20, FRAME_DOUBLE, false, {2, 1, 20, 76}},
        {DISPLAY_LCD, 0x10, 76, 20, FRAME_DOUBLE, false, {2, 1, 20, 76}},
        {DISPLAY_LCD, 0x90, 20, 5, FRAME_SINGLE_SHADOW, false, {1, 0, 7, 22}},
    };
    for (const auto& c : cases) {
        ScreenFixture s;
        s.display_type = c.display;
        Window w = boxed(c.type, 1, 2, c.height, c.width, &s.colour, c.frame);
        // The window has not been opened, so both calls work out the border from the type, size
        // and display rather than from a recorded state.
        EXPECT_EQ(win_takes_shadow(w), c.shadow)
            << int(c.display) << " " << int(c.type) << " " << c.width << "x" << c.height;
        const WinRect o = win_outer_rect(w);
        EXPECT_EQ((std::vector<int>{o.top, o.left, o.height, o.width}),
                  (std::vector<int>{c.outer.top, c.outer.left, c.outer.height, c.outer.width}))
            << int(c.display) << " " << int(c.type) << " " << c.width << "x" << c.height;
    }
}

TEST(WindowDraw, FrameCharactersAndColour) {
    ScreenFixture s;
    // Covers rows 3 to 6 and columns 10 to 15. The expected bytes are the double line characters
    // of the PC character set.
    Window w = boxed(0x10, 10, 3, 4, 6, &s.colour);
    ASSERT_EQ(win_open(&w), WIN_OK);
    EXPECT_EQ(s.at(3, 10, 6), "\xC9\xCD\xCD\xCD\xCD\xBB");
    EXPECT_EQ(s.at(4, 10, 6), "\xBA    \xBA");
    EXPECT_EQ(s.at(6, 10, 6), "\xC8\xCD\xCD\xCD\xCD\xBC");
    for (int r = 3; r < 7; ++r) {
        for (int c = 10; c < 16; ++c) {
            EXPECT_EQ(s.port.attr(r, c), 0x1F);
        }
    }
    // One cell to the left of the window and one below it keep the screen's own attribute.
    EXPECT_EQ(s.port.attr(3, 9), 0x07);
    EXPECT_EQ(s.port.attr(7, 10), 0x07);
    // WIN_SHADOWED is in the mask but not in the expected value, so it must be clear.
    EXPECT_EQ(w.state & (WIN_OPEN | WIN_ON_TOP | WIN_HAS_BUFFER | WIN_SHADOWED),
              WIN_OPEN | WIN_ON_TOP | WIN_HAS_BUFFER);
}

// The window spans rows 3 to 6 and columns 10 to 17. Inside that, the shadow takes columns 16 and
// 17 from row 4 and row 6 from column 12, which leaves 3 x 6 cells for the window itself.
TEST(WindowDraw, ShadowDarkensRightColumnsAndBottomRowKeepingCharacters) {
    ScreenFixture s;
    s.display_type = DISPLAY_COLOR;
    s.fill_pattern();
    const std::vector<uint16_t> before = s.port.cells();
    Window w = boxed(0x10, 10, 3, 4, 8, &s.colour);
    ASSERT_EQ(win_open(&w), WIN_OK);
    EXPECT_TRUE(w.state & WIN_SHADOWED);
    for (int r = 3; r < 7; ++r) {
        for (int c = 10; c < 18; ++c) {
            const bool shadow_cols = c >= 16 && r >= 4;
            const bool shadow_row = r == 6 && c >= 12;
            const bool shadow = shadow_cols || shadow_row;
            // The pattern gives the cells under the shadow known characters, so the test can tell
            // a changed attribute from an overwritten cell.
            const uint16_t old = before[static_cast<size_t>(r * 80 + c)];
            if (shadow) {
                EXPECT_EQ(s.port.read_cell(r, c), (0x0800 | (old & 0xFF))) << r << "," << c;
            } else if (c >= 16 || r == 6) {
                // These are the corners the shadow leaves out: columns 16 and 17 of row 3, and
                // columns 10 and 11 of row 6.
                EXPECT_EQ(s.port.read_cell(r, c), old) << r << "," << c << " stays as it was";
            } else {
                EXPECT_EQ(s.port.read_cell(r, c), 0x1F20) << r << "," << c;
            }
        }
    }
}

TEST(WindowDraw, ColorVariableGivesShadowAttributeSeven) {
    ScreenFixture s;
    s.display_type = DISPLAY_COLOR;
    setenv("COLOR", "1", 1);
    // Must follow setenv: the attribute is looked up once and remembered in the window state, and
    // the reset makes the next shadow look it up again.
    g_window_state.reset();
    Window w = boxed(0x10, 0, 0, 3, 10, &s.colour);
    ASSERT_EQ(win_open(&w), WIN_OK);
    // Row 1, column 9 is the first shadowed row and the last column of a 3 x 10 window at the
    // origin.
    EXPECT_EQ(s.port.attr(1, 9), 0x07);
    unsetenv("COLOR");
    win_close();
    win_free(&w);
    ASSERT_EQ(win_open(&w), WIN_OK);
    EXPECT_EQ(s.port.attr(1, 9), 0x07) << "looked up once a run";
    win_close();
    // Frees the buffer while the state still knows it; the record then starts the next open
    // without a slot.
    win_free(&w);
    g_window_state.reset();
    ASSERT_EQ(win_open(&w), WIN_OK);
    EXPECT_EQ(s.port.attr(1, 9), 0x08) << "looked up again after a reset";
}

TEST(WindowStack, ErrorCodes) {
    ScreenFixture s;
    // Closing with an empty stack gives plain 1, where win_pop gives a WIN_ERR_ code.
    EXPECT_EQ(win_close(), 1) << "closing with no window open";
    EXPECT_EQ(win_pop(), WIN_ERR_EMPTY);
    EXPECT_EQ(win_open(nullptr), WIN_ERR_NULL);
    EXPECT_EQ(win_draw(nullptr), WIN_ERR_NULL);
    EXPECT_EQ(win_free(nullptr), WIN_ERR_NULL);
    EXPECT_EQ(win_push(nullptr), WIN_ERR_NULL);

    Window once = boxed(0x10, 0, 0, 3, 10, &s.colour);
    ASSERT_EQ(win_open(&once), WIN_OK);
    EXPECT_EQ(win_open(&once), WIN_ERR_OPEN) << "open twice";
    EXPECT_EQ(win_draw(&once), WIN_ERR_OPEN);
    EXPECT_EQ(win_free(&once), WIN_ERR_OPEN);
    Window closed = boxed(0x10, 0, 0, 3, 10, &s.colour);
    // win_push does not open a window. It takes one that is already open, or a backdrop, which may
    // be stacked without being drawn or having a buffer.
    EXPECT_EQ(win_push(&closed), WIN_ERR_OPEN) << "a closed window that is not a backdrop";
    Window backdrop = boxed(WIN_TYPE_BACKDROP, 0, 0, 25, 80, &s.colour);
    EXPECT_EQ(win_push(&backdrop), WIN_OK);
    EXPECT_EQ(win_top(), &backdrop);
    // The backdrop has no save buffer, so closing it takes it off the stack without restoring
    // cells, and the window below becomes the top one again.
    EXPECT_EQ(win_close(), 0);
    EXPECT_EQ(win_top(), &once);
    EXPECT_TRUE(once.state & WIN_ON_TOP);
    EXPECT_EQ(win_close(), 0);
    EXPECT_EQ(win_free(&once), WIN_OK);
    EXPECT_EQ(win_buffers_in_use(), 0);
}

// The stack holds 20 windows. The depth is checked before a buffer is reserved, so the refused
// window must come away without one.
TEST(WindowStack, TwentyFirstOpenFailsWithoutTouchingTheScreen) {
    ScreenFixture s;
    std::vector<Window> ws(21, boxed(0x90, 5, 5, 3, 10, &s.colour));
    for (int i = 0; i < 20; ++i) {
        ws[static_cast<size_t>(i)].left = i;
        ASSERT_EQ(win_open(&ws[static_cast<size_t>(i)]), WIN_OK) << i;
    }
    const std::vector<uint16_t> before = s.port.cells();
    EXPECT_EQ(win_open(&ws[20]), WIN_ERR_FULL);
    EXPECT_EQ(s.port.cells(), before);
    EXPECT_EQ(win_depth(), 20);
    EXPECT_FALSE(ws[20].state & WIN_HAS_BUFFER);
}

// There are 21 save slots, one more than the stack is deep, so they can run out while no window is
// open. win_alloc_save takes slots without opening anything.
TEST(WindowStack, AllSaveSlotsInUse) {
    ScreenFixture s;
    std::vector<Window> ws(22, boxed(0x10, 0, 0, 3, 10, &s.colour));
    for (int i = 0; i < 21; ++i) {
        ASSERT_EQ(win_alloc_save(&ws[static_cast<size_t>(i)]), WIN_OK) << i;
    }
    EXPECT_EQ(win_open(&ws[21]), WIN_ERR_FULL);
    EXPECT_EQ(win_free(&ws[3]), WIN_OK);
    EXPECT_EQ(win_open(&ws[21]), WIN_OK) << "a freed slot is used again";
    // Slots are numbered from 1 and the first free one is taken, so ws[3] held slot 4 and ws[21]
    // gets it.
    EXPECT_EQ(ws[21].save_slot, 4);
    win_close();
    // The window just closed has type 0x10 and still holds its buffer. Freeing ws[3] a second time
    // does no harm, as it has none.
    for (auto& w : ws) {
        win_free(&w);
    }
    EXPECT_EQ(win_buffers_in_use(), 0);
}

TEST(WindowStack, NoMemoryForTheSaveBuffer) {
    ScreenFixture s;
    Window w = boxed(0x10, 0, 0, 5, 10, &s.colour);
    // Without bit 7 the saved area is the window's own 5 x 10 cells at two bytes a cell, 100
    // bytes. One byte less must make the open fail before it draws.
    heap_set_budget(5 * 10 * 2 - 1);
    const std::vector<uint16_t> before = s.port.cells();
    EXPECT_EQ(win_open(&w), WIN_ERR_NOMEM);
    EXPECT_EQ(s.port.cells(), before);
    heap_set_budget(5 * 10 * 2);
    EXPECT_EQ(win_open(&w), WIN_OK);
    EXPECT_EQ(heap_left(), 0);
    win_close();
    win_free(&w);
    // win_close left the buffer with the window; it is win_free that returns the 100 bytes.
    EXPECT_EQ(heap_left(), 100);
}

// The four windows overlap, and two of them reach past the screen's edges, so this covers saving,
// clipped drawing and restoring together, with a shadow and with frames.
TEST(WindowStack, OpenAndCloseLeaveTheScreenAsItWas) {
    for (uint16_t display : {DISPLAY_MONO, DISPLAY_COLOR}) {
        ScreenFixture s;
        s.display_type = display;
        s.fill_pattern();
        vid_set_cursor(7, 9);
        const std::vector<uint16_t> before = s.port.cells();
        Window a = boxed(0x10, 2, 2, 10, 40, &s.colour);
        Window b = boxed(0x90, 30, 6, 5, 30, &s.colour, FRAME_SINGLE_SHADOW);
        Window c = boxed(0x90, -3, 20, 8, 90, &s.colour, FRAME_SINGLE); // beyond every edge
        Window d = boxed(0x10, 70, -2, 10, 20, &s.colour);
        for (Window* w : {&a, &b, &c, &d}) {
            ASSERT_EQ(win_open(w), WIN_OK);
            win_goto(1, 1);
            win_puts("some text that runs well past the right edge of every window here");
        }
        // Closing goes from the top down. A buffer holds what was on the screen when its window
        // opened, including the windows below, so another order would bring back stale cells.
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(win_close(), 0);
        }
        EXPECT_EQ(s.port.cells(), before) << "display " << display;
        int row = 0;
        int col = 0;
        vid_get_cursor(&row, &col);
        // Each window notes the cursor as it opens and puts it back as it closes, so the last
        // close returns to row 7, column 9.
        EXPECT_EQ(row * 100 + col, 709);
        // The two left over belong to a and d, of type 0x10; b and c gave theirs back on closing.
        EXPECT_EQ(win_buffers_in_use(), 2) << "windows without type bit 7 keep their buffers";
        win_free(&a);
        win_free(&d);
    }
}

// Both border kinds are run because an ordinary close releases the buffer of a bit 7 window, while
// a keeping close must not.
TEST(WindowStack, CloseKeepLeavesTheWindowShownAndItsBuffer) {
    for (uint8_t type : {uint8_t{0x10}, uint8_t{0x90}}) {
        ScreenFixture s;
        s.fill_pattern();
        const std::vector<uint16_t> before = s.port.cells();
        Window w = boxed(type, 5, 5, 4, 10, &s.colour);
        ASSERT_EQ(win_open(&w), WIN_OK);
        const std::vector<uint16_t> drawn = s.port.cells();
        EXPECT_EQ(win_close_keep(), 0);
        EXPECT_EQ(s.port.cells(), drawn) << int(type);
        EXPECT_EQ(win_depth(), 0);
        EXPECT_EQ(w.state & (WIN_OPEN | WIN_HAS_BUFFER), WIN_HAS_BUFFER) << int(type);
        EXPECT_EQ(win_close_keep(), 1) << "no window left";
        // The second open saves the screen as it is now, with the window already on it. That is
        // why the close below brings back the drawn window and not the first screen.
        ASSERT_EQ(win_open(&w), WIN_OK) << "the kept buffer serves the next open";
        win_close();
        EXPECT_EQ(s.port.cells(), drawn) << "the cells saved at the second open come back";
        win_free(&w);
        // Shows that opening changed the screen; otherwise the comparisons above would prove
        // nothing.
        EXPECT_NE(before, drawn);
    }
}

// The window is 3 x 10 at row 10, column 20. With its shadow the saved area is 4 x 12: rows 10 to
// 13 and columns 20 to 31. A cell written outside it could not be put back by closing.
TEST(WindowStack, NothingIsWrittenOutsideTheSavedArea) {
    ScreenFixture s;
    s.display_type = DISPLAY_COLOR;
    s.fill_pattern();
    const std::vector<uint16_t> before = s.port.cells();
    Window w = boxed(0x90, 20, 10, 3, 10, &s.colour, FRAME_SINGLE_SHADOW);
    ASSERT_EQ(win_open(&w), WIN_OK);
    const WinRect o = win_outer_rect(w);
    // The writes and the clear start above and to the left of the window and run past its other
    // sides, so clipping is tried in each direction.
    win_goto(-5, -5);
    win_puts("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    for (int r = 0; r < 10; ++r) {
        win_goto(r - 2, -3);
        win_puts("yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy");
    }
    win_clear_rect(-4, -4, 20, 40, 1);
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            if (!o.contains(r, c)) {
                ASSERT_EQ(s.port.read_cell(r, c), before[static_cast<size_t>(r * 80 + c)])
                    << r << "," << c;
            }
        }
    }
}

// Window coordinates count from the window's own top and left. Without bit 7 the frame is part of
// the window, so text starts at row 1, column 1; with it the frame lies at -1 and text starts at
// 0, 0.
TEST(WindowCoordinates, BothBorderKinds) {
    ScreenFixture s;
    Window inside = boxed(0x10, 10, 5, 6, 20, &s.colour);
    ASSERT_EQ(win_open(&inside), WIN_OK);
    win_goto(0, 0);
    EXPECT_EQ(vid_read_cell() & 0xFF, 0xC9) << "row 0, column 0 is the top-left frame cell";
    win_goto(1, 2);
    // Row 1, column 2 of a window at row 5, column 10 is screen row 6, column 12. After two
    // characters the cursor is at row 1, column 4, checked below as 104.
    win_puts("Hi");
    EXPECT_EQ(s.at(6, 12, 2), "Hi");
    int row = 0;
    int col = 0;
    win_get_cursor(&row, &col);
    EXPECT_EQ(row * 100 + col, 104);

    Window outside = boxed(0x90, 40, 5, 6, 20, &s.colour, FRAME_SINGLE);
    ASSERT_EQ(win_open(&outside), WIN_OK);
    win_goto(0, 0);
    win_puts("In");
    EXPECT_EQ(s.at(5, 40, 2), "In") << "row 0, column 0 is the first cell inside";
    // The window starts at row 5, column 40, so its outside frame has its corner at row 4, column
    // 39.
    EXPECT_EQ(s.port.chr(4, 39), 0xDA) << "row and column -1 address the border";
    win_goto(-1, -1);
    EXPECT_EQ(vid_read_cell() & 0xFF, 0xDA);
}

TEST(WindowText, NextLineAndItems) {
    ScreenFixture s;
    Window framed = boxed(0x10, 10, 5, 8, 30, &s.colour);
    ASSERT_EQ(win_open(&framed), WIN_OK);
    // The row of -1 ends the list, so the text of that entry is not written.
    const ScreenItem items[] = {{1, 2, "one"}, {3, 4, "three"}, {-1, 0, "never"}};
    win_put_items(items);
    EXPECT_EQ(s.at(6, 12, 3), "one");
    EXPECT_EQ(s.at(8, 14, 5), "three");
    win_goto(2, 7);
    EXPECT_EQ(vid_cursor_next_line(), 0);
    int row = 0;
    int col = 0;
    win_get_cursor(&row, &col);
    EXPECT_EQ(col, 1) << "a framed window starts its lines in column 1";
    win_close();
    win_free(&framed);

    Window plain = boxed(0x10, 10, 5, 8, 30, &s.colour, FRAME_NONE);
    ASSERT_EQ(win_open(&plain), WIN_OK);
    win_goto(2, 7);
    vid_cursor_next_line();
    win_get_cursor(&row, &col);
    // Without a frame, lines start in column 0: from row 2 the cursor goes to row 3, column 0.
    EXPECT_EQ(row * 100 + col, 300);
    win_close();
    win_free(&plain);
    // With no window open the call returns 1 instead of 0.
    EXPECT_EQ(vid_cursor_next_line(), 1);
}

TEST(WindowText, PrintfGoesThroughTheLibraryFormatter) {
    ScreenFixture s;
    Window w = boxed(0x10, 0, 0, 5, 40, &s.colour);
    ASSERT_EQ(win_open(&w), WIN_OK);
    win_goto(1, 1);
    // %= is an addition of the library's own formatter that centres: "mid" in 10 columns gets 3
    // blanks before and 4 after, the odd one going to the right.
    win_printf("[%=10s][%5d]", "mid", 42);
    EXPECT_EQ(s.at(1, 1, 19), "[   mid    ][   42]");
    win_close();
    win_free(&w);
}

// One wrapping example. The width and height include the frame or shadow, and start_col is the
// window column the first line begins in.
struct WrapCase {
    const char* name;
    uint16_t display;
    int width;
    int height;
    int start_col;
    const char* text;
    std::vector<std::string> rows; // the rows from row 1 as written, trailing blanks cut
};

TEST(WindowText, WrappedOutput) {
    // A 14 wide framed window has 12 text columns. "alpha beta gamma delta" reaches "alpha beta g"
    // there, so it breaks at the blank before "gamma", and that blank is dropped. In the last case
    // a height of 4 leaves two text rows, and "ee ff" is not written. In the colour case the text
    // starts in column 1 of columns 0 to 11, which leaves 11.
    const WrapCase cases[] = {
        {"fits at once", DISPLAY_MONO, 20, 6, 1, "short text", {"short text"}},
        {"breaks at the last blank",
         DISPLAY_MONO,
         14,
         6,
         1,
         "alpha beta gamma delta",
         {"alpha beta", "gamma delta"}},
        {"drops the hyphen at the break",
         DISPLAY_MONO,
         14,
         6,
         1,
         "wellington-knownst",
         {"wellington", "knownst"}},
        {"splits a long word without losing a character",
         DISPLAY_MONO,
         8,
         6,
         1,
         "abcdefghijklmnop",
         {"abcdef", "ghijkl", "mnop"}},
        {"a colour display leaves room for the shadow",
         DISPLAY_COLOR,
         14,
         6,
         1,
         "alpha beta gamma",
         {"alpha beta", "gamma"}},
        {"a line that fits exactly is not broken",
         DISPLAY_MONO,
         12,
         6,
         1,
         "ten chars!",
         {"ten chars!"}},
        {"the cursor column shortens the first line",
         DISPLAY_MONO,
         16,
         6,
         5,
         "aaa bbb ccc ddd",
         {"    aaa bbb", "ccc ddd"}},
        {"stops at the last row", DISPLAY_MONO, 8, 4, 1, "aa bb cc dd ee ff", {"aa bb", "cc dd"}},
    };
    for (const auto& c : cases) {
        ScreenFixture s;
        s.display_type = c.display;
        Window w = boxed(0x10, 0, 0, c.height, c.width, &s.colour);
        ASSERT_EQ(win_open(&w), WIN_OK);
        win_goto(1, c.start_col);
        EXPECT_EQ(win_put_wrapped(c.text), 1);
        const WinRect in = win_inner_rect(w);
        std::vector<std::string> rows;
        // Reading starts at row 1, where the text began, on both displays; the end follows the
        // inner area, which starts at row 1 with a frame and at row 0 with a shadow.
        for (int r = 1; r < in.top + in.height; ++r) {
            // Reading starts in column 1, so a text that began in column 5 shows four leading
            // blanks.
            std::string t = trimmed(s.at(r, 1, in.width));
            if (!t.empty()) {
                rows.push_back(t);
            }
        }
        EXPECT_EQ(rows, c.rows) << c.name;
        // A shadowed window has no frame to check. In the framed ones, text running one row too
        // far would overwrite this bottom line.
        if (c.display == DISPLAY_MONO) {
            EXPECT_EQ(s.port.chr(c.height - 1, 1), 0xCD) << c.name << ": frame kept";
        }
        win_close();
        win_free(&w);
    }
    ScreenFixture s;
    EXPECT_EQ(win_put_wrapped("text"), 0) << "no window";
}

TEST(WindowText, ClearKeepsTheBorderAsDrawn) {
    for (uint16_t display : {DISPLAY_MONO, DISPLAY_COLOR}) {
        ScreenFixture s;
        s.display_type = display;
        Window w = boxed(0x10, 0, 0, 5, 20, &s.colour);
        ASSERT_EQ(win_open(&w), WIN_OK);
        const std::vector<uint16_t> drawn = s.port.cells();
        const WinRect in = win_inner_rect(w);
        for (int r = in.top; r < in.top + in.height; ++r) {
            // For a type 0x10 window the inner rectangle and win_goto count from the same corner,
            // so its values can be used as they are: 1, 1 with a frame and 0, 0 with a shadow.
            win_goto(r, in.left);
            win_puts(std::string(static_cast<size_t>(in.width), '#'));
        }
        EXPECT_NE(s.port.cells(), drawn);
        win_clear();
        EXPECT_EQ(s.port.cells(), drawn) << "display " << display;
        win_close();
        win_free(&w);
    }
}

// With two windows the swap does nothing and b stays on top. With three it exchanges c and b and
// moves the WIN_ON_TOP flag along.
TEST(WindowStack, SwapTopNeedsThreeWindows) {
    ScreenFixture s;
    Window a = boxed(0x90, 0, 1, 2, 5, &s.colour);
    Window b = boxed(0x90, 10, 1, 2, 5, &s.colour);
    Window c = boxed(0x90, 20, 1, 2, 5, &s.colour);
    win_open(&a);
    win_open(&b);
    win_swap_top();
    EXPECT_EQ(win_top(), &b);
    win_open(&c);
    win_swap_top();
    EXPECT_EQ(win_top(), &b);
    EXPECT_TRUE(b.state & WIN_ON_TOP);
    EXPECT_FALSE(c.state & WIN_ON_TOP);
}

TEST(WindowHooks, OpenAndReactivateHooksRun) {
    ScreenFixture s;
    // Static, so that the lambdas can count without a capture. They are set to 0 again below
    // because statics keep their values if the test is run more than once in a process.
    static int opened = 0;
    static int reactivated = 0;
    opened = reactivated = 0;
    Window below = boxed(0x90, 0, 1, 2, 5, &s.colour);
    below.on_reactivate = [] { ++reactivated; };
    Window above = boxed(0x90, 10, 1, 2, 5, &s.colour);
    above.on_open = [] { ++opened; };
    win_open(&below);
    win_open(&above);
    EXPECT_EQ(opened, 1);
    // Covering a window does not run its hook; being uncovered by a close does.
    EXPECT_EQ(reactivated, 0);
    win_close();
    EXPECT_EQ(reactivated, 1);
}

} // namespace
} // namespace qrv
