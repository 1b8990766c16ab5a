/*
 * Runs two file lists on the shared picker. The disability list loads each "*.asd" file to test
 * its age, and writes the chosen name and directory into the caller's record, which is put back
 * from a copy when the agent leaves. The deletion list shows life illustrations, lets the agent
 * mark them and, after a question, removes the files and their entries. The picker calls back
 * through a `PickDesc` of plain functions, so what these need (the age, the case's files, the
 * request for a new directory) travels in variables outside them, set before the list starts.
 */
#include "ace_out/ill_file_manager.h"

#include "ace_out/ill_list_dialog.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/timer.h"
#include "lib/form/form_engine.h"
#include "lib/help/help_viewer.h"
#include "lib/menu/menus.h"
#include "lib/path/path_search.h"
#include "lib/store/store.h"
#include "lib/text/txt_format.h"
#include "lib/window/message_box.h"
#include "lib/window/window_text.h"
#include "platform/dos/dos_dir.h"
#include "source/ace_plan/ace_help_topics.h"
#include "source/illustration/load_by_extension.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace qrv {

namespace {

// The age that `ill_fm_entry` compares with; `ill_file_manager` sets it before the picker runs.
std::int16_t g_fm_age = 0;
DisabilityIllustration* g_fm_record = nullptr;
// The files of the case, while the deletion list runs.
std::vector<std::string> g_case_files;

// Both sides of a comparison go through here, so that a relative or lower-case name equals the
// full upper-case one.
std::string full_upper(std::string path) {
    path_full(path);
    for (char& c : path) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return path;
}

std::string without_extension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("\\:");
    // A dot before the last separator belongs to a directory: "C:\A.B\SMITH" has no extension and
    // comes back whole.
    return dot == std::string::npos || (slash != std::string::npos && dot < slash)
               ? path
               : path.substr(0, dot);
}

// A case file named without its extension (as the command line names it) stands for every
// extension of that name.
bool ill_case_uses(const std::string& path) {
    const std::string file = full_upper(path);
    return std::any_of(g_case_files.begin(), g_case_files.end(), [&](const std::string& used) {
        const std::string u = full_upper(used);
        // The used name "C:\X\SMITH" matches "C:\X\SMITH.ASD" and any other extension, while a
        // used name that has an extension matches only that very file.
        return u == file || (without_extension(u) == u && without_extension(file) == u);
    });
}

// The row -1 marks the end of the table.
const ScreenItem kFmHeadings[] = {{2, 26, "Monthly"}, {2, 36, "Elimin."},   {2, 46, "Benefit"},
                                  {2, 58, "Annual"},  {2, 69, "Life Face"}, {3, 6, "Client Name"},
                                  {3, 26, "Benefit"}, {3, 36, "Period"},    {3, 46, "Period"},
                                  {3, 58, "Premium"}, {3, 70, "Amount"},    {-1, 0, nullptr}};

void dashes(int column, int count) {
    win_put_inside(4, column, std::string(static_cast<std::size_t>(count), '-'));
}

void fm_header() {
    ill_list_header(nullptr, kFmHeadings, "Disability Illustration Selection");
    dashes(2, 20);
    dashes(26, 7);
    dashes(36, 6);
    dashes(46, 6);
    dashes(58, 7);
    dashes(69, 9);
}

void fm_keybar() {
    scr_status_lines("F1=Help                      Highlight illustration, Press Enter to Load.",
                     "Up=Prior  Down=Next  Esc=Exit                           F2=Change Directory");
}

int ill_fm_entry(PickNode* node) {
    // A node without a path is the empty entry. It is always listed, and choosing it gives the
    // caller its old record back.
    if (!node->path) {
        tmr_wait_ticks(9);
        node->display = kIllExitEntry;
        return 1;
    }
    // The file is loaded into a scratch object, so that listing never touches the record of the
    // case. A file that does not load, or whose issue age differs from the life's, returns 0 and
    // stays out of the list.
    auto scratch = std::make_unique<DisabilityIllustration>();
    if (!ill_load_disability(*node->path, *scratch).loaded() || scratch->issue_age() != g_fm_age) {
        return 0;
    }
    node->display = ill_fm_line(*scratch);
    return 1;
}

ListAction ill_fm_keys(void*, int) {
    g_last_key = kbd_get_key();
    switch (g_last_key) {
    case KEY_F1: {
        // Help is shown with no current form, so the form's place is put away first and restored
        // afterwards. The heading and status lines are then drawn again for the list.
        FormPlace place;
        form_save_current(place);
        g_cur_form = nullptr;
        help::help_show_default(ace::topic::kDisabilityIllustrationSelection,
                                ace::topic::kDisabilityIllustrationSelection);
        form_restore_current(place);
        fm_header();
        fm_keybar();
        return LIST_HANDLED;
    }
    case KEY_F2:
        // Enter and F2 both leave the list; this flag is how `ill_file_manager` tells them apart.
        g_ill_new_dir = true;
        return LIST_LEAVE;
    case KEY_ENTER:
        return LIST_LEAVE;
    default:
        return LIST_NAVIGATE;
    }
}

