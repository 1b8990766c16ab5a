#include "lib/startup/startup.h"

#include "lib/bios/bios_port.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/store/store.h"
#include "lib/trap/brk.h"
#include "lib/trap/crit.h"
#include "lib/trap/fpe.h"
#include "lib/trap/trap.h"
#include "lib/window/message_box.h"
#include "lib/window/ui_install.h"
#include "lib/window/window.h"
#include "lib/window/window_text.h"
#include "platform/dos/dos_error.h"
#include "platform/dos/dos_exec.h"

#include <cstdio>
#include <cstdlib>

namespace qrv {

StartupState g_startup_state;
std::uint8_t& g_screen_attr = g_startup_state.screen_attr;

namespace {

constexpr std::uint16_t kCursorHidden = 0x2000;

[[noreturn]] void end_program(int code) {
    std::fflush(nullptr);
    std::exit(code);
}

} // namespace

bool shell_present() {
    return std::getenv("QRVMENU") != nullptr;
}

void lib_brk_install() {
    brk_install();
    // What lib_screen_exit uses at the end must outlive the routine that runs it then: the exit
    // list and the screen port are made to exist before that routine is registered (objects are
    // destroyed in the reverse order of their making and registering).
    dos::run_exit_routines();
    (void)bios::port();
    dos::add_exit_routine(lib_screen_exit);
}

void lib_screen_init() {
    // A monochrome adapter runs in mode 7.
    g_mono = bios::port().video_mode() == 7 ? 1 : 0;
    g_config.colour_screen = 0;
    scr_default_colours(g_config, g_mono != 0);
    g_cursor_shape = g_mono ? 0x0309 : 0x0105;
    win_install_ui_hooks();
    if (win_alloc_save(&g_msg_window) != WIN_OK) {
        vid_clear_screen(0x07);
        const std::uint8_t type = g_msg_window.type;
        g_msg_window.type = 0; // pushed without being drawn
        win_push(&g_msg_window);
        win_put_inside(2, 2, "Not enough memory to run program.");
        win_put_inside(3, 2, "Press any key to continue.");
        kbd_get_key();
        g_msg_window.type = type;
        rt_abort();
    }
}

void lib_screen_exit() {
    win_free(&g_msg_window);
    vid_set_cursor_shape(g_mono ? 0x0C0D : 0x0607);
    brk_restore();
}

void crit_install() {
    dos::set_critical_handler([](const dos::CriticalError& e) {
        CritInfo info;
        info.device_word = e.device_word;
        info.error_code = e.error_code;
        info.header_word = e.device_header;
        info.ext_error = e.extended.code;
        info.ext_class = e.extended.error_class;
        info.locus = e.extended.locus;
        // N returns to the recovery point by an exception that ends the DOS call.
        crit_handler(info);
        return dos::CriticalAnswer::retry;
    });
}

void sys_startup() {
    vid_ensure_text_mode();
    vid_set_cursor(12, 79);
    // The attribute byte of the cell, not the whole cell.
    g_screen_attr = static_cast<std::uint8_t>(vid_read_cell() >> 8);
    if (!shell_present())
        vid_clear_screen(g_screen_attr);
    path_data_dir();
    store_open();
    fpe_install();
}

void sys_shutdown() {
    vid_clear_screen(g_screen_attr);
    vid_set_cursor(0, 0);
    trap_protect([] { store_save(); });
    lib_screen_exit();
}

void sys_chain(const std::string& program, const std::vector<std::string>& argv, ChainStyle style) {
    if (program.empty())
        end_program(0);
    switch (style) {
    case ChainStyle::exit_processing_first:
        dos::run_exit_routines();
        vid_set_cursor_shape(kCursorHidden);
        if (!dir_chdir_to_path(program))
            end_program(2);
        break;
    case ChainStyle::change_directory_first:
        vid_set_cursor_shape(kCursorHidden);
        if (!dir_chdir_to_path(program))
            end_program(2);
        dos::run_exit_routines();
        break;
    case ChainStyle::no_directory_change:
        dos::run_exit_routines();
        break;
    }
    dos::exec(program, argv);
    end_program(style == ChainStyle::no_directory_change ? 0 : 2);
}

void sys_chain(const ExecRequest& request, ChainStyle style, ChainNotice notice) {
    if (request.exec_path_too_long()) {
        if (notice == ChainNotice::message_box) {
            msg_show("The program to return to has a path too long to start:",
                     request.ExecPath.substr(0, 44).c_str(), nullptr);
            kbd_get_key();
            msg_close();
        }
        end_program(2);
    }
    sys_chain(request.ExecPath, ExecArgs(request), style);
}

} // namespace qrv
