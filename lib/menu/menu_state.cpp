/*
 * Holds the one menu state; the other names are references into it, so a reset shows through them.
 */
#include "lib/menu/menu_state.h"

namespace qrv {

MenuState g_menu_state;
int& g_list_sel = g_menu_state.list_sel;
Window& g_popup_window = g_menu_state.popup_window;
Window& g_bar_window = g_menu_state.bar_window;
const char*& g_help_file = g_menu_state.help_file;

} // namespace qrv
