/*
 * Runs the program from hook installation to hand-over. `ace_run` installs the help, paging and
 * show hooks, then works under `trap_protect`: start-up, a first pass that loads the illustrations
 * into `g_case`, and in each pass a recomputation followed, when the action is 'P', by the forms.
 * The exit sequence then saves the state, and a program named as argument 5 is started. Passes and
 * forms talk through the shared `g_last_key`, `g_cur_form` and `g_form_exit`. F5 leaves by another
 * way: it saves first and calls `main_start_show`, which comes back only on failure.
 */
#include "ace_out/ace_program.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "ace_out/form_paging.h"
#include "ace_out/ill_notice.h"
#include "ace_out/report_form.h"
#include "ace_out/screen_show_setup.h"
#include "ace_out/setup_form.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/timer.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/console_port/console_clock.h"
#include "lib/form/field_editors.h"
#include "lib/form/form_engine.h"
#include "lib/help/help_viewer.h"
#include "lib/menu/help_hook.h"
#include "lib/menu/menus.h"
#include "lib/output/output.h"
#include "lib/output/output_dest.h"
#include "lib/path/path_search.h"
#include "lib/printer/printer_chooser.h"
#include "lib/printer/printer_loader.h"
#include "lib/printer/printer_setup.h"
#include "lib/startup/program_dirs.h"
#include "lib/startup/startup.h"
#include "lib/store/store.h"
#include "lib/trap/trap.h"
#include "lib/window/message_box.h"
#include "platform/dos/dos_exec.h"
#include "source/ace_plan/ace_help_topics.h"
#include "source/ace_plan/plan_case.h"
#include "source/ace_plan/plan_defaults.h"
#include "source/ace_plan/plan_dialogs.h"
#include "source/ace_plan/plan_state.h"
#include "source/handoff/handoff_import.h"
#include "source/handoff/newest_loaders.h"
#include "source/illustration/ilx_format.h"
#include "source/illustration/load_by_extension.h"
#include "source/old_asd/disability_illustration.h"

