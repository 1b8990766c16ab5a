/*
 * Runs the pop-up list where the user picks an output destination, and turns the stored choice
 * into a list index and a centred status text. The choice lives in g_config as output_dest plus
 * output_name; out_dest_key changes them on Enter while list_run_sparse is still running, so
 * out_dest_menu gets no result back. Both variants of the list share the table kItems, and
 * s_with_screen decides whether list positions are shifted by one against it. That flag must be
 * set before item_count or table_index is used.
 */
#include "lib/output/output_dest.h"

#include <array>
#include <cctype>
#include <cstring>

#include "lib/bios/keyboard.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/form/field_editors.h"
#include "lib/menu/menus.h"
#include "lib/menu/pick_list.h"
#include "lib/output/output.h"
#include "lib/printer/printer_gate.h"
#include "lib/text/txt_format.h"
#include "lib/text/txt_util.h"
#include "lib/window/message_box.h"
#include "lib/window/window.h"
#include "lib/window/window_text.h"

namespace qrv {
namespace {

// The order is fixed by other code: out_dest_key branches on these positions and out_dest_index
// returns them. Entries 2 to 5 are also the port names stored in output_name and later compared
// with it, so changing their text changes what is saved.
constexpr std::array<const char*, 7> kItems = {"Screen", "Printer (LPT1)", "LPT2",   "LPT3",
                                               "COM1",   "COM2",           "File..."};
// Room for the printer name plus its port tail. With "(Print to " (10 characters) and the closing
// parenthesis the longest such text is 76, which fits the 78 columns of out_show_destination. A
// file name is not cut to it.
constexpr int kMaxStatus = 65;

// The chooser's window and whether it lists Screen: set up by each run of the chooser.
std::uint16_t s_list_colour = 0;
Window s_dest_window{1, 16, 0, 8, 18, &s_list_colour, nullptr, nullptr, FRAME_SINGLE_SHADOW};
bool s_with_screen = true;

// Table index of a list index.
int table_index(int list_index) {
    // Without Screen, list position 0 is kItems[1], the LPT1 printer, and position 5 is kItems[6],
    // File...
    return s_with_screen ? list_index : list_index + 1;
}

int item_count() {
    return s_with_screen ? 7 : 6;
}

void out_dest_frame() {
    // The title line spans the box's inner width, from its first column.
    const int inner = s_dest_window.width - 2;
    const std::string title = txt_format("%p\xC4=*s", inner, " Print To ");
    win_goto(0, 0);
    win_puts(title);
    scr_status_lines(
        "F1=Help         Use \x18\x19 to move selection bar.       Press Enter to select.",
        "Esc=Exit without changing selection");
}

void show_help_box(const ScreenItem* items, int height) {
    std::uint16_t colour = g_config.colour_help_box;
    Window box{1, 14, 8, height, 66, &colour, nullptr, nullptr, FRAME_DOUBLE};
    msg_help_box(&box, items);
}

// The help of the chooser with Screen.
void out_dest_help() {
    static const ScreenItem with_screen[] = {
        {1, 2, "Use this menu to select the destination of your output."},
        {2, 2, "  \xFA You may view it on your screen, print it on any printer"},
        {3, 2, "    attached to your computer, or save the illustration in a"},
        {4, 2, "    file."},
        {6, 2, "Press any key to continue."},
        {-1, 0, nullptr}};
    show_help_box(with_screen, 8);
}

// The help of the chooser without Screen.
void out_dest_help_print() {
    static const ScreenItem without_screen[] = {
        {1, 2, "Use this menu to select the destination of your output."},
        {2, 2, "  \xFA You may print it on any printer attached to your"},
        {3, 2, "    computer, or save the illustration in a file."},
        {5, 2, "Press any key to continue."},
        {-1, 0, nullptr}};
    show_help_box(without_screen, 7);
}

void out_dest_draw_item(void* its, int i) {
    const char* const* texts = static_cast<const char* const*>(its);
    if (texts[i] != nullptr) {
        win_puts(texts[i]);
    }
}

// Reads the key itself: a letter moves to the next item it begins, Enter takes the item, F1
// shows the help.
ListAction out_dest_key(void* its, int i) {
    const char* const* texts = static_cast<const char* const*>(its);
    const int count = item_count();
    KeyCode key = kbd_get_key();
    if (key < 128) {
        key = static_cast<KeyCode>(std::toupper(static_cast<int>(key)));
    }
    g_last_key = static_cast<std::uint16_t>(key);
    if (key >= 'A' && key <= 'Z') {
        // When the current item already begins with the letter, the search starts after it, so
        // repeated presses step through the matches; otherwise it starts at the top. The modulo
        // wraps it: with Screen listed, L on LPT3 (3) tries 4, 5, 6, 0, 1 and stops at 2, LPT2.
        int from = (texts[i][0] == static_cast<char>(key) && i < count - 1) ? i + 1 : 0;
        for (int n = 0; n < count; ++n) {
            const int j = (from + n) % count;
            if (std::toupper(static_cast<unsigned char>(texts[j][0])) == static_cast<int>(key)) {
                g_list_sel = j;
                break;
            }
        }
        return LIST_REDRAW;
    }
    if (key == KEY_ENTER) {
        const int t = table_index(i);
        // Screen and LPT1 leave output_name as it was; out_dest_index ignores the name for these
        // two codes.
        if (t == 0) {
            g_config.output_dest = OUT_DEST_SCREEN;
        } else if (t == 1) {
            g_config.output_dest = OUT_DEST_LPT1;
        } else if (t <= 5) {
            g_config.output_dest = OUT_DEST_NAMED;
            config_set_text(g_config.output_name, kItems[static_cast<std::size_t>(t)]);
        } else {
            // The name window comes before output_dest is changed, so leaving it with Esc keeps
            // the old destination code.
            if (!fld_edit_output_name()) {
                return LIST_HANDLED; // Esc in the name window: the list stays open
            }
            g_config.output_dest = OUT_DEST_NAMED;
        }
        return LIST_LEAVE;
    }
    if (key == KEY_F1) {
        if (s_with_screen) {
            out_dest_help();
        } else {
            out_dest_help_print();
        }
        return LIST_HANDLED;
    }
    return LIST_NAVIGATE;
}

void out_dest_menu(bool with_screen) {
    s_with_screen = with_screen;
    const int count = item_count();
    // One slot per kItems entry; without Screen the seventh stays null. The list only points to
    // this array, so it has to live until list_run_sparse returns.
    const char* items[7] = {};
    for (int i = 0; i < count; ++i) {
        items[i] = kItems[static_cast<std::size_t>(table_index(i))];
    }
    int start = out_dest_index(g_config.output_dest, config_text(g_config.output_name));
    if (!with_screen) {
        // The index counts Screen, the list does not: COM1 is 4 in the table and 3 here. A stored
        // Screen would give -1, so the bar starts on the printer instead.
        start = std::max(start - 1, 0);
    }
    s_dest_window.top = g_config.display_type == DISPLAY_COLOR ? 0 : 1;
    s_dest_window.height = count + 1 + 1; // the items, the title line and the frame
    s_list_colour = g_config.colour_popup;
    s_dest_window.on_open = out_dest_frame;
    if (const int err = win_open(&s_dest_window); err != WIN_OK) {
        win_error(err);
        return;
    }
    PickList list;
    list.count = static_cast<std::uint16_t>(count);
    list.rows = static_cast<std::uint8_t>(count);
    list.bar_width = 16;
    list.top_row = 1;
    list.column = 1;
    list.items = items;
    list.draw = out_dest_draw_item;
    list.key = out_dest_key;
    list_run_sparse(&list, start);
    win_close();
    win_free(&s_dest_window);
    g_last_key = 0;
}

} // namespace

int out_dest_index(int code, std::string_view name) {
    if (code == OUT_DEST_SCREEN) {
        return 0;
    }
    if (code == OUT_DEST_LPT1) {
        return 1;
    }
    // The search starts at 2, so a named destination called "LPT1" gives 6 and is treated as a
    // file name.
    for (int i = 2; i <= 5; ++i) {
        if (txt_equal_nocase(name, kItems[static_cast<std::size_t>(i)])) {
            return i;
        }
    }
    return 6;
}

void out_choose_destination() {
    out_dest_menu(true);
}

void out_choose_print_dest() {
    out_dest_menu(false);
}

std::string out_dest_printer_name(std::size_t n) {
    std::array<char, 128> buffer{};
    prn_get_name(buffer.data(), std::min(n, buffer.size()));
    return std::string(buffer.data());
}

std::string out_dest_status(char fill, int width) {
    const std::uint16_t code = g_config.output_dest;
    const std::string name(config_text(g_config.output_name));
    std::string text;
    const int index = out_dest_index(code, name);
    if (index == 0) {
        text = "(Illustration directed to Screen)";
    } else if (index <= 5) {
        // kItems[1] reads "Printer (LPT1)", so the bare port name is written out here.
        const std::string port = index == 1 ? "LPT1" : kItems[static_cast<std::size_t>(index)];
        const std::string tail = " (" + port + ")";
        const std::size_t room =
            kMaxStatus > static_cast<int>(tail.size()) ? kMaxStatus - tail.size() : 0;
        // One more than room because the size passed includes the terminator. For LPT1 the tail
        // takes 7 characters, which leaves 58 for the name and asks for 59.
        std::string printer = out_dest_printer_name(room + 1);
        if (printer.size() > room) {
            printer.resize(room);
        }
        text = "(Print to " + printer + tail + ")";
    } else {
        std::string upper = name;
        for (char& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        text = "(Print to " + upper + ")";
    }
    const std::string format = std::string("%p") + fill + "=*s";
    return txt_format(format, width, text);
}

void out_show_destination(int row) {
    win_goto(row, 1);
    win_puts(out_dest_status(' ', 78));
}

} // namespace qrv
