/*
 * Drives the message, help, notice, title bar and progress boxes against the simulated screen and
 * keyboard of ScreenFixture and checks the cells they leave. A box stays open until it gets a key,
 * so the tests look at it in three ways: between msg_show and msg_close, from the port's on_wait
 * callback, or by letting the wait run out of keys and catching KeysExhausted. Comparing the cells
 * before and after shows that a box puts back what it covered. The window stack and the message
 * window are globals, so a test that breaks off an open box must reset them itself.
 */
#include "lib/bios/keyboard.h"
#include "lib/bios/video.h"
#include "lib/window/message_box.h"
#include "lib/window/testing.h"

#include "lib/trap/trap.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_path.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace qrv {
namespace {

TEST(MessageBox, WinErrorShowsTheTextUntilAKey) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {WIN_ERR_EMPTY, "Window stack is empty."},
        {WIN_ERR_NOMEM, "Not enough memory to allocate window."},
        {WIN_ERR_OPEN, "Window already open."},
        {WIN_ERR_NULL, "Null window pointer."},
        {WIN_ERR_FULL, "DOS unable to free memory."},
        {3, "Unknown window error"},
    };
    // Each code is checked twice: msg_show holds the text still for reading, then win_error runs
    // the whole cycle with a key already queued. Code 3 takes the default branch of
    // win_error_text.
    for (const auto& c : cases) {
        ScreenFixture s;
        s.fill_pattern();
        const std::vector<uint16_t> before = s.port.cells();
        // The key is read by the box; the box is open until then, so look at it from msg_show.
        ASSERT_EQ(msg_show(nullptr, win_error_text(c.code), nullptr), WIN_OK);
        EXPECT_EQ(trimmed(s.at(7, 6, 48)), c.text);
        EXPECT_EQ(trimmed(s.at(8, 6, 48)), "Press any key to continue.");
        msg_close();
        EXPECT_EQ(s.port.cells(), before);
        // The key must be queued before the call, since win_error waits for one. That no key is
        // left afterwards shows that it was read.
        s.port.type("x");
        EXPECT_EQ(win_error(c.code), c.code);
        EXPECT_EQ(s.port.keys_left(), 0u) << "a key was awaited";
        EXPECT_EQ(s.port.cells(), before) << "closed again";
    }
    ScreenFixture s;
    EXPECT_EQ(win_error(0), 0);
    EXPECT_EQ(s.port.ticks(), 0u) << "nothing shown for 0";
}

TEST(MessageBox, GeometryAndColour) {
    ScreenFixture s;
    g_config.colour_message = 0x4E;
    s.display_type = DISPLAY_COLOR;
    ASSERT_EQ(msg_show("one", "two", "three"), WIN_OK);
    // A cell holds the attribute in the high byte and the character in the low one, so 0x4E20 is a
    // blank in colour 0x4E. The corner is blank because a shadowed window draws no frame.
    EXPECT_EQ(s.port.read_cell(5, 4), 0x4E20);
    EXPECT_EQ(s.at(6, 6, 3), "one");
    EXPECT_EQ(s.at(7, 6, 3), "two");
    EXPECT_EQ(s.at(8, 6, 5), "three");
    // The box covers rows 5 to 9 and columns 4 to 55. Its shadow takes columns 54 and 55 from row
    // 6 down, and the bottom row.
    EXPECT_EQ(s.port.attr(9, 54), 0x08) << "shadow at the bottom right";
    EXPECT_EQ(s.port.attr(6, 55), 0x08);
    EXPECT_EQ(s.port.attr(5, 55), 0x07) << "the shadow starts one row down";
    msg_close();
}

TEST(MessageBox, LongTextsAreCutToTheBox) {
    for (uint16_t display : {DISPLAY_MONO, DISPLAY_COLOR}) {
        ScreenFixture s;
        s.display_type = display;
        const std::string longer(70, 'L');
        ASSERT_EQ(msg_show(longer.c_str(), nullptr, nullptr), WIN_OK);
        // Text starts in column 6. In colour, columns 54 and 55 are shadow, which leaves 48
        // characters; in monochrome just column 55 is frame, which leaves 49. The 70 characters
        // uncut would run to column 75.
        const int last = display == DISPLAY_COLOR ? 53 : 54; // last column inside the border
        EXPECT_EQ(s.port.chr(6, last), 'L');
        EXPECT_NE(s.port.chr(6, last + 1), 'L') << "display " << display;
        EXPECT_EQ(s.port.chr(6, 56), ' ') << "nothing beyond the box";
        msg_close();
    }
}

