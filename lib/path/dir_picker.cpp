/*
 * Lets the user choose a drive and then walk down or up its directories, with a side list of the
 * files in the highlighted one. path_pick_dir runs the loop: an empty path leads to the drive
 * menu, otherwise the subdirectories are read, sorted and shown, and the key that ended the list
 * decides whether to go up, go down or finish. The key handlers pass that decision on through
 * g_last_key, and the index comes back from list_run. The windows live in g_dir_picker_state, and
 * the directory window stays open from one level to the next. Directory reads for the lists run
 * under trap_protect, so a drive that does not answer ends the scan and not the picker.
 */
#include "lib/path/dir_picker.h"

#include "lib/bios/heap_budget.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/timer.h"
#include "lib/menu/pick_list.h"
#include "lib/path/path_search.h"
#include "lib/trap/trap.h"
#include "lib/window/message_box.h"
#include "lib/window/screen_settings.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_find.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace qrv {

DirPickerState g_dir_picker_state;

namespace {

// Fits the directory window of 21 rows: items on rows 1 to 16, the separator on 17, the key legend
// on 18 and 19, the frame on 20. The bar of 64 is the window width of 68 less 4.
constexpr int kDirRows = 16;
constexpr int kDirBar = 64;

std::string upper(std::string s) {
    for (char& c : s) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a signed char gives for bytes from 128 up.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

std::string with_backslash(std::string path) {
    if (path.empty() || path.back() != '\\') {
        path += '\\';
    }
    return path;
}

// A separator across the window at a row: a run of 0xCD inside the shadow, or joined to the
// frame with 0xCC and 0xB9.
void draw_separator(const Window& w, int row) {
    // The max keeps a width below 2 from turning into a huge unsigned length.
    const std::string run(static_cast<size_t>(std::max(w.width - 2, 0)), '\xCD');
    if (w.state & WIN_SHADOWED) {
        win_goto(row, 0);
        win_puts(run);
    } else {
        win_goto(row, 0);
        win_put_char('\xCC');
        win_puts(run);
        win_put_char('\xB9');
    }
}

void wait_key_box(const char* line) {
    // The key is awaited only if the box opened. Otherwise the user would face a wait with nothing
    // on the screen to explain it.
    if (msg_show("", line, nullptr) == WIN_OK) {
        kbd_get_key();
        msg_close();
    }
}

// A help box of the pickers: the window at its place, the lines at column 2.
void help_box(int left, int top, int height, int width, const std::vector<ScreenItem>& lines) {
    Window box{0x10,    left,    top,         height, width, &g_config.colour_help_box,
               nullptr, nullptr, FRAME_DOUBLE};
    std::vector<ScreenItem> items = lines;
    // The row of -1 ends the array, as msg_help_box is given no count.
    items.push_back({-1, 0, nullptr});
    msg_help_box(&box, items.data());
}

// ---- drive menu

void drive_window_opened() {
    const Window& w = g_dir_picker_state.drive_window;
    // The five rows from here down are the separator, three legend lines and the bottom frame.
    // With three drives the height is 9: drives on rows 1 to 3, the separator on 4, the legend on
    // 5 to 7.
    const int sep = w.height - 5;
    draw_separator(w, sep);
    win_put_inside(sep + 1, 2, "F1=Help");
    win_put_inside(sep + 2, 2, "Enter=Select");
    win_put_inside(sep + 3, 2, "Esc=Exit");
    win_goto(0, 1);
    win_puts((w.state & WIN_SHADOWED) ? "  Select a Drive  " : "[ Select a Drive ]");
}

// Reads the key for the list and leaves it in g_last_key, where dir_pick_drive looks for Esc. F10
// is turned into Enter so that callers see one key for a choice.
ListAction drive_key(void*, int) {
    g_last_key = kbd_get_key();
    switch (g_last_key) {
    case KEY_ENTER:
    case KEY_F10: // the menu's help asks for F10 after highlighting a drive
        g_last_key = KEY_ENTER;
        return LIST_LEAVE;
    case KEY_F1:
        help_box(2, 13, 6, 58,
                 {{1, 2, "Use \x18, \x19, PgUp, PgDn, Home, and End to highlight the"},
                  {2, 2, "disk drive with your data files on it, then press F10."},
                  {4, 2, "Press Esc to exit without selecting a disk drive."}});
        return LIST_HANDLED;
    default:
        return LIST_NAVIGATE;
    }
}

// ---- directory picker

struct DirList {
    std::string path;               // the listed directory, ending with a backslash
    bool root = false;              // it is a root ("C:\")
    std::vector<std::string> names; // its subdirectories
    std::vector<std::string> items; // the texts shown
    int first_dir = 1;              // index of the first subdirectory item
};

// Serves as both on_open and on_reactivate. The F9 branch of dir_key overwrites the legend rows,
// and drawing them again here restores the full set of keys.
void dir_window_opened() {
    const Window& w = g_dir_picker_state.dir_window;
    win_goto(0, 20);
    win_puts("  Choose a Subdirectory  ");
    draw_separator(w, 17);
    win_put_inside(18, 2, "F1=Help       Enter=Select          F9=List Subdirectory's Files");
    win_put_inside(19, 2, "Esc=Exit Without Selecting          F10=Subdirectories          ");
}

void dir_help() {
    help_box(2, 9, 10, 70,
             {{1, 2, "Use \x18, \x19, PgUp, PgDn, Home, and End to highlight the subdirectory"},
              {2, 2, "path to your data files.  Select \"Previous Menu\" to back up to a"},
              {3, 2, "previous directory."},
              {5, 2, "Press Enter if your data files are on the highlighted directory."},
              {6, 2, "Press F9 to see a list of files from the highlighted directory."},
              {7, 2, "Press F10 to choose a subdirectory of the highlighted directory."},
              {8, 2, "Press Esc to exit without selecting a path."}});
}

// Index 0 is "Previous Menu". In a root, index 1 is the root itself and the subdirectories start
// at 2; elsewhere they start at 1. Any use of d.names must therefore subtract d.first_dir.
ListAction dir_key(DirList& d, int index) {
    const bool previous = index == 0;
    const bool root_item = d.root && index == 1;
    g_last_key = kbd_get_key();
    switch (g_last_key) {
    case KEY_ENTER:
        if (previous) {
            // Left as Enter, the key would end the loop in path_pick_dir and return the directory
            // as the choice.
            g_last_key = KEY_F10; // Enter on "Previous Menu" goes up
        }
        return LIST_LEAVE;
    case KEY_F10:
        if (previous) {
            return LIST_LEAVE;
        }
        if (root_item) {
            // The subdirectories of the root are already the ones on show, so there is nothing to
            // go down to.
            err_beep();
            return LIST_HANDLED;
        }
        // Checked before leaving the list, because path_pick_dir would find nothing to show one
        // level down and come straight back up.
        if (dir_has_subdirs(d.path + d.names[static_cast<size_t>(index - d.first_dir)])) {
            return LIST_LEAVE;
        }
        wait_key_box("This directory has no subdirectories.");
        return LIST_HANDLED;
    case KEY_ESC:
        // Item 0 stands for "Previous Menu". path_pick_dir goes up a level when it gets index 0,
        // and Esc alone does not end its loop.
        g_list_sel = 0;
        return LIST_LEAVE;
    case KEY_F9: {
        if (previous) {
            err_beep();
            return LIST_HANDLED;
        }
        // Blanks columns 2 to 57 of both legend rows, leaving only the two keys written at column
        // 58 while the file list is up.
        for (int row : {18, 19}) {
            win_goto(row, 2);
            win_puts(std::string(56, ' '));
        }
        win_put_inside(18, 58, "F1=Help ");
        win_put_inside(19, 58, "Esc=Exit");
        if (root_item) {
            // One empty name makes dir_list_files append nothing, so it lists the root itself.
            dir_list_files(d.path, {""}, 0);
        } else {
            dir_list_files(d.path, d.names, index - d.first_dir);
        }
        return LIST_HANDLED;
    }
    case KEY_F1:
        dir_help();
        return LIST_HANDLED;
    default:
        return LIST_NAVIGATE;
    }
}

// Runs the list of d in the directory window; returns the chosen index.
int run_dir_list(DirList& d, const std::string& prev) {
    d.items = {"Previous Menu"};
    if (d.root) {
        d.items.push_back(d.path);
    }
    d.first_dir = static_cast<int>(d.items.size());
    int start = 0;
    for (size_t i = 0; i < d.names.size(); ++i) {
        d.items.push_back(d.path + (d.names[i].empty() ? "< NULL >" : d.names[i]));
        // After going up, the bar starts on the directory just left. An empty prev matches no
        // ordinary name and leaves the bar on item 0.
        if (same_name(d.names[i], prev)) {
            start = d.first_dir + static_cast<int>(i);
        }
    }
    Window& window = g_dir_picker_state.dir_window;
    const size_t pad = static_cast<size_t>(window.width - 4);
    for (std::string& item : d.items) {
        // Pads short items so that each fills the whole bar and covers the text drawn there
        // before. Longer ones are cut to 64 characters when drawn.
        if (item.size() < pad) {
            item.append(pad - item.size(), ' ');
        }
    }
    // Already open when the user moves between levels, in which case only the list is run again.
    if (!win_is_open(&window)) {
        window.colour = &g_config.colour_popup;
        window.on_open = dir_window_opened;
        window.on_reactivate = dir_window_opened;
        if (const int err = win_open(&window); err != WIN_OK) {
            win_error(err);
            return -1;
        }
    }
    PickList list;
    list.count = static_cast<uint16_t>(std::min<size_t>(d.items.size(), 0xFFFF));
    list.rows = kDirRows;
    list.bar_width = kDirBar;
    list.top_row = 1;
    list.column = 2;
    list.draw = [&d](void*, int i) {
        win_puts(std::string_view(d.items[static_cast<size_t>(i)]).substr(0, kDirBar));
    };
    // The list holds d by reference. This works because list_run returns before d goes away.
    list.key = [&d](void*, int i) { return dir_key(d, i); };
    return list_run(&list, start);
}

} // namespace

std::optional<std::string> dir_path_up(std::string& path) {
    if (path.size() <= 3 || path[2] != '\\') {
        path.clear();
        return std::nullopt;
    }
    std::string trimmed = path;
    if (trimmed.back() == '\\') {
        trimmed.pop_back();
    }
    // The backslash at index 2 survives the trimming, so one is always found. D:\DATA\Q3 is cut at
    // 7, giving Q3 and leaving D:\DATA\.
    const size_t cut = trimmed.rfind('\\');
    std::string name = trimmed.substr(cut + 1);
    path = trimmed.substr(0, cut + 1);
    return name;
}

int dir_has_subdirs(const std::string& dir) {
    for (const dos::FindRecord& r : dos::find_all(dir + "\\*.*", dos::attr_directory)) {
        // A DOS search with the directory attribute returns ordinary files as well, so each
        // record's own bit is tested.
        if ((r.attrib & dos::attr_directory) && r.name_view().substr(0, 1) != ".") {
            return 1;
        }
    }
    return 0;
}

std::vector<std::string> dir_list_entries(uint8_t attrib, const std::string& path, int& count) {
    std::vector<std::string> names;
    // Kept outside the protected block so that the amount is still known when a critical error
    // abandons the scan.
    size_t taken = 0;
    bool short_of_memory = false;
    const int result = trap_protect([&] {
        dos::Finder finder;
        dos::FindRecord r;
        for (bool more = finder.first(path + "*.*", attrib, r); more; more = finder.next(r)) {
            const std::string_view name = r.name_view();
            if (name.substr(0, 1) == "." || (attrib != 0 && !(r.attrib & attrib))) {
                continue;
            }
            // Each name is charged its length plus one, 11 for REPORT.TXT. A refusal ends the scan
            // and keeps the names found so far.
            if (!heap_take(name.size() + 1)) {
                short_of_memory = true;
                break;
            }
            taken += name.size() + 1;
            names.emplace_back(name);
        }
    });
    // Given back before the result is looked at, so an abandoned scan returns its share too. The
    // budget limits the length of the list only while it is being read.
    heap_give(taken);
    if (result != 0) {
        count = -1;
        return {};
    }
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return upper(a) < upper(b);
    });
    if (short_of_memory) {
        wait_key_box("Not enough memory to display all subdirectories.");
    }
    count = static_cast<int>(names.size());
    return names;
}

