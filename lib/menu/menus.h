#pragma once
// The pop-up menu, the vertical bar menu of the programs' Extras menus, the status lines and the
// display-type menu, all on the list engine.

#include "lib/config/client_config.h"
#include "lib/menu/pick_list.h"
#include "lib/window/window.h"

namespace qrv {

// One entry of a bar menu (a static linked list).
struct BarMenuItem {
    const char* text;
    void (*action)();
    int (*enabled)(); // non-zero when the item is shown; null: always shown
    BarMenuItem* next;
};

// The pop-up menu: the last `choices` of the `total` lines are the choices, the lines before them
// title lines. A negative column centres the menu, a negative row puts it a quarter down. Returns
// the chosen index, or esc_value when the last key was Esc.
int menu_popup(const char* const* lines, int total, int choices, int row, int column, int start,
               int esc_value, const uint16_t* colour);
// menu_popup with F1 showing the help topic (forgotten when the menu ends).
int menu_popup_help(const char* topic, const char* const* lines, int total, int choices, int row,
                    int column, int start, int esc_value, const uint16_t* colour);

// The bar menu at its window's place, and at column 10 (the form every program uses).
void menu_bar_run(BarMenuItem* first);
void menu_bar_run_left(BarMenuItem* first);
// Their windows are g_popup_window and g_bar_window (menu_state.h).
// The form engine's changed flag, which the bar menu keeps across its run (null: none).
void menu_bar_keep_flag(int* field_changed);

// Writes the texts on screen rows 23 and 24, each padded to 80 columns.
void scr_status_lines(const char* line23, const char* line24);
// The status lines of the bar menu.
void menu_bar_help_lines();

// menu_popup for the display-type menu of the configuration.
int menu_popup_request(const MenuRequest& request, bool& escaped);
// The "Select Display Type" menu on the configuration of this run.
void scr_display_type_menu();

} // namespace qrv
