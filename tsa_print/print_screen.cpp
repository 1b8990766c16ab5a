/*
 * Runs a one-field form from which pages are printed. app_run_main_screen opens two windows, makes
 * MAIN_FORM the current form and hands control to form_run; MAIN_FORM carries the pointers back to
 * the functions here. app_handle_key acts on g_last_key and starts jobs through g_hooks, which
 * should be set before the form runs: an unset job, calculator or slide show hook makes its key do
 * nothing. The status line and help functions look at g_cur_form, so they serve the cover page
 * form as well.
 */
#include "tsa_print/print_screen.h"

#include <string>

#include "lib/bios/keyboard.h"
#include "lib/bios/timer.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/form/cover_form.h"
#include "lib/form/field_editors.h"
#include "lib/form/form_keys.h"
#include "lib/help/help_viewer.h"
#include "lib/menu/menus.h"
#include "lib/output/output.h"
#include "lib/output/output_dest.h"
#include "lib/printer/printer_setup.h"
#include "lib/window/message_box.h"
#include "lib/window/window.h"
#include "lib/window/window_text.h"
#include "tsa_print/print_state.h"
#include "tsa_print/tsaxprnt_help_topics.h"

namespace qrv::tsaxprnt {

using namespace qrv;

namespace {

ScreenHooks g_hooks;

constexpr KeyCode KEY_CTRL_O = 15;
constexpr KeyCode KEY_CTRL_P = 16;
constexpr KeyCode KEY_CTRL_S = 19;
constexpr KeyCode KEY_CTRL_V = 22;

// MAIN_FIELDS keeps the c_str() pointer of this string, so the string must be defined before it
// and must not change afterwards.
const std::string kFieldLabel =
    std::string(11, '\xC4') + " Press F10 to Print   " + std::string(11, '\xC4');

FieldDef MAIN_FIELDS[1] = {
    {fld_always_true, 1018, 1049, 1, &g_print_state.MainField, kFieldLabel.c_str(), fld_edit_yn,
     fld_show_yn, app_reset_selection, 0, 0, 0, 0, 0, 41, 0},
};

// The two base windows: the form window (rows 1 to 22) and the status window (rows 23, 24).
Window g_form_window{WIN_TYPE_BACKDROP,       0,       1,       22,        80,
                     &g_config.colour_screen, nullptr, nullptr, FRAME_NONE};
Window g_status_window{WIN_TYPE_BACKDROP,       0,       23,      2,         80,
                       &g_config.colour_screen, nullptr, nullptr, FRAME_NONE};

// The items are linked through their last member and defined from last to first, so that each can
// take the address of the one after it. The menu starts at EXTRAS_MENU.
BarMenuItem g_extras_exit{topic::kExitExtras, app_extras_exit, nullptr, nullptr};
BarMenuItem g_extras_help{topic::kUsingVorandSoftware, app_extras_help, nullptr, &g_extras_exit};
BarMenuItem g_extras_printer{topic::kPrinterSetup, [] { prn_setup_menu(); }, nullptr,
                             &g_extras_help};
BarMenuItem g_extras_display{topic::kSelectDisplayType, app_extras_display_type, nullptr,
                             &g_extras_printer};
BarMenuItem EXTRAS_MENU{topic::kEditCoverPageInformation, app_extras_cover_page, nullptr,
                        &g_extras_display};

// The form window cleared (the top one while the form runs).
void redraw_base() {
    win_clear();
}

// Leaves the new destination in g_config; app_handle_key puts the old one back afterwards. Without
// a printer_ready hook the job starts unchecked.
void print_to(std::uint16_t dest) {
    g_config.output_dest = dest;
    if (g_hooks.printer_ready && !g_hooks.printer_ready()) {
        return;
    }
    if (g_hooks.print_job) {
        out_produce(g_hooks.print_job);
    }
}

} // namespace

FormDef MAIN_FORM{fld_always_true,
                  app_draw_title,
                  app_form_value,
                  1,
                  app_handle_key,
                  lib_nop,
                  lib_nop,
                  form_key_ends_edit,
                  MAIN_FIELDS,
                  176,
                  " F1=Help      F2=Resource(Excl. Allow)    F5=Show            F9=Extras",
                  " ESC=Exit Print                           F8=Setup Output    F10=Start Output"};

void screen_set_hooks(const ScreenHooks& hooks) {
    g_hooks = hooks;
}

// `data` must point to a std::int16_t, the type of MainField. The page selection is reset together
// with the field.
int app_reset_selection(void* data) {
    *static_cast<std::int16_t*>(data) = 1;
    app_select_all_pages(g_print_state);
    return 1;
}

int app_form_value() {
    return g_field_changed;
}

void app_draw_status_lines() {
    // With no current form, the main form's lines are used.
    const FormDef& form = g_cur_form != nullptr ? *g_cur_form : MAIN_FORM;
    scr_status_lines(form.status1, form.status2);
}

void app_draw_title() {
    g_hint_mode = HINT_F10;
    win_title_bar("       Tax Sheltered Annuity Plan", 1, 1);
    out_show_destination(20);
    app_draw_status_lines();
}

// The address of the current form decides; for any other form, or none, the topic is an empty
// string.
const char* app_help_topic() {
    if (g_cur_form == &MAIN_FORM) {
        return topic::kPrintedPresentation;
    }
    if (g_cur_form == &g_cover_form) {
        return topic::kEditCoverPageInformation;
    }
    return "";
}

void app_help() {
    const char* topic = app_help_topic();
    help::help_show(kHelpFile, topic, topic, g_cur_field);
}

void app_extras_cover_page() {
    cover_edit({app_draw_status_lines, app_help, redraw_base});
    g_display_changed = 1;
}

void app_extras_display_type() {
    // The old type is kept for comparison, so an unchanged choice causes no repaint. This function
    // repaints by itself instead of setting g_display_changed for the F9 branch.
    const std::uint16_t before = g_config.display_type;
    scr_display_type_menu();
    if (g_config.display_type != before && g_cur_form != nullptr) {
        redraw_base();
        if (g_cur_form->paint) {
            g_cur_form->paint();
        }
        form_draw_all();
    }
    g_last_key = 0;
}

void app_extras_help() {
    help::help_show(kHelpFile, topic::kUsingVorandSoftware, topic::kUsingVorandSoftware, -1);
}

void app_extras_exit() {
    // Leaving is expressed as a key: Esc is stored as the last key.
    g_last_key = KEY_ESC;
}

// Keys that break out of the switch get the output destination and name restored at the end, so
// Ctrl-O and Ctrl-P redirect a single job only. F8, F9 and unknown keys return early, so what F8
// and F9 set in g_config remains.
void app_handle_key() {
    const std::uint16_t saved_dest = g_config.output_dest;
    const auto saved_name = g_config.output_name;
    if (g_hint_mode == HINT_F10) {
        form_hint_restore();
    }
    switch (g_last_key) {
    case KEY_CTRL_O:
        if (fld_edit_output_name()) {
            print_to(OUT_DEST_NAMED);
        }
        break;
    case KEY_CTRL_P:
        print_to(OUT_DEST_LPT1);
        break;
    case KEY_CTRL_S:
        err_beep(); // no screen output here
        break;
    case KEY_CTRL_V:
        scr_notice_box();
        break;
    case KEY_F1:
        app_help();
        break;
    case KEY_F2:
        if (g_hooks.run_calculator) {
            g_hooks.run_calculator();
        }
        break;
    case KEY_F5:
        if (g_hooks.run_slide_show) {
            g_hooks.run_slide_show();
        }
        break;
    case KEY_F8:
        out_choose_print_dest();
        out_show_destination(20);
        app_draw_title();
        return; // the chosen destination stays
    case KEY_F9:
        form_hint_restore();
        // Cleared first, so that a flag found set afterwards comes from this run of the menu, as
        // after the cover page editor.
        g_display_changed = 0;
        menu_bar_run_left(&EXTRAS_MENU);
        if (g_display_changed) {
            redraw_base();
            if (g_cur_form != nullptr && g_cur_form->paint) {
                g_cur_form->paint();
            }
            form_draw_all();
            g_field_changed = 0;
        }
        out_show_destination(20);
        app_draw_status_lines();
        return;
    case KEY_F10:
        print_to(g_config.output_dest);
        break;
    default:
        return;
    }
    g_config.output_dest = saved_dest;
    g_config.output_name = saved_name;
}

void app_run_main_screen() {
    // The form window is opened last to be on top: redraw_base clears the top window.
    win_open(&g_status_window);
    win_open(&g_form_window);
    scr_cursor_restore();
    g_config.output_dest = OUT_DEST_LPT1;
    g_cur_form = &MAIN_FORM;
    g_last_key = 0;
    app_draw_status_lines();
    form_run();
}

void app_close_main_screen() {
    for (Window* w : {&g_form_window, &g_status_window}) {
        // Windows close in the reverse order of opening. One that is not on top is left alone, so
        // the form window has to go before the status window can.
        if (win_top() == w) {
            win_close();
            win_free(w);
        }
    }
}

} // namespace qrv::tsaxprnt
