/*
 * Builds the pop-up and bar menus on the list engine and writes the two status lines. Each menu
 * measures its texts, opens its shared window, fills a PickList with a draw and a key function,
 * and runs it. The key functions read one key into g_last_key, move the selection by writing
 * g_list_sel, and answer with a list action; keys they do not handle go on to the engine's
 * navigation. g_menu_state carries the help topic and the first bar item to these functions, so
 * both must be set before the list runs.
 */
#include "lib/menu/menus.h"

#include "lib/bios/bios_port.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/video.h"
#include "lib/menu/help_hook.h"
#include "lib/window/message_box.h"
#include "lib/window/screen_settings.h"
#include "lib/window/window_text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace qrv {

namespace {

char upper(int ch) {
    return static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
}

// Reads a key into g_last_key, a lower-case letter upper-cased.
unsigned read_menu_key() {
    // The mask undoes the sign extension of char: where char is signed, code 200 leaves upper() as
    // -56 and is stored as 200 again.
    g_last_key = upper(kbd_get_key()) & 0xFF;
    return g_last_key;
}

// The letter search of the menus: from the item after the current one when that one starts with
// the letter and is not the last, else from the first; one full turn. -1 when nothing matches.
int letter_search(int count, int current, char letter, const auto& text_of) {
    const char* cur = text_of(current);
    const bool after = cur && cur[0] == letter && current < count - 1;
    const int from = after ? current + 1 : 0;
    for (int k = 0; k < count; ++k) {
        // The modulo wraps the search: with 4 items and from = 2 it tries 2, 3, 0, 1, so the
        // current item comes last.
        const int i = (from + k) % count;
        const char* t = text_of(i);
        if (t && upper(static_cast<unsigned char>(t[0])) == letter) {
            return i;
        }
    }
    return -1;
}

bool is_letter(unsigned key) {
    return key >= 'A' && key <= 'Z';
}

int string_width(const char* s) {
    return s ? static_cast<int>(std::strlen(s)) : 0;
}

// ---- pop-up menu

ListAction popup_key(void* items, int index, int count) {
    const unsigned key = read_menu_key();
    if (is_letter(key)) {
        auto text_of = [items](int i) { return static_cast<const char* const*>(items)[i]; };
        if (const int found = letter_search(count, index, static_cast<char>(key), text_of);
            found >= 0) {
            // The engine reads g_list_sel back after this function returns, so writing it moves
            // the bar. Without a match it keeps its value and the list is only redrawn.
            g_list_sel = found;
        }
        return LIST_REDRAW;
    }
    if (key == KEY_ENTER) {
        return LIST_LEAVE;
    }
    // Without a topic F1 goes on to the engine, which beeps as it does for other keys it has no
    // use for.
    if (key == KEY_F1 && g_menu_state.popup_topic) {
        menu_show_help(g_menu_state.popup_topic);
        return LIST_HANDLED;
    }
    return LIST_NAVIGATE;
}

// ---- bar menu

bool shown(const BarMenuItem* it) {
    return !it->enabled || it->enabled();
}

// The n-th enabled item (past the end: the last enabled one).
BarMenuItem* enabled_item(int n) {
    // Positions count shown items only, to match the list indexes of menu_bar_run. With A, a
    // hidden B and C, n = 1 gives C, and so does n = 2. The result is null only when no item is
    // shown.
    BarMenuItem* last = nullptr;
    for (BarMenuItem* it = g_menu_state.bar_first; it; it = it->next) {
        if (shown(it)) {
            if (n-- == 0) {
                return it;
            }
            last = it;
        }
    }
    return last;
}

ListAction bar_key(int index, int count) {
    const unsigned key = read_menu_key();
    if (is_letter(key)) {
        auto text_of = [](int i) {
            const BarMenuItem* it = enabled_item(i);
            return it ? it->text : nullptr;
        };
        if (const int found = letter_search(count, index, static_cast<char>(key), text_of);
            found >= 0) {
            g_list_sel = found;
        }
        return LIST_REDRAW;
    }
    if (key == KEY_ENTER || key == KEY_ESC || key == KEY_PGUP || key == KEY_PGDN) {
        // The window goes away before the action runs, so the action does not start with the menu
        // on top. Esc, PgUp and PgDn leave without an action.
        win_close();
        win_free(&g_bar_window);
        if (key == KEY_ENTER) {
            if (const BarMenuItem* it = enabled_item(index); it && it->action) {
                it->action();
            }
        }
        // Clears the key that ended the menu, or one the action read, so that the caller does not
        // act on it. The engine hid the cursor, so its shape is put back here.
        g_last_key = 0;
        vid_set_cursor_shape(g_cursor_shape);
        // The window is closed by now, so the engine must not repaint the bar.
        return LIST_LEAVE_KEEP_BAR;
    }
    if (key == KEY_F1) {
        const BarMenuItem* it = enabled_item(index);
        menu_show_help(it ? it->text : "");
        return LIST_HANDLED;
    }
    return 1;
}

void write_row(int row, const std::string& text) {
    vid_set_cursor(row, 0);
    for (size_t i = 0; i < text.size() && i < static_cast<size_t>(bios::kCols); ++i) {
        vid_write_char(static_cast<uint8_t>(text[i]));
    }
}

const uint16_t kMonochromeMenu = 0x07;

} // namespace

