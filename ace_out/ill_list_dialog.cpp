/*
 * Lets the user pick saved illustrations from a full-screen list, one at a time or several by
 * marking. Both frames go through run_dialog, which opens the shared window, asks for a directory
 * when needed and hands a PickDesc to the file picker. The entry filters load a file and build its
 * line, while the key handlers steer the loop through g_last_key and g_ill_new_dir. The chosen
 * node belongs to the picker's list, so its path is copied before the list is freed and the window
 * closed. The choose functions then load the file into the caller's illustration.
 */
#include "ace_out/ill_list_dialog.h"

#include "ace_out/ill_notice.h"
#include "ace_out/ill_view.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/timer.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/form/form_engine.h"
#include "lib/help/help_viewer.h"
#include "lib/menu/menus.h"
#include "lib/path/path_search.h"
#include "lib/text/txt_format.h"
#include "lib/text/txt_util.h"
#include "lib/window/message_box.h"
#include "source/ace_plan/ace_help_topics.h"
#include "source/illustration/load_by_extension.h"

#include <cctype>
#include <functional>
#include <memory>

namespace qrv {

const char* const kIllExitEntry =
    "Exit without changing illustration..........................................";
const char* const kIllCreateEntry =
    "Create New Policy Illustration..............................................";

// The life filter and the details view both load over this object, so its contents hold only until
// the next such load.
PolicyIllustration g_ill_scratch;
std::string g_ill_list_dir;
bool g_ill_new_dir = false;
bool g_ill_offer_empty = false;
std::int16_t g_ill_ltc_age = 0;

Window g_ill_dialog_window{WIN_TYPE_BACKDROP,       0,       0,       23,        80,
                           &g_config.colour_screen, nullptr, nullptr, FRAME_NONE};

namespace {

constexpr std::uint8_t kHorizontal = 0xC4;
constexpr std::uint8_t kMark = 0xAF;

std::string upper(std::string s) {
    for (char& c : s) {
        // toupper is undefined for negative values, and a plain char above 0x7F in a directory
        // name may be negative, hence the cast.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

void underline(int row, int column, int length) {
    win_goto(row, column);
    for (int i = 0; i < length; ++i) {
        win_put_char(static_cast<char>(kHorizontal));
    }
}

const ScreenItem kLtcHeadings[] = {{3, 2, "Product Name"},  {3, 24, "Insured"},
                                   {3, 46, "Age"},          {3, 53, "MDB"},
                                   {3, 62, "Annual Prem."}, {-1, 0, nullptr}};

// Matches the line built by ill_ltc_list_entry, which starts at column 2: the age fills columns 44
// to 48 and is underlined from 46 to 48, the benefit fills 49 to 58 and is underlined from 51 to
// 58. A changed width in that format has to be followed here and in kLtcHeadings.
void ltc_underlines() {
    underline(4, 2, 20);
    underline(4, 24, 20);
    underline(4, 46, 3);
    underline(4, 51, 8);
    underline(4, 62, 12);
}

// The empty entry: its text after the wait the filters make before it.
int empty_entry(PickNode* node, const char* text) {
    tmr_wait_ticks(9);
    node->display = text;
    return 1;
}

// F1 of a dialog: the help topic with no current form, then the header and key bar again.
void dialog_help(const char* topic, IllDrawFn header, IllDrawFn keybar) {
    FormPlace place;
    // The place must be saved while g_cur_form still points at the form; it is put back before the
    // screen parts are drawn again.
    form_save_current(place);
    g_cur_form = nullptr;
    help::help_show_default(topic, topic);
    form_restore_current(place);
    if (header) {
        header();
    }
    if (keybar) {
        keybar();
    }
}

void life_header() {
    ill_life_list_header("Life Policy Selection");
}

void life_keybar() {
    scr_status_lines(
        " F1=Help     F2=Change Directory    Use \x18,\x19 to Highlight, Press \x11\xD9 to Load",
        " ESC=Exit without making selection         F9=View Details");
}

void ltc_header() {
    ill_list_header(nullptr, kLtcHeadings, "Illustration Selection");
    ltc_underlines();
}

void ltc_keybar() {
    scr_status_lines(
        " F1=Help     F2=Change Directory    Use \x18,\x19 to Highlight, Press \x11\xD9 to Load",
        " ESC=Exit without making selection                        ");
}

} // namespace

bool ill_ask_after_nothing_found(IllDrawFn header, IllDrawFn keybar) {
    // The list of the directory before is gone: only the new directory's header under the box.
    if (win_top() == &g_ill_dialog_window) {
        win_clear();
    }
    if (header) {
        header();
    }
    if (keybar) {
        keybar();
    }
    // A box that cannot be shown counts as Esc, so the loop in run_dialog ends instead of asking
    // again.
    if (msg_show("No Illustration Files found.", "",
                 "Press ESC to exit or ENTER for new directory") != WIN_OK) {
        return false;
    }
    KeyCode key = 0;
    // Other keys are swallowed, and the box stays up until one of the two answers comes.
    do {
        key = kbd_get_key();
    } while (key != KEY_ESC && key != KEY_ENTER);
    msg_close();
    return key == KEY_ENTER;
}

namespace {

// The frame both dialogs share: runs the picker until it ends with something other than a
// request for another directory. Returns the node chosen (with a file or the empty entry).
PickNode* run_dialog(const PickDesc* desc, std::string& directory, const char* what,
                     IllDrawFn header, IllDrawFn keybar, int& code, bool& opened) {
    g_ill_list_dir = directory;
    opened = false;
    if (const int e = win_open(&g_ill_dialog_window); e != WIN_OK) {
        win_error(e);
        return nullptr;
    }
    opened = true;
    bool ask = false;
    PickNode* chosen = nullptr;
    for (;;) {
        win_draw(&g_ill_dialog_window);
        if (header) {
            header();
        }
        if (keybar) {
            keybar();
        }
        if (ask || directory.empty()) {
            // Without a directory to look in there is no list; leaving the prompt leaves.
            if (!ill_ask_directory(what, directory) && directory.empty()) {
                code = PICK_OK;
                break;
            }
            // The header drawn at the top of the loop showed the old directory, so it is drawn
            // once more after the change.
            g_ill_list_dir = directory;
            if (header) {
                header();
            }
        }
        ask = false;
        // Key handlers set this flag during the pick but do not clear it; a value left from the
        // pass before would bring the prompt up again.
        g_ill_new_dir = false;
        code = PICK_OK;
        chosen = pick_file(desc, "*.*", directory, what, code);
        if (g_ill_new_dir) {
            // Freeing the list ends the life of its nodes, so the pointer from the pick is dropped
            // with it.
            pick_free_list();
            chosen = nullptr;
            ask = true;
            continue;
        }
        if (!chosen && code == PICK_NOTHING && g_ill_offer_empty) {
            // A directory without illustrations still offers the list's empty entry.
            pick_free_list();
            if (PickNode* empty = pick_new_node()) {
                // The new node becomes the whole list. It goes through the same filter as the
                // picker's own entries, which supplies its text, and the highlight starts on it at
                // index 0.
                g_pick_list = empty;
                g_pick_desc = desc;
                if (desc && desc->filter) {
                    desc->filter(empty);
                }
                g_pick_start = 0;
                pick_show_list();
                if (g_ill_new_dir) {
                    pick_free_list();
                    ask = true;
                    continue;
                }
                // Clearing PICK_NOTHING marks this as an ordinary end of the list; Enter returns
                // the node, any other last key returns null.
                code = PICK_OK;
                chosen = g_last_key == KEY_ENTER ? empty : nullptr;
                break;
            }
        }
        if (!chosen && code == PICK_NOTHING) {
            if (ill_ask_after_nothing_found(header, keybar)) {
                ask = true;
                continue;
            }
        }
        break;
    }
    return chosen;
}

void close_dialog() {
    win_close();
    win_free(&g_ill_dialog_window);
}

} // namespace

const ScreenItem kIllLifeHeadings[] = {{3, 2, "Product Name"}, {3, 24, "Insured"},
                                       {3, 46, "Age"},         {3, 52, "Face Amount"},
                                       {3, 66, "Premium"},     {-1, 0, nullptr}};

// Matches ill_life_line drawn from column 2: the face amount ends in column 62 and its underline
// covers 51 to 62, the premium ends in column 72 and its underline covers 66 to 72.
void ill_life_underlines() {
    underline(4, 2, 20);
    underline(4, 24, 20);
    underline(4, 46, 3);
    underline(4, 51, 12);
    underline(4, 66, 7);
}

void ill_list_header(const char* text, const ScreenItem* items, const char* title) {
    // A null `text` stands for g_ill_list_dir, so that global must be current before a header
    // function runs.
    win_put_inside(1, 8, txt_format("%=64s", upper(text ? std::string(text) : g_ill_list_dir)));
    win_title_bar(title, 0, 0);
    if (items) {
        win_put_items(items);
    }
}

void ill_life_list_header(const char* title) {
    ill_list_header(nullptr, kIllLifeHeadings, title);
    ill_life_underlines();
}

int ill_ask_directory(const char* what, std::string& directory) {
    // The search works on a copy, so a cancelled prompt leaves the caller's directory untouched.
    std::string found = directory;
    if (path_search(found, "*.*", what, "U", directory.c_str()) != 1) {
        return 0;
    }
    directory = found;
    return 1;
}

int ill_pick_file(const PickDesc* desc, std::string& directory, std::string& name, const char* what,
                  IllDrawFn header, IllDrawFn keybar) {
    int code = PICK_OK;
    bool opened = false;
    PickNode* chosen = run_dialog(desc, directory, what, header, keybar, code, opened);
    if (!opened) {
        return 0;
    }
    int result = 0;
    // The empty entry has no path, so choosing it gives 0, the same as leaving the list.
    if (chosen && chosen->path) {
        const std::string& path = *chosen->path;
        const std::size_t cut = path.find_last_of("\\:");
        directory = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
        name = cut == std::string::npos ? path : path.substr(cut + 1);
        result = 1;
    }
    // `path` refers into the chosen node, so both parts had to be copied out before this call.
    pick_free_list();
    close_dialog();
    return result;
}

namespace {
// The key handlers have a fixed signature without room for extra arguments, so ill_multi_keys
// reaches the process function and stores its result through these variables.
IllProcessFn g_process;
int g_process_result = 0;
IllDrawFn g_multi_keybar = nullptr;
void multi_reactivate() {
    if (g_multi_keybar) {
        g_multi_keybar();
    }
}
} // namespace

int ill_pick_files_multi(const PickDesc* desc, std::string& directory, const char* what,
                         IllDrawFn header, IllDrawFn keybar, IllProcessFn process) {
    // The process function, key bar and window hook are shared globals; saving them lets an outer
    // multi-select list get its own back when this one ends.
    const IllProcessFn saved_process = g_process;
    const IllDrawFn saved_keybar = g_multi_keybar;
    const WinHook saved_hook = g_ill_dialog_window.on_reactivate;
    g_process = std::move(process);
    g_process_result = 0;
    g_multi_keybar = keybar;
    // With this hook the key bar is drawn again when the dialog window is reactivated, for example
    // after another window has replaced the status lines.
    g_ill_dialog_window.on_reactivate = multi_reactivate;
    int code = PICK_OK;
    bool opened = false;
    run_dialog(desc, directory, what, header, keybar, code, opened);
    const int result = g_process_result;
    pick_free_list();
    if (opened) {
        close_dialog();
    }
    g_ill_dialog_window.on_reactivate = saved_hook;
    g_process = saved_process;
    g_multi_keybar = saved_keybar;
    return result;
}

// Reads no key itself: the caller must have stored it in g_last_key. F2 leaves the list with
// g_ill_new_dir set, which run_dialog takes as a request to ask and start over.
ListAction ill_list_common_keys(void*, int index) {
    switch (g_last_key) {
    case KEY_ENTER:
        return LIST_LEAVE;
    case KEY_F2:
        g_ill_new_dir = true;
        return LIST_LEAVE;
    case KEY_F9:
        if (const PickNode* node = pick_node_at(index); node && node->path) {
            ill_view_details(node);
            return LIST_REDRAW;
        }
        return LIST_HANDLED;
    default:
        return LIST_NAVIGATE;
    }
}

// Gives 1 or 0 and no negative value. For equal dates with times 900 and 800 the result is 1; for
// equal date and time it is 0 in both directions.
int ill_oldest_compare(const PickNode* a, const PickNode* b) {
    if (a->find.date != b->find.date) {
        return a->find.date > b->find.date ? 1 : 0;
    }
    return a->find.time > b->find.time ? 1 : 0;
}

std::string ill_life_line(const PolicyIllustration& ill) {
    // The widths add up to 20 + 2 + 20 + 5 + 14 + 10 = 71 characters, within the 76 of the list;
    // longer names are cut at 20. Only the first year's premium is shown.
    return txt_format("%-20.20s  %-20.20s%5d%,14ld%,10ld", ill.ProductName.view(),
                      ill.Client.Name.view(), ill.Client.Age, ill.FaceAmount, ill.Years[0].Premium);
}

int ill_life_list_entry(PickNode* node) {
    if (!node->path) {
        return empty_entry(node, kIllExitEntry);
    }
    // Runs for the files the picker offers, whatever their type, so failures are silent and 0
    // keeps the file out of the list.
    if (!ill_load_by_extension(*node->path, g_ill_scratch, Messages::Silent).loaded()) {
        return 0;
    }
    node->display = ill_life_line(g_ill_scratch);
    return 1;
}

ListAction ill_list_keys_with_help(void* list, int index, const char* topic, IllDrawFn header,
                                   IllDrawFn keybar, ListAction (*others)(void*, int)) {
    // The key goes into g_last_key before anything else because `others` and run_dialog look for
    // it there.
    g_last_key = kbd_get_key();
    if (g_last_key == KEY_F1) {
        dialog_help(topic, header, keybar);
        return LIST_HANDLED;
    }
    return others(list, index);
}

ListAction ill_life_list_keys(void* list, int index) {
    return ill_list_keys_with_help(list, index, ace::topic::kIllustrationSelection, life_header,
                                   life_keybar, ill_list_common_keys);
}

// Both lists put the newest illustration last and start on the exit entry after them.
int ill_life_list_compare(const PickNode* a, const PickNode* b) {
    return ill_oldest_compare(a, b);
}
int ill_ltc_list_compare(const PickNode* a, const PickNode* b) {
    return ill_oldest_compare(a, b);
}
void ill_life_list_count() {
    g_pick_start = pick_count();
}
void ill_ltc_list_count() {
    g_pick_start = pick_count();
}

int ill_ltc_list_entry(PickNode* node) {
    if (!node->path) {
        return empty_entry(node, kIllExitEntry);
    }
    // A temporary of its own is needed because g_ill_scratch holds a life illustration; it is
    // released once the line text has been built.
    auto ltc = std::make_unique<LtcIllustration>();
    // The load is tested first, so the age is read only from a loaded file. With g_ill_ltc_age at
    // 45, a file for age 46 is left out.
    if (!ltc_load_by_extension(*node->path, *ltc, Messages::Silent).loaded() ||
        ltc->Client.Age != g_ill_ltc_age) {
        return 0;
    }
    node->display = txt_format("%-20.20s  %-20.20s%5d%,10ld%,15.2ld", ltc->Block.PlanName.view(),
                               ltc->Client.Name.view(), ltc->Client.Age, ltc->Block.DailyBenefit,
                               ltc->Block.annual_premium_cents());
    return 1;
}

namespace {

ListAction ltc_other_keys(void* list, int index) {
    // The details view shows life illustrations only.
    return g_last_key == KEY_F9 ? LIST_HANDLED : ill_list_common_keys(list, index);
}

} // namespace

ListAction ill_ltc_list_keys(void* list, int index) {
    return ill_list_keys_with_help(list, index, ace::topic::kIllustrationSelection, ltc_header,
                                   ltc_keybar, ltc_other_keys);
}

void ill_mark_entry(PickNode* node, bool mark) {
    if (mark) {
        node->flags |= PICK_MARKED;
    } else {
        node->flags &= static_cast<std::uint8_t>(~PICK_MARKED);
    }
    if (!node->display) {
        node->display = std::string();
    }
    std::string& text = *node->display;
    // Pads a short or new text so that the writes to positions 0 and 1 stay inside it. The marks
    // overwrite these characters, and clearing leaves blanks rather than the earlier text.
    if (text.size() < 2) {
        text.resize(2, ' ');
    }
    const char c = mark ? static_cast<char>(kMark) : ' ';
    text[0] = c;
    text[1] = c;
}

ListAction ill_multi_keys(void*, int index) {
    PickNode* node = pick_node_at(index);
    const bool has_file = node && node->path;
    switch (g_last_key) {
    case KEY_ENTER:
        if (has_file) {
            ill_mark_entry(node, (node->flags & PICK_MARKED) == 0);
            // Turning Enter into the Down key makes the picker move to the next line after the
            // toggle, so repeated Enter marks consecutive files.
            g_last_key = KEY_DOWN;
            return LIST_REDRAW_NAVIGATE;
        }
        return LIST_HANDLED;
    case KEY_F3:
        if (has_file) {
            ill_mark_entry(node, (node->flags & PICK_MARKED) == 0);
        }
        return LIST_REDRAW;
    case KEY_DEL:
        if (has_file) {
            ill_mark_entry(node, false);
        }
        return LIST_REDRAW;
    case KEY_F4:
    case KEY_F5:
        // F4 marks and F5 clears the entire list; nodes without a path are passed over, so the
        // empty entry cannot be marked.
        for (PickNode* n = g_pick_list; n; n = n->next) {
            if (n->path) {
                ill_mark_entry(n, g_last_key == KEY_F4);
            }
        }
        return LIST_REDRAW;
    case KEY_F9:
        if (has_file) {
            ill_view_details(node);
        }
        return LIST_REDRAW;
    case KEY_F2:
        g_ill_new_dir = true;
        return LIST_LEAVE;
    case KEY_F10: {
        bool marked = false;
        for (const PickNode* n = g_pick_list; n; n = n->next) {
            // A mark counts only on a node with a file.
            marked = marked || ((n->flags & PICK_MARKED) != 0 && n->path);
        }
        // The process function runs even when nothing is marked, so it must cope with such a list.
        // Each F10 replaces the result of the one before.
        if (g_process) {
            g_process_result = g_process(g_pick_list);
        }
        if (!marked) {
            // Nothing to hand over: the process function refused it and the list stays.
            return LIST_HANDLED;
        }
        // Leaving with Esc as the last key keeps the F10 from being taken for a further command or
        // a choice.
        g_last_key = KEY_ESC;
        return LIST_LEAVE;
    }
    default:
        return LIST_NAVIGATE;
    }
}

namespace {

// One choice with no current form: the list of `desc` from `directory`, the chosen file loaded
// by `load`; when it loads, `directory` and `file_name` say where it came from. 1 then.
int choose_and_load(const PickDesc& desc, FixedText<64>& directory, FixedText<13>& file_name,
                    const char* what, IllDrawFn header, IllDrawFn keybar,
                    const std::function<LoadResult(const std::string& path)>& load) {
    FormPlace place;
    form_save_current(place);
    g_cur_form = nullptr;
    // The dialog works on copies, so browsing elsewhere and then cancelling, or a failed load,
    // leaves the caller's directory and file name as they were.
    std::string dir = directory.str();
    std::string name;
    int result = 0;
    if (ill_pick_file(&desc, dir, name, what, header, keybar)) {
        const LoadResult loaded = load(dir + name);
        if (loaded.loaded()) {
            // Set after the load, because for a life illustration these two fields belong to the
            // very object that the load fills.
            directory.set(dir);
            file_name.set(name);
            result = 1;
        } else {
            ill_show_result(loaded);
        }
    }
    form_restore_current(place);
    // Clears the key that ended the dialog so the restored form does not act on it.
    g_last_key = 0;
    return result;
}

} // namespace

int ill_choose_life(PolicyIllustration& ill) {
    // Static because g_pick_desc can keep pointing at the descriptor after the dialog has
    // returned.
    static const PickDesc desc{ill_life_list_entry,
                               ill_life_list_keys,
                               ill_life_list_compare,
                               ill_life_list_count,
                               nullptr,
                               kIllListTop,
                               kIllListColumn,
                               kIllListRows,
                               kIllListWidth};
    return choose_and_load(desc, ill.Directory, ill.FileName, "Policy Illustration", life_header,
                           life_keybar, [&ill](const std::string& path) {
                               return ill_load_by_extension(path, ill, Messages::Show);
                           });
}

int ill_choose_ltc(const LtcChoice& choice) {
    static const PickDesc desc{ill_ltc_list_entry, ill_ltc_list_keys, ill_ltc_list_compare,
                               ill_ltc_list_count, nullptr,           kIllListTop,
                               kIllListColumn,     kIllListRows,      kIllListWidth};
    // Must be set before the list is built: the filter receives only a node and takes the age to
    // match from this global.
    g_ill_ltc_age = choice.life_age;
    return choose_and_load(desc, choice.directory, choice.file_name, "Long Term Care Illustration",
                           ltc_header, ltc_keybar, [&choice](const std::string& path) {
                               return ltc_load_by_extension(path, choice.ltc, Messages::Show);
                           });
}

} // namespace qrv
