/*
 * Drives list_run and list_run_sparse over a small framed window with scripted keys and checks the
 * final selection, the visible items, the beeps and the highlight bar. ListHarness builds the
 * screen, the item texts, the open window and a PickList whose callbacks draw a text and read a
 * key. Most behaviour sits in tables of start, keys and expected result. Cases about the picture
 * sample it from on_wait, and cases about callback answers replace the harness's key callback
 * before running the list.
 */
#include "lib/bios/keyboard.h"
#include "lib/bios/video.h"
#include "lib/menu/pick_list.h"
#include "lib/window/testing.h"
#include "lib/window/window_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qrv {
namespace {

constexpr uint16_t kQuit = 'q'; // the test's own key: the callback leaves the list on it

// A list of "Item n" texts in a framed window at row 2, column 10: the first item at row 3,
// column 12, the bar 20 wide.
struct ListHarness {
    ScreenFixture s;
    std::vector<std::string> texts;
    // Pointers into the strings of texts, or null for a gap; list.items points at this array, so
    // neither vector may change size while the list is in use.
    std::vector<const char*> items;
    Window w;
    PickList list;

    ListHarness(int count, int rows, int bar_width, std::vector<int> null_items = {}) {
        for (int i = 0; i < count; ++i) {
            texts.push_back("Item " + std::to_string(i));
        }
        // The pointers are taken in a second pass, once texts has stopped growing: a reallocation
        // would move the strings and leave earlier pointers dangling.
        for (const auto& t : texts) {
            items.push_back(t.c_str());
        }
        for (int i : null_items) {
            items[static_cast<size_t>(i)] = nullptr;
        }
        // The interior is two columns wider on the left than the list needs and has one row above
        // it, so top_row 1 and column 2 give screen row 2 + 1 = 3 and column 10 + 2 = 12.
        w = Window{0x10, 10, 2, rows + 2, 30, &s.colour, nullptr, nullptr, FRAME_DOUBLE};
        list.count = static_cast<uint16_t>(count);
        list.rows = static_cast<uint8_t>(rows);
        list.bar_width = static_cast<uint8_t>(bar_width);
        list.top_row = 1;
        list.column = 2;
        list.items = items.data();
        list.draw = [](void* all, int i) {
            const char* t = static_cast<const char* const*>(all)[i];
            // Padding to 20 columns wipes what the row showed before scrolling, and a null item is
            // drawn as a blank row.
            win_printf("%-20s", t ? t : "");
        };
        list.key = [](void*, int) {
            g_last_key = kbd_get_key();
            return g_last_key == kQuit ? LIST_LEAVE : LIST_NAVIGATE;
        };
        EXPECT_EQ(win_open(&w), WIN_OK);
    }

