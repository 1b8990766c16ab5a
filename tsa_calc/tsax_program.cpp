/*
 * Runs the calculator from start-up to the hand-over to the next program. The library layers know
 * nothing of this program, so tsax_run first registers its hooks for help, printer setup, the
 * store and the form's screens, and then works inside trap_protect. The participant's data lives
 * in the shared record g_ea, which the two store hooks turn into bytes and back. Shutdown has a
 * protected call of its own, and the switches read at the start are used at the very end by
 * sys_chain.
 */
#include "tsa_calc/tsax_program.h"

#include "lib/bios/keyboard.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/console_port/console_clock.h"
#include "lib/form/field_editors.h"
#include "lib/form/form_engine.h"
#include "lib/help/help_viewer.h"
#include "lib/menu/help_hook.h"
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
#include "platform/dos/dos_path.h"
#include "tsa_calc/allowance_record.h"
#include "tsa_calc/booklet.h"
#include "tsa_calc/ea_form.h"
#include "tsa_calc/tsax_args.h"
#include "tsa_calc/tsax_help_topics.h"

#include <cstdlib>
#include <cstring>

namespace qrv::tsax {

using namespace qrv;

namespace {

// A record the store has just made gets the new-client defaults.
void ea_on_record_created() {
    ea_set_defaults(g_ea);
}

} // namespace

// The current g_ea is encoded first, so that the store has a full record to write if it must
// create one. The bytes are decoded back in either case. The defaults must come after that
// decoding, or it would overwrite them.
void app_state_load(int drive, StoreFile&) {
    AllowanceBytes bytes = encode_allowance(g_ea);
    const int created = store_load_or_create(kAllowanceTag, bytes, kAllowanceTotalLength,
                                             kAllowanceSecondWord, drive);
    decode_allowance(bytes, g_ea);
    if (created == 1) {
        ea_on_record_created();
    }
}

void app_state_save(StoreFile& file) {
    store_rewrite(file, kAllowanceTag, encode_allowance(g_ea));
}

namespace {

// The topic follows the form's current state, so it is asked for at each call; the same text
// serves as both topic arguments.
void ea_help() {
    const char* topic = ea_help_topic();
    help::help_show(kHelpFile, topic, topic, g_cur_field);
}

void redraw_base() {
    win_clear();
}

} // namespace

int tsax_run(const std::string& program_path, const std::vector<std::string>& args) {
    help::help_install(kHelpFile);
    prn_chooser_install_in_setup();
    store_set_app_hooks({app_state_load, app_state_save});
    console_clock_install();
    ea_set_screen_hooks({ea_print_booklet, ea_help, [] { prn_setup_menu(); }, redraw_base});

    path_program_dir("TSAX.EXE", program_path);
    lib_brk_install();
    lib_screen_init();
    crit_install();

    // Lives outside the protected block because sys_chain needs it afterwards. If the block aborts
    // before the arguments are read, or there are none, it keeps its default value.
    ExecRequest exec;
    trap_protect([&] {
        vid_set_cursor_shape(CURSOR_HIDDEN);
        path_program_dir("TSAX.EXE", program_path);
        sys_startup();
        if (!args.empty()) {
            exec = process_arguments(args, [](ArgSlots& slots) {
                // The name is taken as a DOS path first; if that gives no host path, the plain
                // name is used, relative to the host's current directory.
                return args_file_read(dos::host_path("args.lst").value_or("args.lst"), slots,
                                      kArgSlots);
            });
        }
        // Without a driver the printer setup is offered here, before the form opens.
        if (prn_load_driver_checked() == PRN_LOAD_NO_DRIVER) {
            prn_first_run_setup();
        }
        scr_set_colours(g_config);
        std::snprintf(g_notice_version, sizeof g_notice_version, "Version 1.00");
        scr_cursor_restore();
        ea_start_screen();
        ea_close_screen();
        vid_set_cursor_shape(CURSOR_HIDDEN);
        scr_restore_colours(g_config);
    });
    // After an abort of the main phase the state is still saved.
    trap_protect([] { sys_shutdown(); });

    sys_chain(exec, ChainStyle::change_directory_first, ChainNotice::message_box);
}

} // namespace qrv::tsax