void ill_fm_predisplay() {
    // The starting position is the number of entries, so the list opens at its end, where the
    // oldest-first order puts the newer files.
    g_pick_start = pick_count();
}

// Asks for the disability directory, starting from the record's; 1 when one was chosen.
int ill_fm_ask_dir(DisabilityIllustration& record) {
    std::string dir = record.directory();
    // Any result but 1 leaves both the record and the shared list directory as they were.
    if (path_search(dir, "*.ASD", "Illustration File", "U", record.directory().c_str()) != 1) {
        return 0;
    }
    record.set_directory(dir);
    g_ill_list_dir = dir;
    return 1;
}

void delete_header() {
    ill_life_list_header("Illustration Deletion");
}

void delete_keybar() {
    scr_status_lines(
        " F1=Help   F2=Chg Directory   F3=Mark/Clear Mark         \x11\xD9= Mark & Move",
        " ESC=Exit  F9=View Details    F4=Mark All,F5=Clear All   F10=Start Deletion");
}

ListAction ill_delete_list_keys(void* list, int index) {
    return ill_list_keys_with_help(list, index, ace::topic::kIllustrationDeletion, delete_header,
                                   delete_keybar, ill_multi_keys);
}

} // namespace

const char* ill_fm_period_text(std::int16_t age) {
    // The texts are all six characters wide, "Life" with two blanks, to fill the column of
    // `ill_fm_line`. Every age without a case of its own, 65 among them, reads "Age 65".
    switch (age) {
    case 2:
        return "2 Yrs.";
    case 5:
        return "5 Yrs.";
    case -100:
        return "Life  ";
    default:
        return "Age 65";
    }
}

std::string ill_fm_line(const DisabilityIllustration& d) {
    const DisabilityBlock block = d.block();
    const std::int32_t face = d.life_face_amount();
    // With a life face amount the first-year premium is shown, otherwise the block's own premium.
    // That one is held in cents, and the whole division drops the rest: 123456 gives 1234.
    const std::int32_t premium = face > 0 ? d.first_year_premium() : block.AnnualPremiumCents / 100;
    return txt_format("%20s%,10ld%8d      %6s%,12ld%,13ld",
                      txt_format("%-20.20s", d.insured_name()), block.MonthlyBenefit,
                      block.WaitingDays, ill_fm_period_text(block.BenefitPeriodAge), premium, face);
}

int ill_fm_compare(const PickNode* a, const PickNode* b) {
    return ill_oldest_compare(a, b);
}

int ill_file_manager(int, DisabilityIllustration& record, std::int16_t life_age,
                     const IllDirFinder& find_directory) {
    static const PickDesc desc{ill_fm_entry,      ill_fm_keys,  ill_fm_compare,
                               ill_fm_predisplay, nullptr,      kIllListTop,
                               kIllListColumn,    kIllListRows, kIllListWidth};
    // Taken before the directory finder runs, because the finder may already change the record.
    const auto saved = std::make_unique<DisabilityIllustration>(record);
    g_fm_age = life_age;
    g_fm_record = &record;
    // The agent is asked for a directory at once only when there is no finder or it found nothing.
    bool ask = !(find_directory && find_directory(record));
    const WinHook saved_hook = g_ill_dialog_window.on_reactivate;
    int result = 0;
    if (const int e = win_open(&g_ill_dialog_window); e != WIN_OK) {
        win_error(e);
        return 0;
    }
    // The dialog window is shared, so its hook is borrowed for this list and put back before the
    // window closes.
    g_ill_dialog_window.on_reactivate = fm_keybar;
    for (;;) {
        win_draw(&g_ill_dialog_window);
        // Cancelling the question ends the list only when the record has no directory to fall back
        // on; otherwise the old directory is listed again.
        if (ask && !ill_fm_ask_dir(record) && record.directory().empty()) {
            break;
        }
        ask = false;
        g_ill_list_dir = record.directory();
        fm_keybar();
        fm_header();
        // Cleared before each run, or an earlier F2 would be taken for a new one.
        g_ill_new_dir = false;
        int code = PICK_OK;
        PickNode* chosen = pick_file(&desc, "*.asd", record.directory(), "Illustration File", code);
        // Tested before the choice: after F2 the list is freed and the loop starts over with the
        // question.
        if (g_ill_new_dir) {
            pick_free_list();
            ask = true;
            continue;
        }
        if (chosen) {
            if (chosen->path) {
                // Twelve characters hold an 8.3 name, of which the part before the dot is kept:
                // "SMITH.ASD" is stored as "SMITH". The copy is made while the node still exists,
                // as the list is freed after the loop.
                std::string name(chosen->find.name_view().substr(0, 12));
                name = name.substr(0, name.find('.'));
                record.set_file_name(name);
            } else {
                // The empty entry also counts as a choice, so the result is 1 although the record
                // is back as it was on entry.
                record = *saved;
            }
            result = 1;
            break;
        }
        if (code == PICK_NOTHING && ill_ask_after_nothing_found(fm_header, fm_keybar)) {
            ask = true;
            continue;
        }
        break;
    }
    pick_free_list();
    g_ill_dialog_window.on_reactivate = saved_hook;
    win_close();
    win_free(&g_ill_dialog_window);
    // Directories set by the finder or by F2 are undone when nothing was chosen.
    if (result == 0) {
        record = *saved;
    }
    g_fm_record = nullptr;
    return result;
}