void dir_list_files(const std::string& dir, const std::vector<std::string>& names, int index) {
    std::string where = dir;
    if (index >= 0 && static_cast<size_t>(index) < names.size()) {
        where += names[static_cast<size_t>(index)];
    }
    int count = 0;
    const std::vector<std::string> files = dir_list_entries(0, with_backslash(where), count);
    // A count of -1, from an abandoned scan, gets the same message as an empty directory.
    if (count <= 0) {
        wait_key_box("No files in that sub-directory.");
        return;
    }
    Window& w = g_dir_picker_state.file_list_window;
    // The frame takes two rows, so at most 14 files show at once. Three files give a height of 5;
    // twenty give 16 and scroll.
    w.height = std::min(count + 2, 16);
    w.colour = &g_config.colour_help_box;
    if (const int err = win_open(&w); err != WIN_OK) {
        win_error(err);
        return;
    }
    PickList list;
    list.count = static_cast<uint16_t>(std::min(count, 0xFFFF));
    list.rows = static_cast<uint8_t>(w.height - 2);
    list.bar_width = 12;
    list.top_row = 1;
    list.column = 2;
    // Twelve columns hold the longest DOS name: eight characters, the dot and three more.
    list.draw = [&files](void*, int i) { win_printf("%-12s", files[static_cast<size_t>(i)]); };
    list.key = [](void*, int) -> ListAction {
        g_last_key = kbd_get_key();
        if (g_last_key == KEY_F1) {
            help_box(2, 9, 8, 40,
                     {{1, 2, "This is a list of files from the"},
                      {2, 2, "highlighted directory.  Use \x18,"},
                      {3, 2, "\x19, PgUp, PgDn, Home, and End to"},
                      {4, 2, "see files that are not displayed."},
                      {5, 2, "Press Esc to return to the"},
                      {6, 2, "subdirectory selection menu."}});
            return LIST_HANDLED;
        }
        return LIST_NAVIGATE;
    };
    list_run(&list, 0);
    win_close();
    win_free(&w);
}