// list_run returns the current index for Esc too, so g_last_key decides afterwards whether
// esc_value is the answer. Each way out clears popup_topic, so a topic lasts for one menu. With
// total = 5 and choices = 3 there are 2 titles: they take rows 1 and 2, the rule row 3, the
// choices rows 4 to 6, and the height is 8.
int menu_popup(const char* const* lines, int total, int choices, int row, int column, int start,
               int esc_value, const uint16_t* colour) {
    const int titles = std::max(total - choices, 0);
    // More choices than lines are cut down to the lines, which leaves no title. A null array or no
    // choices returns esc_value without opening a window.
    choices = std::min(choices, total);
    if (!lines || choices <= 0) {
        g_menu_state.popup_topic = nullptr;
        return esc_value;
    }
    int longest = 0;
    for (int i = 0; i < total; ++i) {
        longest = std::max(longest, string_width(lines[i]));
    }
    const int width = longest + 2;
    const int height = total + 3;
    Window& w = g_popup_window;
    w.left = column < 0 ? (bios::kCols - width) / 2 : column;
    w.top = row < 0 ? std::max((bios::kRows - height) / 4, 1) : row;
    w.width = width;
    w.height = height;
    w.colour = colour;
    if (const int err = win_open(&w); err != WIN_OK) {
        win_error(err);
        g_menu_state.popup_topic = nullptr;
        return esc_value;
    }
    for (int i = 0; i < titles; ++i) {
        win_goto(i + 1, 1);
        win_printf("%=*s", width - 2, lines[i] ? lines[i] : "");
    }
    const std::string rule(static_cast<size_t>(width), '\xC4');
    // With a shadow the rule stays inside the window. Otherwise it starts at column -1 and gets an
    // end character on each side, so that it reaches across the frame.
    if (w.state & WIN_SHADOWED) {
        win_goto(titles + 1, 0);
        win_puts(rule);
    } else {
        win_goto(titles + 1, -1);
        win_put_char('\xC3');
        win_puts(rule);
        win_put_char('\xB4');
    }
    PickList list;
    list.count = static_cast<uint16_t>(choices);
    // All choices are visible, so the engine leaves the list on PgUp or PgDn, and the menu then
    // returns the current index as it does for Enter.
    list.rows = static_cast<uint8_t>(choices);
    list.bar_width = static_cast<uint8_t>(width - 2);
    list.top_row = static_cast<uint8_t>(titles + 2);
    list.column = 1;
    list.items = const_cast<char**>(lines + titles);
    list.draw = [width](void* items, int i) {
        win_printf("%=*s", width - 2, static_cast<const char* const*>(items)[i]);
    };
    list.key = [choices](void* items, int i) { return popup_key(items, i, choices); };
    int result = list_run(&list, start);
    win_close();
    win_free(&w);
    if (g_last_key == KEY_ESC) {
        result = esc_value;
    }
    g_menu_state.popup_topic = nullptr;
    return result;
}

