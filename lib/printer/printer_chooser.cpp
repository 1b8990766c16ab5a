/*
 * Runs the full-screen dialogue in which the user picks a printer driver and has it installed.
 * prn_choose_driver opens the key window and the frame, finds a directory and hands pick_file a
 * set of callbacks that filter, sort, draw and handle keys. The callbacks take no context of their
 * own, so the directory, the windows and the F2 request are shared through file-level variables.
 * The loop repeats after a change of directory or a failed installation, and the picker's list is
 * freed before each new round.
 */
#include "lib/printer/printer_chooser.h"

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "lib/bios/bios_port.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/menu/menus.h"
#include "lib/path/dir_picker.h"
#include "lib/path/file_picker.h"
#include "lib/path/path_search.h"
#include "lib/printer/driver_files.h"
#include "lib/printer/driver_install.h"
#include "lib/printer/printer_gate.h"
#include "lib/printer/printer_loader.h"
#include "lib/printer/printer_setup.h"
#include "lib/text/txt_format.h"
#include "lib/trap/trap.h"
#include "lib/window/message_box.h"
#include "lib/window/window.h"
#include "lib/window/window_text.h"

namespace qrv {
namespace {

constexpr const char* kWhat = "printer file";

// The two description lines of a listed file, read once.
struct Description {
    std::string info1;
    std::string info2;
};

// The chooser's screen, set up by each run of the chooser: the frame of the list, the key lines
// below it, the directory listed and whether F2 asked for another.
Window s_frame{1, 0, 0, 20, 80, &g_config.colour_bar_menu, nullptr, nullptr, FRAME_DOUBLE};
Window s_keys{1, 0, 20, 5, 80, &g_config.colour_backdrop, nullptr, nullptr, FRAME_NONE};
std::string s_dir;
// Set by the key callback and read once pick_file has returned, since LIST_LEAVE alone does not
// tell the loop why the list was left. Each round clears it first.
bool s_other_dir = false;

// The key lines, into the top window (the key window).
void put_key_lines() {
    win_goto(1, 1);
    win_puts("F1=Help          F2=New Directory           Enter=Select highlighted printer");
    win_goto(2, 1);
    win_puts("ESC=Exit Printer Selection without choosing");
}

// The key lines again while the frame is on top. The stack swaps its two top windows only when
// a third lies below them; with the key window and the frame alone (a first run before any
// screen of the program) the lines written when the key window opened stand.
void write_keys() {
    // With another window on top, the swap would bring up the wrong one.
    if (win_top() != &s_frame) {
        return;
    }
    win_swap_top(); // the key window is just below the frame
    // Only a swap that really took place is undone. If the key window did not come up, nothing is
    // written and the order stays as it is.
    if (win_top() == &s_keys) {
        put_key_lines();
        win_swap_top();
    }
}

void prn_chooser_frame() {
    write_keys();
    win_goto(1, 2);
    win_puts(txt_format("%=76s", s_dir));
    win_goto(0, 30);
    win_puts("[ Choose A Printer ]");
    // Counted from the bottom border: a height of 20 puts the divider on row 15 and leaves rows 16
    // and 17 for the description and row 18 empty.
    const int row = s_frame.height - 1 - 4;
    win_goto(row, 0);
    win_put_char('\xCC');
    for (int i = 1; i < s_frame.width - 1; ++i) {
        win_put_char('\xCD');
    }
    win_put_char('\xB9');
}

void prn_show_description(PickNode* node) {
    const int first = s_frame.height - 1 - 3;
    // Both rows are blanked before the early return below, so text of the previous item does not
    // stay beside a new selection while scrolling.
    for (int row : {first, first + 1}) {
        win_goto(row, 1);
        win_puts(std::string(static_cast<std::size_t>(s_frame.width - 2), ' '));
    }
    if (node == nullptr || bios::port().key_waiting()) {
        return; // a held arrow key scrolls without reading files
    }
    // The node's `extra` carries no type, so this cast relies on the chooser storing nothing but a
    // Description there. A failed read is not stored and is tried again the next time the item is
    // shown.
    auto cached = std::static_pointer_cast<Description>(node->extra);
    if (!cached && node->path) {
        if (const auto d = prn_read_description(*node->path)) {
            cached = std::make_shared<Description>(Description{d->texts.info1, d->texts.info2});
            node->extra = cached;
        }
    }
    if (!cached) {
        msg_show("Can't get driver information.", nullptr, nullptr);
        kbd_get_key();
        msg_close();
        return;
    }
    win_goto(first, 1);
    win_puts(cached->info1);
    win_goto(first + 1, 1);
    win_puts(cached->info2);
}

// Filter callback of the list. It returns 0 for an entry without a path or without a readable
// description. Otherwise it replaces the display text by the printer name, keeps the two
// description lines for prn_show_description, and returns 1.
int prn_list_text(PickNode* node) {
    if (!node->path) {
        return 0;
    }
    const auto d = prn_read_description(*node->path);
    if (!d) {
        return 0;
    }
    node->display = d->texts.name;
    node->extra = std::make_shared<Description>(Description{d->texts.info1, d->texts.info2});
    return 1;
}

std::string node_name(const PickNode* n) {
    return n->display.value_or(std::string());
}

// Shows the description of the current item, then waits for one key and tells the list what to do
// with it. Letters and the two function keys are dealt with here, while LIST_NAVIGATE leaves the
// remaining keys to the list.
ListAction prn_chooser_key(void*, int index) {
    prn_show_description(pick_node_at(index));
    KeyCode key = kbd_get_key();
    // Codes from 128 up are left alone, because toupper is only defined for character values.
    if (key < 128) {
        key = static_cast<KeyCode>(std::toupper(static_cast<int>(key)));
    }
    g_last_key = static_cast<std::uint16_t>(key);
    if (key >= 'A' && key <= 'Z') {
        // The names are gathered in list order, so the index found is also the list position. The
        // list is already sorted by the same comparison, as prn_letter_index requires. An empty
        // list leaves the selection unchanged.
        std::vector<std::string> names;
        for (int i = 0; i < pick_count(); ++i) {
            names.push_back(node_name(pick_node_at(i)));
        }
        if (!names.empty()) {
            g_list_sel = static_cast<int>(prn_letter_index(names, static_cast<char>(key)));
        }
        return LIST_REDRAW;
    }
    if (key == KEY_F1) {
        prn_chooser_help();
        return LIST_HANDLED;
    }
    if (key == KEY_F2) {
        s_other_dir = true;
        return LIST_LEAVE;
    }
    return LIST_NAVIGATE;
}

PickDesc make_desc() {
    PickDesc d;
    d.filter = prn_list_text;
    d.key = prn_chooser_key;
    // Sorts by the name read from inside the file and not by the file name. A node without display
    // text compares as an empty string and comes first.
    d.compare = [](const PickNode* a, const PickNode* b) {
        return prn_compare_names(node_name(a), node_name(b));
    };
    d.pre_display = prn_chooser_frame;
    d.top_row = 1;
    d.column = 2;
    d.rows = 14;
    d.width = 76;
    return d;
}

void show_install_result(int result) {
    msg_show(prn_install_message(result), "Select another or try again.", nullptr);
    kbd_get_key();
    msg_close();
}

} // namespace

void prn_chooser_help() {
    // The window holds a pointer to its colour, so this local copy has to live until the help box
    // returns.
    std::uint16_t colour = g_config.colour_help_box;
    Window box{1, 15, 1, 17, 50, &colour, nullptr, nullptr, FRAME_DOUBLE};
    static const ScreenItem items[] = {{1, 2, "Use \x18, \x19, PgUp, PgDn, Home and End keys to"},
                                       {2, 2, "highlight the printer the description of which"},
                                       {3, 2, "most closely matches your printer. Additional"},
                                       {4, 2, "information about the highlighted selection"},
                                       {5, 2, "is displayed below in the \"More Information\""},
                                       {6, 2, "box. When the most suitable printer listed is"},
                                       {7, 2, "highlighted, press Enter to accept that"},
                                       {8, 2, "choice."},
                                       {10, 2, "If no choice exactly matches your printer,"},
                                       {11, 2, "consult your printer's manual. Most printers"},
                                       {12, 2, "either behave like one of those listed here,"},
                                       {13, 2, "or can be made to do so. In particular, a wide"},
                                       {14, 2, "variety of printers emulate the EPSON RX,"},
                                       {15, 2, "IBM Graphics, or IBM Proprinter codes."},
                                       {-1, 0, nullptr}};
    msg_help_box(&box, items);
}

// Opens the two windows, runs the pick and install loop, and closes them again. If the frame
// cannot be opened, the key window that is already up is closed before the return.
void prn_choose_driver() {
    if (const int err = win_open(&s_keys); err != WIN_OK) {
        win_error(err);
        return;
    }
    put_key_lines();
    if (const int err = win_open(&s_frame); err != WIN_OK) {
        win_error(err);
        win_close();
        win_free(&s_keys);
        return;
    }
    s_dir.clear();
    // The second search, with another set of source letters, runs only when the first finds
    // nothing.
    if (!path_search(s_dir, "*.qrd", kWhat, "QWCEABR", nullptr)) {
        path_search(s_dir, "*.qrd", kWhat, "U", nullptr);
    }
    const PickDesc desc = make_desc();
    for (;;) {
        s_other_dir = false;
        prn_chooser_frame();
        int code = 0;
        PickNode* chosen = pick_file(&desc, "*.QRD", s_dir, kWhat, code);
        if (s_other_dir) {
            // The search works on a copy, so a failed or abandoned one leaves the present
            // directory in use. The list is rebuilt in both cases.
            std::string dir = s_dir;
            if (path_search(dir, "*.qrd", kWhat, "U", s_dir.c_str())) {
                s_dir = dir;
            }
            pick_free_list();
            continue;
        }
        if (code == PICK_NOTHING) {
            msg_show("There are no drivers on the specified path.",
                     "Switch disks or try another path", nullptr);
            kbd_get_key();
            msg_close();
            break;
        }
        // Leaving the list without a choice ends the dialogue and installs nothing.
        if (chosen == nullptr || !chosen->path) {
            break;
        }
        vid_set_cursor_shape(CURSOR_HIDDEN);
        msg_show("Please Wait ...", "", "");
        int result = 0;
        const std::string path = *chosen->path;
        // The result comes back through the captured reference, as the protected call itself is
        // not asked for one.
        trap_protect([&] { result = prn_install_driver(path); });
        msg_close();
        if (result == 0) {
            break;
        }
        // A failed installation is reported, then the list is built again from the same directory
        // for another try.
        show_install_result(result);
        pick_free_list();
    }
    pick_free_list();
    // Windows are closed in the reverse order of opening, and each only while it is on top, so a
    // foreign window is not closed by mistake.
    if (win_top() == &s_frame) {
        win_close();
        win_free(&s_frame);
    }
    if (win_top() == &s_keys) {
        win_close();
        win_free(&s_keys);
    }
}

void prn_choose_and_install() {
    // Comes first so that the built-in driver is current even when the user leaves without
    // choosing.
    prn_install_default();
    prn_choose_driver();
    pick_free_list();
    // Keeps the last key of the dialogue from being taken for input by the code that runs next.
    g_last_key = 0;
}

// The order matters: the driver is loaded only after the installation has written it, and the
// quality menu comes after the load so that it can work from the new driver.
void prn_first_run_setup(int (*load)()) {
    scr_display_type_menu();
    prn_choose_and_install();
    load();
    prn_quality_menu();
}

void prn_chooser_install_in_setup() {
    prn_set_change_printer([] {
        prn_choose_and_install();
        prn_load_driver();
    });
}

} // namespace qrv
