/*
 * Runs the popup menu, the bar menu, the display type menu and the status lines against a
 * simulated screen and keyboard, and checks the answer, the picture and the state left behind.
 * Keys are either queued before the call or pushed from the on_wait handler, which runs while a
 * menu waits and so can read the screen with the menu still open. The bar menu cases share a chain
 * of three file-level items, and a case that changes one puts it back itself, because the fixture
 * resets nothing but g_menu_state.
 */
#include "lib/bios/keyboard.h"
#include "lib/bios/video.h"
#include "lib/menu/help_hook.h"
#include "lib/menu/menus.h"
#include "lib/window/testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qrv {
namespace {

// Queues the keys before the menu runs. The menu calls block until they are answered, so a
// sequence has to end with a key that leaves the menu.
void push(ScreenFixture& s, const std::vector<unsigned>& codes) {
    for (unsigned c : codes) {
        s.port.push_key(key_word(c));
    }
}

// Each case starts from the menus' state at program start (no viewer, no kept flag, the windows
// closed) and leaves it so.
struct MenuTest : ::testing::Test {
    MenuTest() { g_menu_state.reset(); }
    ~MenuTest() override { g_menu_state.reset(); }
};
using PopupMenu = MenuTest;
using BarMenu = MenuTest;
using DisplayTypeMenu = MenuTest;

// Entry 0 is the title, and answers count from the entry after it: Apple is 0, Banana 1, Avocado
// 2, Cherry 3 and apricot 4. The lower-case apricot is there for the letter search.
const char* const kFruit[] = {"Choose a fruit", "Apple", "Banana", "Avocado", "Cherry", "apricot"};

TEST_F(PopupMenu, GeometryTitlesAndSeparator) {
    for (uint16_t display : {DISPLAY_MONO, DISPLAY_COLOR}) {
        ScreenFixture s;
        s.display_type = display;
        std::vector<std::string> rows;
        // The menu is closed again when menu_popup returns, so the rows are copied during the
        // wait; the Enter pushed at the end lets the call finish.
        s.port.on_wait = [&] {
            for (int r = 0; r < 25; ++r) {
                rows.push_back(s.port.row_text(r));
            }
            s.port.push_key(key_word(KEY_ENTER));
        };
        // The two -1 before the start index ask for centring. Enter without a move answers the
        // start choice, 2.
        const int chosen = menu_popup(kFruit, 6, 5, -1, -1, 2, -1, &s.colour);
        EXPECT_EQ(chosen, 2);
        // width 16 (longest 14 + 2), height 9, centred: column 32, row max((25 - 9) / 4, 1) = 4
        ASSERT_EQ(rows.size(), 25u);
        // Each text is centred in the 16 columns: the title has (16 - 14) / 2 = 1 space before it,
        // Apple (16 - 5) / 2 = 5.
        EXPECT_EQ(trimmed(rows[5].substr(32, 16)), " Choose a fruit");
        EXPECT_EQ(trimmed(rows[7].substr(32, 16)), "     Apple") << "choices centred";
        if (display == DISPLAY_MONO) {
            // The frame lies outside the 16 by 9 interior, so it begins at column 31, is 18 wide
            // and runs from row 3 to row 13.
            EXPECT_EQ(rows[3].substr(31, 18), "\xDA" + std::string(16, '\xC4') + "\xBF");
            EXPECT_EQ(rows[6].substr(31, 18), "\xC3" + std::string(16, '\xC4') + "\xB4");
            EXPECT_EQ(rows[13].substr(31, 18), "\xC0" + std::string(16, '\xC4') + "\xD9");
        } else {
            EXPECT_EQ(rows[6].substr(31, 18), " " + std::string(16, '\xC4') + " ")
                << "with a shadow the separator runs inside";
        }
        EXPECT_EQ(win_depth(), 0);
        EXPECT_EQ(s.port.cells(), std::vector<uint16_t>(25 * 80, bios::kBlankCell))
            << "closed again";
    }
}

// Both runs move from 0 to 2, so the last key alone decides between the Esc value 99 and the
// choice.
TEST_F(PopupMenu, EscAnswersTheEscValueEvenAfterMoving) {
    ScreenFixture s;
    push(s, {KEY_DOWN, KEY_DOWN, KEY_ESC});
    EXPECT_EQ(menu_popup(kFruit, 6, 5, 3, 3, 0, 99, &s.colour), 99);
    push(s, {KEY_DOWN, KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(menu_popup(kFruit, 6, 5, 3, 3, 0, 99, &s.colour), 2);
}

TEST_F(PopupMenu, LetterSearch) {
    // The typed letter is upper-cased and compared with the current choice's first letter as
    // stored. If they are equal the search goes on after that choice, otherwise it restarts at the
    // first. From Avocado (2), 'A' finds apricot (4); its stored 'a' differs from 'A', so a second
    // 'A' restarts and finds Apple (0).
    const struct {
        const char* name;
        int start;
        std::vector<unsigned> keys;
        int chosen;
    } cases[] = {
        {"from the first when the current one has another letter", 1, {'a', KEY_ENTER}, 0},
        {"a lower-case letter is upper-cased", 3, {'c', KEY_ENTER}, 3},
        {"from the current one, after it", 0, {'A', KEY_ENTER}, 2},
        {"after the current one; a stored lower-case letter matches", 2, {'A', KEY_ENTER}, 4},
        {"a current choice stored in lower case restarts from the first",
         2,
         {'A', 'A', KEY_ENTER},
         0},
        {"a choice stored in lower case matches but does not start the search after it",
         4,
         {'A', KEY_ENTER},
         0},
        {"no match keeps the selection", 1, {'Z', KEY_ENTER}, 1},
    };
    for (const auto& c : cases) {
        ScreenFixture s;
        push(s, c.keys);
        EXPECT_EQ(menu_popup(kFruit, 6, 5, 3, 3, c.start, -1, &s.colour), c.chosen) << c.name;
        // A letter key makes no sound, even 'Z', which finds nothing.
        EXPECT_TRUE(s.port.tones().empty()) << c.name;
    }
}

TEST_F(PopupMenu, HelpTopicOnlyWhileTheMenuRuns) {
    ScreenFixture s;
    std::vector<std::string> shown;
    g_help_file = "TSAX.HLP";
    // The viewer holds a reference to the local vector, so it must not outlive the test body as
    // the installed one; the fixture's reset takes it away.
    menu_set_help_viewer([&shown](const char* file, const char* topic) {
        shown.push_back(std::string(file) + ":" + topic);
    });
    push(s, {KEY_F1, KEY_ENTER});
    menu_popup_help("Fruit", kFruit, 6, 5, 3, 3, 0, -1, &s.colour);
    push(s, {KEY_F1, KEY_ENTER});
    // The same viewer is still installed here, but this call names no topic, so F1 falls through
    // to list navigation and adds nothing to shown.
    menu_popup(kFruit, 6, 5, 3, 3, 0, -1, &s.colour);
    EXPECT_EQ(shown, (std::vector<std::string>{"TSAX.HLP:Fruit"}));
    EXPECT_EQ(s.port.tones().size(), 1u) << "F1 without a topic navigates, and beeps";
}

TEST_F(PopupMenu, WithoutAViewerF1SaysThatNoHelpIsThere) {
    for (const bool installed_before : {false, true}) {
        ScreenFixture s;
        if (installed_before) {
            // A viewer installed and taken away again leaves the menus as they start.
            menu_set_help_viewer([](const char*, const char*) { ADD_FAILURE() << "viewer ran"; });
            menu_set_help_viewer(nullptr);
        }
        std::string box;
        int waits = 0;
        s.port.on_wait = [&] {
            // The first wait is the menu's and gets F1. The second is the message box's, so its
            // text is copied then, and Enter closes it. The third is the menu's again, where Enter
            // picks the start choice, 1.
            if (waits++ == 1) {
                box = s.port.text();
            }
            s.port.push_key(key_word(waits == 1 ? KEY_F1 : KEY_ENTER));
        };
        EXPECT_EQ(menu_popup_help("Fruit", kFruit, 6, 5, 3, 3, 1, -1, &s.colour), 1);
        EXPECT_NE(box.find("Help is not available."), std::string::npos) << installed_before;
        EXPECT_EQ(win_depth(), 0) << installed_before;
    }
}

int g_ran = 0;
// Read by the second item's callback each time it is asked, so a case can hide that item by
// setting 0 before it opens the menu.
int g_enabled_b = 1;

// Each item points to the next one, so they are defined from last to first; the menu order is a,
// b, c.
BarMenuItem g_item_c{"Cee item", [] { g_ran = 3; }, nullptr, nullptr};
BarMenuItem g_item_b{"Bee, a longer item", [] { g_ran = 2; }, [] { return g_enabled_b; },
                     &g_item_c};
BarMenuItem g_item_a{"Aye", [] { g_ran = 1; }, nullptr, &g_item_b};

TEST_F(BarMenu, SizesPerDisplayAndEnabledItems) {
    // Width comes from the longest enabled text and height from the number of enabled items. With
    // b hidden the longest is "Cee item", 8 long, so a colour display gets 8 + 6 = 14 by 2 + 3 =
    // 5. Monochrome and LCD displays add two columns and one row less.
    const struct {
        uint16_t display;
        int enabled_b;
        int width;
        int height;
    } cases[] = {
        {DISPLAY_COLOR, 1, 18 + 6, 3 + 3},
        {DISPLAY_MONO, 1, 18 + 4, 3 + 2},
        {DISPLAY_COLOR, 0, 8 + 6, 2 + 3},
        {DISPLAY_LCD, 0, 8 + 4, 2 + 2},
    };
    for (const auto& c : cases) {
        ScreenFixture s;
        s.display_type = c.display;
        g_enabled_b = c.enabled_b;
        std::string row1;
        std::string status;
        s.port.on_wait = [&] {
            row1 = s.port.row_text(1);
            status = trimmed(s.port.row_text(23));
            s.port.push_key(key_word(KEY_ESC));
        };
        menu_bar_run_left(&g_item_a);
        // The window record keeps its size after closing, so it can be read here, while its buffer
        // flag must be gone.
        EXPECT_EQ(g_bar_window.width, c.width);
        EXPECT_EQ(g_bar_window.height, c.height);
        EXPECT_EQ(row1.substr(12, 3), "Aye");
        EXPECT_EQ(status,
                  "F1=Help                    Move selection bar to highlight desired activity.");
        EXPECT_EQ(g_last_key, 0) << "leaving with Esc leaves g_last_key at 0";
        EXPECT_EQ(win_depth(), 0);
        EXPECT_FALSE(g_bar_window.state & WIN_HAS_BUFFER);
    }
    // The flag is not part of g_menu_state, so the last case's 0 would otherwise hide the item in
    // later tests.
    g_enabled_b = 1;
}

TEST_F(BarMenu, EnterRunsTheEnabledItemAfterClosing) {
    // With b hidden, Down from a lands on c. Up on the first item wraps to the last. PgDn leaves
    // the menu without running an item, as Esc does, and g_ran then keeps its 0.
    const struct {
        int enabled_b;
        std::vector<unsigned> keys;
        int ran;
    } cases[] = {
        {1, {KEY_DOWN, KEY_ENTER}, 2}, {0, {KEY_DOWN, KEY_ENTER}, 3}, {1, {'c', KEY_ENTER}, 3},
        {1, {KEY_UP, KEY_ENTER}, 3},   {1, {KEY_DOWN, KEY_ESC}, 0},   {1, {KEY_PGDN}, 0},
    };
    for (const auto& c : cases) {
        ScreenFixture s;
        g_enabled_b = c.enabled_b;
        g_ran = 0;
        push(s, c.keys);
        menu_bar_run(&g_item_a);
        EXPECT_EQ(g_ran, c.ran);
        EXPECT_EQ(g_last_key, 0);
    }
    ScreenFixture s;
    g_enabled_b = 1;
    // Static, so that the lambda can write to it without a capture.
    static int depth_seen = -1;
    g_item_a.action = [] { depth_seen = win_depth(); };
    push(s, {KEY_ENTER});
    menu_bar_run(&g_item_a);
    EXPECT_EQ(depth_seen, 0) << "the menu window is closed before the action runs";
    g_item_a.action = [] { g_ran = 1; };
}

TEST_F(BarMenu, KeepsTheFormsChangedFlagAndIgnoresAnEmptyMenu) {
    ScreenFixture s;
    int changed = 1;
    // The registered flag gets its value back after the action: the item sets it to 0, and it
    // reads 1 once menu_bar_run returns.
    menu_bar_keep_flag(&changed);
    g_item_a.action = [] {};
    BarMenuItem setter{"Set", nullptr, nullptr, nullptr};
    static int* flag = nullptr;
    flag = &changed;
    setter.action = [] { *flag = 0; };
    push(s, {KEY_ENTER});
    menu_bar_run(&setter);
    EXPECT_EQ(changed, 1);
    // A menu whose one item is disabled has nothing to show, so the call returns without opening a
    // window.
    BarMenuItem hidden{"Hidden", nullptr, [] { return 0; }, nullptr};
    menu_bar_run(&hidden);
    EXPECT_EQ(s.port.ticks(), 0u) << "no window, no key";
    EXPECT_EQ(win_depth(), 0);
    g_item_a.action = [] { g_ran = 1; };
}

TEST_F(DisplayTypeMenu, GeometryChoiceAndEsc) {
    const struct {
        uint16_t before;
        std::vector<unsigned> keys;
        uint16_t after;
        int changed;
        uint16_t popup;
    } cases[] = {
        {DISPLAY_MONO, {KEY_DOWN, KEY_ENTER}, DISPLAY_COLOR, 1, 0x21},
        {DISPLAY_COLOR, {KEY_ESC}, DISPLAY_COLOR, 0, 0x99},
        {DISPLAY_COLOR, {KEY_DOWN, KEY_ESC}, DISPLAY_COLOR, 0, 0x99},
        {DISPLAY_COLOR, {'L', KEY_ENTER}, DISPLAY_LCD, 1, 0x70},
        {DISPLAY_LCD, {KEY_HOME, KEY_ENTER}, DISPLAY_MONO, 1, 0x70},
    };
    for (const auto& c : cases) {
        ScreenFixture s;
        g_config.display_type = c.before;
        // 0x99 marks the popup colour as untouched. Enter on another type loads that type's
        // colours over it; after Esc it must still be there, even when the bar was moved first.
        g_config.colour_popup = 0x99;
        std::vector<std::string> rows;
        std::vector<uint8_t> attrs;
        const std::vector<unsigned> keys = c.keys;
        size_t next = 0;
        s.port.on_wait = [&] {
            // The picture is taken at the first wait, before a key has moved the bar.
            if (rows.empty()) {
                for (int r = 0; r < 25; ++r) {
                    rows.push_back(s.port.row_text(r));
                }
                attrs.push_back(s.port.attr(9, 30));
            }
            if (next < keys.size()) {
                s.port.push_key(key_word(keys[next++]));
            }
        };
        scr_display_type_menu();
        EXPECT_EQ(g_config.display_type, c.after);
        EXPECT_EQ(g_display_changed, c.changed);
        EXPECT_EQ(g_config.colour_popup, c.popup);
        // "Select Display Type" is 19 long: the menu is 21 wide at column 40 - 9 = 31, row 8,
        // framed in the monochrome style.
        ASSERT_EQ(rows.size(), 25u);
        EXPECT_EQ(rows[7].substr(30, 23), "\xDA" + std::string(21, '\xC4') + "\xBF");
        EXPECT_EQ(rows[9].substr(31, 21), " Select Display Type ");
        // The type's number is also its place in the menu, so Color (1) stands in row 12. The
        // texts share one left edge, set by the longest: (21 - 10) / 2 = 5.
        EXPECT_EQ(trimmed(rows[11 + c.before].substr(31, 21)),
                  "     " + trimmed(std::string(c.before == 0   ? "Monochrome"
                                                : c.before == 1 ? "Color"
                                                                : "LCD")))
            << "starts on the type in use";
        EXPECT_EQ(attrs[0], 0x07);
    }
}

TEST(StatusLines, PaddedToTheWholeRow) {
    ScreenFixture s;
    // Fills the row with 'A' in attribute 0x1F, so that both leftover characters and changed
    // attributes would show.
    for (int c = 0; c < 80; ++c) {
        s.port.write_cell(23, c, 0x1F41);
    }
    scr_status_lines("left", nullptr);
    EXPECT_EQ(s.port.row_text(23), "left" + std::string(76, ' '));
    EXPECT_EQ(s.port.attr(23, 79), 0x1F) << "attributes stay";
    EXPECT_EQ(s.port.row_text(24), std::string(80, ' '));
    EXPECT_EQ(s.port.cursor_shape(), 0x0607);
}

} // namespace
} // namespace qrv