// A flag of 1 puts the text of the installed source on the middle line, cut at its line feed; a
// flag of 0 leaves that line empty.
TEST(MessageBox, MsgErrorAddsTheErrorTextAndReturnsTheKey) {
    ScreenFixture s;
    const struct {
        int flag;
        const char* second;
    } cases[] = {
        {1, "Disk full, and a text that goes on"},
        {0, ""},
    };
    for (const auto& c : cases) {
        msg_set_error_text_source(
            [] { return "Disk full, and a text that goes on\nafter a line feed"; });
        std::vector<std::string> seen;
        // Runs while msg_error waits, the one moment when the box can be seen. It must push a key,
        // or the wait would not end; 0x011B is Esc, scan code 1 with character 0x1B.
        s.port.on_wait = [&] {
            for (int r = 6; r <= 8; ++r) {
                seen.push_back(trimmed(s.at(r, 6, 48)));
            }
            s.port.push_key(0x011B);
        };
        EXPECT_EQ(msg_error("Cannot write", c.flag), KEY_ESC);
        EXPECT_EQ(seen, (std::vector<std::string>{"Cannot write", c.second,
                                                  "Press any key to continue."}));
        EXPECT_EQ(win_depth(), 0);
    }
    // The callback holds a reference to a local of the loop, so it must not stay installed after
    // it.
    s.port.on_wait = nullptr;
    msg_set_error_text_source(nullptr);
}

// The first case leaves its error in the DOS layer and sets g_rt_errno to 0, the second has a call
// that succeeds and sets g_rt_errno by hand, and the third has neither and expects an empty line.
TEST(MessageBox, TheErrorTextIsTheLastErrorOfTheDosLayerNeverAResetErrno) {
    ScreenFixture s;
    struct Case {
        const char* what;
        std::function<void()> fail; // leaves the error behind, then errno is reset
        int rt_errno;
        std::string second;
    };
    const Case cases[] = {
        {"a DOS call that failed", [] { (void)dos::host_path("C:\\NO\\SUCH.QRV"); }, 0,
         std::strerror(dos::rt_enoent)},
        {"the run time's error number", [] { (void)dos::host_path("C:\\"); }, dos::rt_eacces,
         std::strerror(dos::rt_eacces)},
        {"no error at all", [] { (void)dos::host_path("C:\\"); }, 0, ""},
    };
    for (const Case& c : cases) {
        c.fail();
        g_rt_errno = c.rt_errno;
        // With errno at 0, a text taken from it would read "Success" on common C libraries, which
        // the last check of the loop looks for.
        errno = 0;
        std::string second;
        s.port.on_wait = [&] {
            second = trimmed(s.at(7, 6, 48));
            s.port.push_key(0x011B);
        };
        msg_error("Cannot open output file:", 1);
        EXPECT_EQ(second, c.second.substr(0, 48)) << c.what;
        EXPECT_EQ(second.find("Success"), std::string::npos) << c.what;
    }
    g_trap_state.reset();
    s.port.on_wait = nullptr;
}

TEST(MessageBox, HelpBoxWithoutMemorySaysSo) {
    ScreenFixture s;
    // This must come before the budget drops to 0: the message box then reuses the buffer it holds
    // and needs no new memory, while the help window cannot get one.
    ASSERT_EQ(win_alloc_save(&g_msg_window), WIN_OK) << "the message box keeps its buffer";
    heap_set_budget(0);
    Window help{0x10, 2, 13, 6, 58, nullptr, nullptr, nullptr, FRAME_DOUBLE};
    // A row of -1 ends the list.
    const ScreenItem items[] = {{1, 2, "Helpful words"}, {-1, 0, nullptr}};
    // No memory: the message box says so (shown while it waits for its key).
    s.port.idle_limit = 1;
    try {
        msg_help_box(&help, items);
        FAIL() << "expected to wait for a key";
    } catch (const bios::MemoryPort::KeysExhausted&) {
    }
    EXPECT_EQ(trimmed(s.at(7, 6, 48)), "Not enough memory to display help.");
    // The throw left the message window on the stack, and win_free refuses a stacked window, so
    // the stack is forgotten first. The state is zeroed below because the record still says it is
    // open.
    g_window_state.reset();
    win_free(&g_msg_window);
    heap_set_budget(-1);
    s.port.idle_limit = 100000;
    g_msg_window.state = 0;

    // With memory: the help box itself, closed and freed after the key.
    s.port.type("k");
    const std::vector<uint16_t> before = s.port.cells();
    msg_help_box(&help, items);
    EXPECT_EQ(s.port.cells(), before);
    // Closing a window of type 0x10 keeps its buffer, so a clear flag shows that msg_help_box also
    // freed it.
    EXPECT_FALSE(help.state & WIN_HAS_BUFFER);
}

