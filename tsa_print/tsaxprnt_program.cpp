/*
 * Starts the program, keeps its state record in the store and hands over to other programs.
 * tsaxprnt_run installs the store and screen hooks, then runs start-up, plan values, printer
 * driver, main screen and shutdown inside trap_protect, and last chains to the program named in
 * the switches. g_print_state is the shared state: the store hooks turn it into bytes and back,
 * and app_read_plan_values refreshes its plan part. The calculator and slide show routines do
 * their own shutdown before they hand over.
 */
#include "tsa_print/tsaxprnt_program.h"

#include <cstdio>
#include <cstdlib>

#include "lib/bios/keyboard.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/console_port/console_clock.h"
#include "lib/form/field_editors.h"
#include "lib/help/help_viewer.h"
#include "lib/menu/menus.h"
#include "lib/output/output.h"
#include "lib/printer/printer_chooser.h"
#include "lib/printer/printer_loader.h"
#include "lib/printer/printer_setup.h"
#include "lib/startup/program_dirs.h"
#include "lib/startup/startup.h"
#include "lib/store/store.h"
#include "lib/trap/trap.h"
#include "lib/window/message_box.h"
#include "platform/dos/dos_exec.h"
#include "platform/dos/dos_path.h"
#include "tsa_print/page_job.h"
#include "tsa_print/page_layout.h"
#include "tsa_print/print_screen.h"
#include "tsa_print/print_state.h"
#include "tsa_print/tsaxprnt_help_topics.h"

namespace qrv::tsaxprnt {

using namespace qrv;

void app_state_load(int drive, StoreFile&) {
    // The current state is encoded first, so the store has a complete record at hand if it must
    // create one.
    PrintStateBytes bytes = encode_print_state(g_print_state);
    const int created = store_load_or_create(kPrintStateTag, bytes, kPrintStateTotalLength,
                                             kPrintStateSecondWord, drive);
    decode_print_state(bytes, g_print_state);
    // This must follow the decode, which would otherwise overwrite the selection. A record that
    // was already there keeps its own page selection.
    if (created == 1) {
        app_select_all_pages(g_print_state);
    }
}

void app_state_save(StoreFile& file) {
    store_rewrite(file, kPrintStateTag, encode_print_state(g_print_state));
}

int app_read_plan_values() {
    const auto host = dos::host_path("TSAX.QRV");
    const PlanFileRead r = host ? read_plan_file(*host, g_print_state.plan) : PlanFileRead{};
    switch (r.result) {
    case PlanFileResult::read:
        return 1;
    case PlanFileResult::missing:
        g_rt_errno = 2;
        msg_error("Unable to find TSAX.QRV", 1);
        return 0;
    case PlanFileResult::short_file: {
        const std::string line2 =
            "only " + std::to_string(r.bytes) + " of 67 bytes: the other values are kept.";
        msg_show("TSAX.QRV is incomplete,", line2.c_str(), nullptr);
        kbd_get_key();
        msg_close();
        return 0;
    }
    }
    return 0;
}

namespace {

// Hands over to a program of the current directory; returns only when it cannot be started.
void start_program(const char* program, const std::vector<std::string>& argv) {
    vid_set_cursor_shape(CURSOR_HIDDEN);
    // The shutdown comes before the lookup, so a program that cannot be found ends in the fatal
    // error and not back on the screen.
    sys_shutdown();
    if (dos::resolve_program(program)) {
        // These run here because a successful exec does not come back to run them later.
        dos::run_exit_routines();
        dos::exec(program, argv);
    }
    lay_fatal_error(LAY_ERR_EXEC);
}

} // namespace

void app_run_calculator() {
    // g_program_dir is joined without a separator, so it must already end in one; tsaxprnt_run
    // sets it through path_program_dir before the main screen opens.
    start_program("TSAX.EXE", {"TSAX.EXE", "/EXEC=" + g_program_dir + "TSAXPRNT.EXE"});
}

void app_run_slide_show() {
    start_program("KDWTSA.EXE", {"KDWTSA.EXE"});
}

int tsaxprnt_run(const std::string& program_path, const std::vector<std::string>& args) {
    help::help_install(kHelpFile);
    prn_chooser_install_in_setup();
    store_set_app_hooks({app_state_load, app_state_save});
    console_clock_install();
    screen_set_hooks({page_print_job, page_printer_ready, app_run_calculator, app_run_slide_show});

    path_program_dir("TSAXPRNT.EXE", program_path);
    lib_brk_install();
    ExecRequest exec;
    lib_screen_init();
    crit_install();
    // Without arguments exec stays as constructed and still goes to sys_chain.
    if (!args.empty()) {
        exec = exec_read_switches(args, kExecLimits);
    }

    trap_protect([&] {
        vid_set_cursor_shape(CURSOR_HIDDEN);
        sys_startup();
        // A result of 0 does not stop the run; the screen then opens with the values the state
        // record holds.
        app_read_plan_values();
        if (prn_load_driver_checked() == PRN_LOAD_NO_DRIVER) {
            prn_first_run_setup();
        }
        scr_set_colours(g_config);
        std::snprintf(g_notice_version, sizeof g_notice_version, "Version 1.00");
        app_run_main_screen();
        app_close_main_screen();
        vid_set_cursor_shape(CURSOR_HIDDEN);
        sys_shutdown();
    });
    // After an abort the program goes straight to the hand-over, without saving.

    sys_chain(exec, ChainStyle::change_directory_first, ChainNotice::message_box);
}

} // namespace qrv::tsaxprnt
