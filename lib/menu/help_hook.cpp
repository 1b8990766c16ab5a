/*
 * Passes a help request, with the program's help file, to the installed viewer, or shows a message
 * until a key is pressed when there is none.
 */
#include "lib/menu/help_hook.h"

#include "lib/bios/keyboard.h"
#include "lib/window/message_box.h"

#include <utility>

namespace qrv {

namespace {

void show_no_help() {
    if (msg_show("", "Help is not available.", nullptr) == WIN_OK) {
        kbd_get_key();
        msg_close();
    }
}

} // namespace

void menu_set_help_viewer(HelpViewer viewer) {
    g_menu_state.viewer = std::move(viewer);
}

void menu_show_help(const char* topic) {
    if (g_menu_state.viewer) {
        // A null topic reaches the viewer as an empty string.
        g_menu_state.viewer(g_help_file, topic ? topic : "");
    } else {
        show_no_help();
    }
}

} // namespace qrv