TEST(TitleBar, CaptionCentredAndPageAtTheRight) {
    const struct {
        uint16_t display;
        const char* title;
        const char* caption;
        int page;
        int pages;
        uint8_t attr;
    } cases[] = {
        {DISPLAY_COLOR, "403(b)", "Exclusion", 1, 1, 0x1E},
        {DISPLAY_MONO, "Dud U. D. A. Reve", "Screen Presentation Setup", 0, 0, 0x0F},
        {DISPLAY_LCD, "403(b)", "Caption", 2, 12, 0x0F},
    };
    for (const auto& c : cases) {
        ScreenFixture s;
        s.display_type = c.display;
        g_program_title = c.title;
        vid_set_cursor(9, 9);
        win_title_bar(c.caption, c.page, c.pages);
        const std::string bar = s.port.row_text(0);
        const std::string title = c.title;
        EXPECT_EQ(bar.substr(0, title.size()), title);
        // The caption is centred in what the title leaves of the first 65 columns. For "403(b)"
        // and "Exclusion" the field is 65 - 6 = 59 and the pad (59 - 9) / 2 = 25, so the caption
        // starts in column 31. An odd rest rounds down: 48 - 25 = 23 gives 11.
        const int field = 65 - static_cast<int>(title.size());
        const std::string caption = c.caption;
        const size_t pad = static_cast<size_t>(field - static_cast<int>(caption.size())) / 2;
        EXPECT_EQ(bar.substr(title.size() + pad, caption.size()), caption) << c.caption;
        const std::string page =
            c.page > 0 ? "(Page " + std::to_string(c.page) + " of " + std::to_string(c.pages) + ")"
                       : "";
        EXPECT_EQ(trimmed(bar).substr(trimmed(bar).size() - page.size()), page);
        EXPECT_EQ(bar.size(), 80u);
        for (int col = 0; col < 80; ++col) {
            ASSERT_EQ(s.port.attr(0, col), c.attr) << col;
        }
        int row = 0;
        int col = 0;
        // The bar must leave both the cursor shape, which is the return value, and the position
        // set before the call; 909 is row 9, column 9.
        EXPECT_EQ(vid_get_cursor(&row, &col), 0x0607);
        EXPECT_EQ(row * 100 + col, 909);
    }
    g_message_box_state.reset();
}

TEST(ProgressBox, OpensOnceAndClosesOnlyWhenOnTop) {
    ScreenFixture s;
    const std::vector<uint16_t> before = s.port.cells();
    win_progress_open();
    EXPECT_EQ(win_top(), &g_progress_window);
    EXPECT_EQ(s.port.chr(5, 4), 0xC9);
    Window above{0x90, 30, 15, 2, 5, nullptr, nullptr, nullptr, FRAME_NONE};
    win_open(&above);
    // Does nothing here, because another window is on top; closing the top one instead would take
    // away the wrong window.
    win_progress_close();
    EXPECT_EQ(win_depth(), 2) << "not closed below another window";
    win_close();
    win_progress_close();
    EXPECT_EQ(win_depth(), 0);
    EXPECT_FALSE(g_progress_window.state & WIN_HAS_BUFFER);
    EXPECT_EQ(s.port.cells(), before);
}

TEST(NoticeBox, ShowsVersionAndLineUntilAKey) {
    ScreenFixture s;
    std::snprintf(g_notice_version, sizeof g_notice_version, "%s", "Version 1.03");
    g_notice_line = "Licensed to the agency";
    s.port.idle_limit = 1;
    try {
        scr_notice_box();
        FAIL() << "expected to wait for a key";
    } catch (const bios::MemoryPort::KeysExhausted&) {
    }
    EXPECT_NE(s.port.row_text(6).find("Version 1.03"), std::string::npos);
    EXPECT_NE(s.port.row_text(7).find("Licensed to the agency"), std::string::npos);
    EXPECT_NE(s.port.row_text(8).find("Press any key to continue."), std::string::npos);
    g_message_box_state.reset();
}

} // namespace
} // namespace qrv