    void keys(const std::vector<unsigned>& codes) {
        for (unsigned c : codes) {
            s.port.push_key(key_word(c));
        }
    }
    // The text on the list's first visible row.
    std::string top_text() const {
        // An all-blank row gives npos, and npos + 1 is 0, so the result is then the empty string.
        std::string t = s.at(3, 12, 20);
        return t.substr(0, t.find_last_not_of(' ') + 1);
    }
    size_t beeps() const { return s.port.tones().size(); }
};

// One run: selection is what list_run returns, top the index of the item on the first visible row
// afterwards.
struct NavCase {
    const char* name;
    int count;
    int rows;
    int bar; // 0: page mode
    int start;
    std::vector<unsigned> keys;
    int selection;
    int top;
    size_t beeps;
    uint16_t last_key; // the key that left the list
};

TEST(ListNavigation, Table) {
    const unsigned U = KEY_UP, D = KEY_DOWN, PU = KEY_PGUP, PD = KEY_PGDN, H = KEY_HOME,
                   E = KEY_END, q = kQuit;
    // A list that fits its rows wraps at both ends, and PgUp and PgDn leave it. A longer one beeps
    // at its ends and scrolls just enough to keep the bar visible: twelve Downs over 10 rows give
    // item 12 with 12 - 9 = 3 on top. In page mode the selection is the top item and stops at
    // count - rows: with 25 items in 10 rows, two PgDn go to 10 and then 15, and PgUp returns to
    // 5.
    const NavCase cases[] = {
        {"5 in 7: Up on the first wraps to the last", 5, 7, 20, 0, {U, q}, 4, 0, 0, q},
        {"5 in 7: Down on the last wraps to the first", 5, 7, 20, 4, {D, q}, 0, 0, 0, q},
        {"5 in 7: PgDn leaves", 5, 7, 20, 2, {PD}, 2, 0, 0, KEY_PGDN},
        {"5 in 7: PgUp leaves", 5, 7, 20, 2, {PU}, 2, 0, 0, KEY_PGUP},
        {"5 in 7: Esc leaves", 5, 7, 20, 3, {KEY_ESC}, 3, 0, 0, KEY_ESC},
        {"20 in 10: End shows items 10 to 19", 20, 10, 20, 0, {E, q}, 19, 10, 0, q},
        {"20 in 10: Down on the last beeps", 20, 10, 20, 0, {E, D, q}, 19, 10, 1, q},
        {"20 in 10: Up on the first beeps", 20, 10, 20, 0, {U, q}, 0, 0, 1, q},
        {"20 in 10: Down scrolls one at a time",
         20,
         10,
         20,
         0,
         {D, D, D, D, D, D, D, D, D, D, D, D, q},
         12,
         3,
         0,
         q},
        {"20 in 10: PgDn then PgDn to the last", 20, 10, 20, 0, {PD, q}, 10, 10, 0, q},
        {"20 in 10: second PgDn goes to the last", 20, 10, 20, 0, {PD, PD, q}, 19, 10, 0, q},
        {"20 in 10: third PgDn beeps", 20, 10, 20, 0, {PD, PD, PD, q}, 19, 10, 1, q},
        {"20 in 10: PgUp on the first beeps", 20, 10, 20, 0, {PU, q}, 0, 0, 1, q},
        {"20 in 10: PgUp from 15", 20, 10, 20, 15, {PU, q}, 5, 0, 0, q},
        {"20 in 10: PgUp from 4 goes to 0", 20, 10, 20, 4, {PU, q}, 0, 0, 0, q},
        {"20 in 10: Home, then Home beeps", 20, 10, 20, 7, {H, H, q}, 0, 0, 1, q},
        {"20 in 10: a start past the end is the last", 20, 10, 20, 40, {q}, 19, 10, 0, q},
        {"other keys beep", 20, 10, 20, 3, {'x', KEY_F5, q}, 3, 0, 2, q},
        {"page mode: Down moves the top by one", 20, 10, 0, 0, {D, D, q}, 2, 2, 0, q},
        {"page mode: Down stops at the last page",
         20,
         10,
         0,
         0,
         {D, D, D, D, D, D, D, D, D, D, D, q},
         10,
         10,
         1,
         q},
        {"page mode: End shows the last page", 20, 10, 0, 0, {E, q}, 10, 10, 0, q},
        {"page mode: PgDn then PgUp", 25, 10, 0, 0, {PD, PD, PU, q}, 5, 5, 0, q},
        {"page mode: a fitting list does not wrap", 5, 7, 0, 0, {U, D, q}, 0, 0, 2, q},
    };
    for (const auto& c : cases) {
        ListHarness h(c.count, c.rows, c.bar);
        h.keys(c.keys);
        // A value no case would select, so that a list which forgot to restore the selection of
        // the list around it would be caught.
        g_list_sel = 77;
        const int n = list_run(&h.list, c.start);
        EXPECT_EQ(n, c.selection) << c.name;
        EXPECT_EQ(h.top_text(), "Item " + std::to_string(c.top)) << c.name;
        EXPECT_EQ(h.beeps(), c.beeps) << c.name;
        EXPECT_EQ(g_last_key, c.last_key) << c.name;
        EXPECT_EQ(g_list_sel, 77) << c.name << ": the outer selection is restored";
        // A key left over would mean that the list ended before the script did.
        EXPECT_EQ(h.s.port.keys_left(), 0u) << c.name;
    }
}

TEST(ListDisplay, BarAttributesAndScrollArrows) {
    ListHarness h(20, 10, 20);
    std::vector<std::vector<uint8_t>> bar_attrs;
    std::vector<std::string> arrows;
    std::vector<std::vector<uint8_t>> edge;
    int waits = 0;
    // Runs at three waits: after the first drawing, after Down and after End. The last key pushed
    // is the test's own, so next is not read past its end.
    h.s.port.on_wait = [&] {
        // The screen as the list shows it when it waits for each key.
        std::vector<uint8_t> attrs;
        for (int r = 0; r < 10; ++r) {
            attrs.push_back(h.s.port.attr(3 + r, 12));
        }
        bar_attrs.push_back(attrs);
        // The arrows stand in column 11, left of the items, on the first and last visible rows. At
        // the top of the list just the down arrow (0x19) shows, after End just the up arrow
        // (0x18).
        arrows.push_back(
            {static_cast<char>(h.s.port.chr(3, 11)), static_cast<char>(h.s.port.chr(12, 11))});
        // The bar covers columns 12 to 31, so these are its last cell and the first one beyond it.
        edge.push_back({h.s.port.attr(3, 31), h.s.port.attr(3, 32)});
        const unsigned next[] = {KEY_DOWN, KEY_END, kQuit};
        h.s.port.push_key(key_word(next[waits++]));
    };
    list_run(&h.list, 0);
    const uint8_t hi = 0x71; // 1F with colours exchanged, intensity cleared
    ASSERT_EQ(bar_attrs.size(), 3u);
    EXPECT_EQ(bar_attrs[0],
              (std::vector<uint8_t>{hi, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F}));
    EXPECT_EQ(bar_attrs[1],
              (std::vector<uint8_t>{0x1F, hi, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F}));
    EXPECT_EQ(bar_attrs[2],
              (std::vector<uint8_t>{0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, hi}))
        << "End from a bar on row 1 leaves no second bar behind";
    EXPECT_EQ(arrows[0], std::string(" \x19"));
    EXPECT_EQ(arrows[2], std::string("\x18 "));
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(h.s.port.attr(3 + r, 12), 0x1F) << "the bar is taken away on leaving";
    }
    EXPECT_EQ(edge[0], (std::vector<uint8_t>{0x71, 0x1F})) << "the bar is 20 wide";
    // The handler refers to locals that are destroyed before h, so it is removed while they still
    // exist.
    h.s.port.on_wait = nullptr;
}