int ill_delete_list_entry(PickNode* node) {
    // This list has no empty entry: a node without a path is refused, and so is a file that does
    // not load.
    if (!node->path) {
        return 0;
    }
    if (!ill_load_by_extension(*node->path, g_ill_scratch, Messages::Silent).loaded()) {
        return 0;
    }
    const PolicyIllustration& ill = g_ill_scratch;
    const bool marked = (node->flags & PICK_MARKED) != 0;
    // The mark and the two blanks have the same width, so marking a line does not shift its
    // columns.
    node->display = txt_format("%s%-18.18s  %-20.20s%5d%,14ld%,10ld", marked ? "\xAF\xAF" : "  ",
                               ill.ProductName.view(), ill.Client.Name.view(), ill.Client.Age,
                               ill.FaceAmount, ill.Years[0].Premium);
    return 1;
}

int ill_delete_marked(PickNode* list) {
    bool any = false;
    std::string in_use; // the first marked file the case uses
    // This pass only looks: it finds out whether anything is marked and remembers the first marked
    // file that the case uses. Further used files are not named in the question.
    for (const PickNode* n = list; n; n = n->next) {
        if ((n->flags & PICK_MARKED) == 0 || !n->path) {
            continue;
        }
        any = true;
        if (in_use.empty() && ill_case_uses(*n->path)) {
            in_use = std::string(n->find.name_view());
        }
    }
    if (!any) {
        err_beep();
        return 0;
    }
    // Centres the 39 characters of the heading on 80 columns; the whole division gives column 20.
    const int column = (80 - 39) / 2;
    int answer = 1;
    if (in_use.empty()) {
        static const char* const lines[] = {"Deleting Marked Illustration Files. . .",
                                            "Are you sure?      ", "Yes", "No"};
        answer = menu_popup(lines, 4, 2, 8, column, 1, 1, &g_config.colour_popup);
    } else {
        // Deleting the case's own illustration: the question names it.
        const std::string named = txt_format("%s is used by this case;", in_use.c_str());
        const char* const lines[] = {"Deleting Marked Illustration Files. . .",
                                     named.c_str(),
                                     "the case will lose it.",
                                     "Are you sure?      ",
                                     "Yes",
                                     "No"};
        answer = menu_popup(lines, 6, 2, 8, column, 1, 1, &g_config.colour_popup);
    }
    // Only 0, the first choice "Yes", goes on to delete.
    if (answer != 0) {
        return 0;
    }
    int deleted = 0;
    for (PickNode* n = g_pick_list; n;) {
        // The next node is fetched first, because the current one may be freed below.
        PickNode* next = n->next;
        if ((n->flags & PICK_MARKED) != 0 && n->path) {
            // A file that cannot be deleted is not reported; its entry still leaves.
            if (dos::remove(*n->path)) {
                ++deleted;
            }
            pick_unlink_node(n);
            pick_free_node(n);
        }
        n = next;
    }
    // Only real deletions count: if every removal fails, the result is 0 although the marked
    // entries have left the list.
    return deleted > 0 ? 1 : 0;
}

int ill_delete_list_compare(const PickNode* a, const PickNode* b) {
    return ill_oldest_compare(a, b);
}

int ill_delete_files(const std::string& directory, std::vector<std::string> case_files) {
    static const PickDesc desc{ill_delete_list_entry,
                               ill_delete_list_keys,
                               ill_delete_list_compare,
                               nullptr,
                               nullptr,
                               kIllListTop,
                               kIllListColumn,
                               kIllListRows,
                               kIllListWidth};
    // `ill_delete_marked` gets nothing but the list, so the case's files wait here until the list
    // is done.
    g_case_files = std::move(case_files);
    FormPlace place;
    form_save_current(place);
    // The list runs without a current form; the saved place brings the form back afterwards.
    g_cur_form = nullptr;
    std::string dir = directory.empty() ? g_data_dir : directory;
    const int result = ill_pick_files_multi(&desc, dir, "Policy Illustration", delete_header,
                                            delete_keybar, ill_delete_marked);
    form_restore_current(place);
    // The key that ended the list is wiped, so that the form does not act on it.
    g_last_key = 0;
    g_case_files.clear();
    return result;
}

} // namespace qrv