int dir_pick_drive(std::string& path) {
    std::vector<char> letters;
    const uint32_t mask = dir_drive_mask();
    for (int bit = 0; bit < 32; ++bit) {
        // Bit 0 is drive A, so a mask of 0x0D gives A, C and D. Bits from 26 up have no letter and
        // are passed over.
        if (mask & (uint32_t{1} << bit) && bit < 26) {
            letters.push_back(static_cast<char>('A' + bit));
        }
    }
    if (letters.empty()) {
        return 3;
    }
    Window& w = g_dir_picker_state.drive_window;
    // Six rows go to the frame, separator and legend. The limit of 19 leaves 13 for drives, and
    // more than that scroll.
    w.height = std::min(static_cast<int>(letters.size()) + 6, 19);
    w.colour = &g_config.colour_popup;
    w.on_open = drive_window_opened;
    if (const int err = win_open(&w); err != WIN_OK) {
        win_error(err);
        return 2;
    }
    PickList list;
    list.count = static_cast<uint16_t>(letters.size());
    list.rows = static_cast<uint8_t>(w.height - 6);
    list.bar_width = 16;
    list.top_row = 1;
    list.column = 2;
    list.draw = [&letters](void*, int i) {
        win_printf("%7p %c:%7p ", letters[static_cast<size_t>(i)]);
    };
    list.key = drive_key;
    // The menu starts on the current drive.
    int start = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (letters[i] == 'A' + dos::current_drive()) {
            start = static_cast<int>(i);
        }
    }
    const int chosen = list_run(&list, start);
    const bool escaped = g_last_key == KEY_ESC;
    win_close();
    win_free(&w);
    if (escaped) {
        return 1;
    }
    path = std::string{letters[static_cast<size_t>(chosen)], ':'};
    return 0;
}