TEST(ListDisplay, MonochromeHighlight) {
    // In colour the two halves change places and bits 0x88 are dropped: 0xCE becomes 0xEC, then
    // 0x64, the same as for 0x4E. On monochrome the answer is 0x70, except for 0x70 itself, which
    // would not stand out and gives 0x07.
    const struct {
        int mono;
        uint8_t normal;
        uint8_t highlight;
    } cases[] = {{0, 0x1F, 0x71}, {0, 0x70, 0x07}, {0, 0x4E, 0x64}, {0, 0xCE, 0x64},
                 {1, 0x07, 0x70}, {1, 0x0F, 0x70}, {1, 0x70, 0x07}};
    for (const auto& c : cases) {
        g_mono = c.mono;
        EXPECT_EQ(list_highlight_attr(c.normal), c.highlight) << int(c.normal);
    }
    // g_mono is global, and the last cases leave it at 1.
    g_mono = 0;
}

TEST(ListActions, AnswersOfTheKeyCallback) {
    // Leaving with 16 keeps the bar; 32 re-reads the count; a callback may move the selection.
    {
        ListHarness h(5, 5, 20);
        h.list.key = [](void*, int) {
            g_last_key = kbd_get_key();
            return LIST_LEAVE_KEEP_BAR;
        };
        h.keys({KEY_ENTER});
        EXPECT_EQ(list_run(&h.list, 2), 2);
        // Item 2 is at screen row 3 + 2 = 5.
        EXPECT_EQ(h.s.port.attr(5, 12), 0x71) << "the bar stays";
    }
    {
        ListHarness h(5, 5, 20);
        // The callback is handed just the items, so it reaches the count through a captured
        // pointer.
        PickList* l = &h.list;
        h.list.key = [l](void*, int index) {
            g_last_key = kbd_get_key();
            if (g_last_key == 'd') {
                --l->count;
                return LIST_COUNT_CHANGED;
            }
            if (g_last_key == 'm') {
                g_list_sel = index - 2;
                return LIST_HANDLED;
            }
            return g_last_key == kQuit ? LIST_LEAVE : LIST_NAVIGATE;
        };
        // End selects 4. Each 'd' removes the last item, and the selection is pulled back to 3 and
        // then 2. 'm' sets g_list_sel to 2 - 2 = 0, which the engine takes over although the
        // answer asks for nothing more.
        h.keys({KEY_END, 'd', 'd', 'm', kQuit});
        EXPECT_EQ(list_run(&h.list, 0), 0) << "End, the count cut twice, then moved up by two";
    }
    {
        ListHarness h(2, 5, 20);
        PickList* l = &h.list;
        h.list.key = [l](void*, int) {
            g_last_key = kbd_get_key();
            --l->count;
            return LIST_COUNT_CHANGED;
        };
        // The count goes from 2 to 1, which keeps the list running, and then to 0, which ends it.
        // No further key is queued, so a list that went on would have to wait.
        h.keys({'d', 'd'});
        list_run(&h.list, 0);
        EXPECT_EQ(h.s.port.keys_left(), 0u) << "a count of 0 leaves";
    }
    {
        ListHarness h(5, 5, 20);
        h.list.key = [](void*, int) {
            g_last_key = kbd_get_key();
            // 200 contains the bits of 64 and 8, yet it must neither navigate nor redraw: answers
            // are compared as whole values.
            return 200; // unknown answers do nothing
        };
        h.keys({KEY_DOWN, KEY_ESC});
        // Esc would leave the list if it were navigated by. It is swallowed instead, the list
        // waits for a third key, and the port gives up with the exception.
        h.s.port.idle_limit = 3;
        EXPECT_THROW(list_run(&h.list, 0), bios::MemoryPort::KeysExhausted);
    }
}