namespace qrv::ace {

using namespace qrv;

namespace {

constexpr const char* kShowProgram = "ACE.EXE";

Window g_main_window{WIN_TYPE_BACKDROP,       0,       1,       22,        80,
                     &g_config.colour_screen, nullptr, nullptr, FRAME_NONE};
Window g_keybar_window{WIN_TYPE_BACKDROP,         0,       23,      2,         80,
                       &g_config.colour_backdrop, nullptr, nullptr, FRAME_NONE};

// Windows that are not open are skipped, so the hook may be called before the forms have opened
// them or after they are closed.
void redraw_background() {
    for (Window* w : {&g_keybar_window, &g_main_window}) {
        if (win_is_open(w)) {
            win_draw(w);
        }
    }
}

// Without the null test, no current form would match a paging entry that is still null.
bool on_report_form() {
    return g_cur_form != nullptr && g_cur_form == g_paged_forms[1];
}

std::optional<std::string> suite_path_search(std::string_view file, std::string_view tmpl,
                                             std::string_view what) {
    std::string out;
    const std::string f(file);
    const std::string t(tmpl);
    const std::string w(what);
    // Only a result of 1 counts as a found path; every other result becomes an empty optional for
    // the hand-off import.
    if (path_search(out, f, w.c_str(), t.c_str(), nullptr) == 1) {
        return out;
    }
    return std::nullopt;
}

void show_loaded(const LoadResult& r) {
    ill_show_result(r);
}

} // namespace

void main_init_cursor() {
    if (g_mono != 0) {
        g_config.display_type = DISPLAY_MONO;
    }
    // The shape is only stored here; the cursor itself is set to hidden.
    g_cursor_shape = g_mono != 0 ? 0x0309 : 0x0105;
    vid_set_cursor_shape(CURSOR_HIDDEN);
}

void main_set_version_text() {
    std::snprintf(g_notice_version, sizeof g_notice_version, "%s", kAceVersion);
}

void plan_rebuild_ledger() {
    // The bracket is held in percent and the ledger takes a fraction, so 28 is passed as 0.28.
    ledger_build(g_case.life, &g_policy_ledger, 0, g_case.PersonalBracket * 0.01);
    main_set_version_text();
}

void main_load_illustrations(const AceCommandLine& line) {
    // One reading of the clock serves both hand-off imports, so they judge against the same
    // moment.
    const std::uint32_t now = current_name_seconds();
    // A life illustration on the command line rules out the hand-off files. Argument 3 counts only
    // together with it: with "none" in position 2, a disability file in position 3 is not looked
    // at.
    if (line.names_file(2)) {
        const std::string& life = *line.at(2);
        const LoadResult loaded = ill_load_by_extension(life, g_case.life, Messages::Show);
        if (!loaded.loaded()) {
            // The case stays as DATA.QRV held it; nothing else is loaded.
            show_loaded(loaded);
            return;
        }
        g_case.life.FileName.set(ace_base_name(life));
        // The companions are looked for beside the file, and the lists open there later.
        std::string full = life;
        path_full(full);
        // The backslash is kept in the directory: "C:\CASES\SMITH" gives "C:\CASES\".
        const std::size_t cut = full.find_last_of('\\');
        if (cut != std::string::npos) {
            g_case.life.Directory.set(full.substr(0, cut + 1));
        }
        // A named disability file replaces the search for companions, even when it fails to load;
        // in that case the record's file name is left alone.
        if (line.names_file(3)) {
            const std::string& disability = *line.at(3);
            if (ill_load_disability(disability, g_case.disability).loaded()) {
                g_case.disability.set_file_name(ace_base_name(disability));
            }
        } else {
            ill_load_companions(g_case);
        }
        return;
    }
    const HandoffPolicyResult handoff = ill_import_handoff_policy(g_case.life, g_data_dir, now);
    if (handoff.notice) {
        ill_show_notice(*handoff.notice);
    }
    if (handoff.loaded) {
        // The configuration holds the destination unsigned, while the import works on a signed
        // variable that it may change, so the value is copied out and written back.
        std::int16_t dest = static_cast<std::int16_t>(g_config.output_dest);
        ill_import_handoff_disability(g_case, dest, suite_path_search, g_program_dir, g_data_dir,
                                      now);
        g_config.output_dest = static_cast<std::uint16_t>(dest);
        // The further lookup is made from age 40 on, and only after a hand-off policy was loaded,
        // since the age comes from it.
        if (g_case.life.Client.Age >= 40) {
            ill_load_newest_ltc(g_case, g_data_dir);
        }
    }
}

void main_compute_pass() {
    // The order matters: the ledger reads `PersonalBracket`, which must have its default by then.
    plan_derive_from_life();
    plan_apply_defaults();
    plan_rebuild_ledger();
}

void main_run_setup_forms() {
    win_open(&g_keybar_window);
    win_open(&g_main_window);
    g_cur_form = &g_setup_form;
    g_cur_field = 0;
    g_last_key = 0;
    form_run();
    // The windows are closed in the reverse order of opening. Each is closed and freed only while
    // it is on top, so that `win_close` cannot take down some other window.
    for (Window* w : {&g_main_window, &g_keybar_window}) {
        if (win_top() == w) {
            win_close();
            win_free(w);
        }
    }
}

void main_start_show() {
    // The exit routines and the screen shutdown must come before `exec`, because on success
    // nothing after it runs in this program.
    dos::run_exit_routines();
    lib_screen_exit();
    // The last argument is this program's own file name, the same one that `ace_run` gives to
    // `path_program_dir`.
    dos::exec(kShowProgram, {"NONE", "NONE", "NONE", "NONE", "ACE_OUT.EXE"});
    // The screen show could not be started: back to the form that pressed F5, with the
    // library screen set up again so that its boxes still work, and a box that says so (the
    // case was saved before the attempt).
    lib_screen_init();
    redraw_background();
    forms_show_keybar();
    if (g_cur_form != nullptr) {
        if (g_cur_form->paint != nullptr) {
            g_cur_form->paint();
        }
        form_draw_all();
    }
    const std::string text =
        std::string("The screen show ") + kShowProgram + " could not be started.";
    err_beep();
    if (msg_show(text.c_str(), "The case has been saved.", nullptr) == WIN_OK) {
        kbd_get_key();
        msg_close();
    }
}

namespace {

// F5 of the forms: the case is saved before the show starts.
void start_show_from_form() {
    // The flags are brought up to date before `sys_shutdown`, so that the saved case contains
    // them. An abort in here ends the protected block, and the show is still attempted.
    trap_protect([] {
        plan_update_benefit_flags();
        sys_shutdown();
    });
    main_start_show();
}

// Of these keys only 'P' opens the forms and only Esc ends the loop. The others just lead to
// another pass, which sets the key back to 'P'.
constexpr bool recognised(KeyCode key) {
    return key == 'S' || key == 'P' || key == 'A' || key == KEY_ESC || key == KEY_ENTER ||
           key == KEY_PGUP || key == KEY_PGDN || key == KEY_END;
}

} // namespace

int ace_run(const std::string& program_path, const std::vector<std::string>& args) {
    help::help_install(kPlanHelpFile);
    g_program_title = "ACE Plan";
    prn_chooser_install_in_setup();
    plan_install_state_hooks();
    console_clock_install();
    forms_set_paging(&g_setup_form, &g_report_form);
    plan_register_help_form(&g_setup_form, topic::kSetup);
    plan_register_help_form(&g_report_form, topic::kReportGeneration);
    // The report form saves with `store_save` alone, while F5 through the setup hooks runs the
    // whole `sys_shutdown`.
    report_set_show([] {
        plan_update_benefit_flags();
        trap_protect([] { store_save(); });
        main_start_show();
    });
    plan_register_help_form(&g_scrshow_form, topic::kScreenPresentationSetup);
    scrshow_bind(&g_case.ScreenPages, app_help);
    setup_set_hooks({start_show_from_form, redraw_background,
                     [] {
                         out_choose_destination();
                         out_show_destination(20);
                     },
                     on_report_form});

    AceCommandLine line{args};
    // Kept outside the protected block because the code after the exit sequence needs it.
    std::string chain_path;

    lib_brk_install();
    lib_screen_init();
    crit_install();
    trap_protect([&] {
        path_program_dir("ACE_OUT.EXE", program_path);
        main_init_cursor();
        sys_startup();
        chain_path = line.chain_program();
        // An empty path must stay empty, as that is later the sign that no program is to be
        // started.
        if (!chain_path.empty()) {
            path_full(chain_path);
        }
        scr_set_colours(g_config);

        bool first = true;
        bool stop = false;
        while (!stop) {
            // With any argument at all, the first one begins with 'P' after this step: "S" becomes
            // "P", and an empty one too. With no arguments the rewrite does nothing and
            // `print_mode` stays false.
            if (!(first && line.print_mode())) {
                g_last_key = 'P';
                line.set_print_mode();
            }
            // Later passes keep the case as the user has edited it; loading again would overwrite
            // it.
            if (first) {
                main_load_illustrations(line);
            }
            main_compute_pass();
            KeyCode action = 0;
            // Started with arguments, the program makes one pass and stops. Started without, it
            // takes the other branch and repeats until Esc.
            if (first && line.print_mode() && !args.empty()) {
                g_last_key = 'P';
                stop = true;
                action = 'P';
            } else {
                // Computing may have left another key in `g_last_key`, so it is read again here; a
                // small 'p' counts as 'P'.
                action = static_cast<KeyCode>(std::toupper(g_last_key));
                // A key the pass does not know (left by a directory prompt) goes on to the forms.
                if (!recognised(action)) {
                    action = 'P';
                    g_last_key = 'P';
                }
            }
            first = false;
            if (action == 'P') {
                // The forms open only after the driver was tried. When there is none, the
                // first-run setup gets the same loader to try again.
                if (prn_load_driver_checked() == PRN_LOAD_NO_DRIVER) {
                    prn_first_run_setup(prn_load_driver_checked);
                }
                scr_cursor_restore();
                g_form_exit = 1;
                main_run_setup_forms();
            }
            // Esc is tested on the key itself, because the forms change `g_last_key` after
            // `action` was chosen.
            if (g_last_key == KEY_ESC) {
                break;
            }
        }
    });

    // The exit sequence, also after an abort to the start-up recovery point.
    trap_protect([] {
        plan_update_benefit_flags();
        sys_shutdown();
    });
    if (chain_path.empty()) {
        return 0;
    }
    // The path appears twice, as the file to start and as the first entry of the argument vector.
    sys_chain(chain_path, line.chain_vector(chain_path), ChainStyle::exit_processing_first);
}

} // namespace qrv::ace