int path_pick_dir(std::string& path) {
    std::string prev = dir_path_up(path).value_or("");
    Window& window = g_dir_picker_state.dir_window;
    // Reserves the window's save area before anything is shown. A failure returns with the path
    // already cut by one level.
    if (const int err = win_alloc_save(&window); err != WIN_OK) {
        win_error(err);
        return 3;
    }
    int result = 0;
    for (;;) {
        if (path.empty()) {
            if (const int r = dir_pick_drive(path); r != 0) {
                result = r;
                break;
            }
        }
        // The drive menu gives "C:", which becomes "C:\" here. A length of 3 is then the test for
        // a root.
        path = with_backslash(upper(path));
        DirList d;
        d.path = path;
        d.root = path.size() == 3;
        int count = 0;
        d.names = dir_list_entries(dos::attr_directory, path, count);
        if (count < 0) {
            // The drive did not answer (already reported): back to the drive menu, so that it
            // is neither chosen nor asked again.
            path.clear();
            prev.clear();
            continue;
        }
        if (d.names.empty() && d.root) {
            g_last_key = KEY_ENTER; // nothing below a root: the root is chosen
            break;
        }
        if (d.names.empty()) {
            prev = dir_path_up(path).value_or("");
            continue;
        }
        const int chosen = run_dir_list(d, prev);
        if (chosen < 0) {
            result = 2;
            break;
        }
        if (chosen == 0) {
            // At a root this empties the path, and the next round opens the drive menu.
            prev = dir_path_up(path).value_or("");
        } else if (chosen >= d.first_dir && (g_last_key == KEY_F10 || g_last_key == KEY_ENTER)) {
            // F10 carries on into the added directory, while Enter leaves the loop below with it.
            // Enter on the root item adds nothing, so the path stays the root.
            path += d.names[static_cast<size_t>(chosen - d.first_dir)];
            prev.clear();
        }
        if (g_last_key == KEY_ENTER) {
            break;
        }
    }
    if (result == 0) {
        path = with_backslash(path);
    }
    // The window may never have been opened, as when the drive menu was cancelled or the root had
    // no subdirectories. The save area was reserved in either case and has to be freed.
    if (win_top() == &window) {
        win_close();
    }
    win_free(&window);
    return result;
}

} // namespace qrv