TEST(ListRun, NoItemsReturnsAtOnce) {
    ListHarness h(0, 5, 20);
    // The queued key must still be there afterwards, which shows that the key callback was not
    // called.
    h.keys({KEY_DOWN});
    EXPECT_EQ(list_run(&h.list, 0), 0);
    EXPECT_EQ(h.s.port.keys_left(), 1u);
}

TEST(SparseList, UpAndDownSkipNullItems) {
    const unsigned U = KEY_UP, D = KEY_DOWN, q = kQuit;
    // From 2 with 3 and 4 null, Down passes both and wraps to 0. In the list of 20 in 10 there is
    // no wrap, so Down from 5 finds nulls up to the end, returns to 5 and beeps once. With one
    // real item, Down goes round to that item again and counts as a move, without a beep.
    const struct {
        const char* name;
        int count;
        int rows;
        std::vector<int> nulls;
        int start;
        std::vector<unsigned> keys;
        int selection;
        size_t beeps;
    } cases[] = {
        {"skips a null", 5, 5, {1}, 0, {D, q}, 2, 0},
        {"skips nulls and wraps", 5, 5, {3, 4}, 2, {D, q}, 0, 0},
        {"skips up and wraps", 5, 5, {0, 4}, 1, {U, q}, 3, 0},
        {"cannot move: stays where it started",
         20,
         10,
         {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
         5,
         {D, q},
         5,
         1},
        {"all null: one turn, then stays", 4, 5, {0, 1, 2, 3}, 0, {D, U, q}, 0, 2},
        {"one item among nulls comes back to itself", 3, 5, {1, 2}, 0, {D, q}, 0, 0},
    };
    for (const auto& c : cases) {
        ListHarness h(c.count, c.rows, 20, c.nulls);
        h.keys(c.keys);
        EXPECT_EQ(list_run_sparse(&h.list, c.start), c.selection) << c.name;
        EXPECT_EQ(h.beeps(), c.beeps) << c.name;
    }
}

} // namespace
} // namespace qrv
