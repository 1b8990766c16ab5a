#include "lib/menu/help_hook.h"

#include "lib/bios/keyboard.h"
#include "lib/window/message_box.h"

namespace qrv {

const char* g_help_file = "";

namespace {

void no_viewer(const char* /*file*/, const char* /*topic*/) {
    if (msg_show("", "Help is not available.", nullptr) == WIN_OK) {
        kbd_get_key();
        msg_close();
    }
}

HelpViewer g_viewer = no_viewer;

} // namespace

void menu_set_help_viewer(HelpViewer viewer) {
    g_viewer = viewer ? std::move(viewer) : no_viewer;
}

void menu_show_help(const char* topic) {
    g_viewer(g_help_file, topic ? topic : "");
}

} // namespace qrv