int menu_popup_help(const char* topic, const char* const* lines, int total, int choices, int row,
                    int column, int start, int esc_value, const uint16_t* colour) {
    g_menu_state.popup_topic = topic;
    return menu_popup(lines, total, choices, row, column, start, esc_value, colour);
}

void menu_bar_keep_flag(int* field_changed) {
    g_menu_state.field_changed = field_changed;
}

void menu_bar_run(BarMenuItem* first) {
    // The flag is saved here and written back after the list, so a change made by an item's action
    // does not outlast the menu.
    const int kept = g_menu_state.field_changed ? *g_menu_state.field_changed : 0;
    if (!first) {
        return;
    }
    g_menu_state.bar_first = first;
    int count = 0;
    int longest = 0;
    // Only shown items are counted and measured. enabled() is asked again at each draw and key, so
    // its answers must stay the same while the menu runs, or rows and items no longer match.
    for (BarMenuItem* it = first; it; it = it->next) {
        if (shown(it)) {
            ++count;
            longest = std::max(longest, string_width(it->text));
        }
    }
    if (count == 0) {
        return;
    }
    Window& w = g_bar_window;
    const bool colour = scr_display_type() == DISPLAY_COLOR;
    w.width = longest + (colour ? 6 : 4);
    w.height = count + (colour ? 3 : 2);
    w.colour = &g_config.colour_bar_menu;
    if (const int err = win_open(&w); err != WIN_OK) {
        win_error(err);
        win_free(&w);
        return;
    }
    menu_bar_help_lines();
    PickList list;
    list.count = static_cast<uint16_t>(count);
    list.rows = static_cast<uint8_t>(count);
    list.bar_width = static_cast<uint8_t>(longest);
    list.top_row = 1;
    list.column = 2;
    list.items = first;
    list.draw = [](void*, int i) {
        const BarMenuItem* it = enabled_item(i);
        win_puts(it && it->text ? it->text : "");
    };
    list.key = [count](void*, int i) { return bar_key(i, count); };
    list_run(&list, 0);
    // A key that left the list closed the window already; anything else leaves it to close here.
    if (win_is_open(&w)) {
        win_close();
        win_free(&w);
    }
    if (g_menu_state.field_changed) {
        *g_menu_state.field_changed = kept;
    }
}

void menu_bar_run_left(BarMenuItem* first) {
    // The window record is shared, so later calls of menu_bar_run open at this column too until
    // something else sets it.
    g_bar_window.left = 10;
    menu_bar_run(first);
}

void scr_status_lines(const char* line23, const char* line24) {
    // The cursor is hidden while it travels along the rows, and the shape returned here is put
    // back at the end.
    const uint16_t shape = vid_set_cursor_shape(CURSOR_HIDDEN);
    write_row(23, txt_format("%-80s", line23 ? line23 : ""));
    write_row(24, txt_format("%-80s", line24 ? line24 : ""));
    vid_set_cursor_shape(shape);
}

void menu_bar_help_lines() {
    scr_status_lines("F1=Help                    Move selection bar to highlight desired activity.",
                     "Up=Prior Item  Down=Next Item  Home=First Item  End=Last Item  Enter=Select");
}

int menu_popup_request(const MenuRequest& request, bool& escaped) {
    // The copies must live until menu_popup returns, because lines points into them. They are
    // complete before the first pointer is taken, since growth could move the strings.
    std::vector<std::string> texts(request.lines.begin(), request.lines.end());
    std::vector<const char*> lines;
    for (const std::string& t : texts) {
        lines.push_back(t.c_str());
    }
    const int total = static_cast<int>(lines.size());
    // The first line is the title, so the choices are one fewer than the lines. Esc answers with
    // the starting index, which could also be chosen with Enter; escaped tells the two apart.
    const int answer = menu_popup(lines.data(), total, total - 1, request.row, request.column,
                                  request.start, request.start, &kMonochromeMenu);
    escaped = g_last_key == KEY_ESC;
    return answer;
}

void scr_display_type_menu() {
    scr_display_type_menu(g_config, g_mono != 0, menu_popup_request);
}

} // namespace qrv
