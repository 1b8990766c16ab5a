// Shows each window, menu, list and picker of the library in turn, each waiting for a key: the
// program the headless screen tests drive with key scripts (and a person can run in a terminal).
//
//   screen_demo [display type]     QRVDRIVES names the drives the pickers show.

#include "lib/bios/keyboard.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/console_port/console_port.h"
#include "lib/menu/menus.h"
#include "lib/path/dir_picker.h"
#include "lib/path/file_picker.h"
#include "lib/path/path_search.h"
#include "lib/window/message_box.h"
#include "lib/window/ui_install.h"

#include <cstdlib>
#include <string>

namespace qrv {
namespace {

// The demonstration's bar menu and pop-up menu, tables set once.
BarMenuItem s_print{"Print Report", nullptr, nullptr, nullptr};
BarMenuItem s_setup{"Printer Setup", nullptr, nullptr, &s_print};
BarMenuItem s_cover{"Cover Page Information", nullptr, nullptr, &s_setup};

const char* const kMenu[] = {"Output", "Screen ", "Printer", "File   "};

} // namespace
} // namespace qrv

using namespace qrv;

int main(int argc, char** argv) {
    console_port_install();
    win_install_ui_hooks();
    scr_text_mode();
    g_config.display_type = static_cast<uint16_t>(argc > 1 ? std::atoi(argv[1]) : DISPLAY_COLOR);
    scr_default_colours(g_config, false);
    scr_set_colours(g_config);
    g_program_dir = "C:\\";
    g_drive_flags = 0x02 | (2 << 3);

    Window backdrop{WIN_TYPE_BACKDROP,       0,       0,       25,        80,
                    &g_config.colour_screen, nullptr, nullptr, FRAME_NONE};
    win_draw(&backdrop);
    win_push(&backdrop);
    win_title_bar("Screen Library", 1, 1);
    scr_status_lines("The library's windows, menus and pickers", "Any key goes on");

    win_error(WIN_ERR_FULL);
    msg_error("A message box with a text that is far too long to fit in its window", 0);
    win_progress_open();
    win_put_inside(1, 2, "Working ...");
    kbd_get_key();
    win_progress_close();
    std::snprintf(g_notice_version, sizeof g_notice_version, "%s", "Version 1.03");
    g_notice_line = "Screen library demonstration";
    scr_notice_box();

    menu_popup(kMenu, 4, 3, -1, -1, 0, -1, &g_config.colour_popup);
    menu_bar_run_left(&s_cover);
    scr_display_type_menu();

    std::string dir;
    path_pick_dir(dir);

    PickDesc desc;
    desc.filter = [](PickNode* n) { return n->path ? 1 : 0; };
    desc.top_row = 3;
    desc.column = 2;
    desc.rows = 15;
    desc.width = 40;
    int code = 0;
    pick_file(&desc, "*.*", dir.empty() ? "C:\\" : dir, "file", code);
    pick_free_list();
    return 0;
}
