/*
 * Runs the program from set-up to the hand-over: hooks and key readers go in, start-up loads the
 * case, the ledger is built from it, the slides run, and shut-down follows. The slide deck works
 * on g_case and g_ledger by reference, so a tax rate entered during the show is what
 * app_state_save writes.
 */
#include "rtv/rtv_program.h"

#include "lib/config/client_config.h"
#include "lib/console_port/console_port.h"
#include "lib/startup/program_dirs.h"
#include "lib/startup/startup.h"
#include "lib/store/store.h"
#include "lib/trap/trap.h"
#include "platform/gfx/kit.h"
#include "rtv/show_keys.h"
#include "rtv/slide_deck.h"
#include "rtv/slide_screen.h"
#include "rtv/slide_show.h"
#include "source/ledger/policy_ledger.h"

namespace qrv::rtv {

using namespace qrv;

RetirementCase g_case;

namespace {

PolicyLedger g_ledger{};

void run_show(bool was_graphics) {
    SlideScreen screen;
    screen.set_lcd(g_config.display_type == DISPLAY_LCD);
    if (!was_graphics) {
        gfx_enter_graphics();
    } else if (!gfx::kit().in_graphics()) {
        // The screen was in graphics mode already: the kit takes it over without clearing it.
        gfx::kit().enter_graphics();
    }
    // If graphics mode could not be entered the slides are skipped, but the fonts and the screen
    // are still released.
    if (gfx::kit().in_graphics()) {
        SlideDeck deck(screen, g_case, g_ledger);
        const SlideList list = slide_build_list(deck.table());
        show_run(kSlideCount, deck.table(), list, false, [&screen] { screen.begin_show(); });
    }
    screen.free_fonts();
    screen.close();
}

} // namespace

void app_state_load(int drive, StoreFile&) {
    store_load_or_create(kCaseTag, g_case.bytes, kCaseTotalLength, kCaseSecondWord, drive);
    case_decode(g_case);
}

void app_state_save(StoreFile& file) {
    // The store is given bytes, not fields; without this step a new tax rate would be lost.
    case_encode(g_case);
    store_rewrite(file, kCaseTag, g_case.bytes);
}

void rtv_run(const std::string& program_path) {
    rtv_install_key_readers();
    store_set_app_hooks({app_state_load, app_state_save});
    store_set_today([] {
        const ConsoleDate d = console_today();
        return std::pair<std::uint16_t, std::uint16_t>(static_cast<std::uint16_t>(d.month),
                                                       static_cast<std::uint16_t>(d.year));
    });

    // Read before the screen set-up below, so it tells the mode the program was started in.
    const bool was_graphics = gfx_in_graphics_mode();
    path_program_dir("RTV.EXE", program_path);
    lib_brk_install();
    lib_screen_init();
    crit_install();
    gfx_select_display();

    // A fatal error returns here: nothing is saved and the library shutdown is skipped.
    trap_protect([was_graphics] {
        sys_startup();
        ledger_build(g_case.Illustration, &g_ledger, 0, g_case.TaxRate / 100.0);
        run_show(was_graphics);
        sys_shutdown();
    });
    // Outside the trap, so a fatal error during the show also leaves graphics mode before the next
    // program starts.
    if (gfx::kit().in_graphics()) {
        gfx::kit().leave_graphics();
    }
    sys_chain("SUPRTV.EXE", {"SUPRTV.EXE"}, ChainStyle::no_directory_change);
}

} // namespace qrv::rtv
