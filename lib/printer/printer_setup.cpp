/*
 * Shows the printer setup menu and keeps the stored print quality in step with the current driver.
 * prn_setup_menu builds its lines from the gate's printer name and prn_quality_name, then runs the
 * chooser, the quality menu or a one-quality notice. The quality lives in g_config.print_quality
 * as a driver quality number, which prn_quality_menu maps to and from at most three menu lines.
 */
#include "lib/printer/printer_setup.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "lib/config/client_config.h"
#include "lib/menu/menus.h"
#include "lib/printer/printer_gate.h"
#include "lib/window/message_box.h"
#include "lib/window/window_text.h"

namespace qrv {
namespace {

// Wiring: what "Change Printer..." runs (prn_set_change_printer).
void (*s_change_printer)() = nullptr;

// The one-quality box, set up afresh each time it is shown.
Window s_one_quality_box;

} // namespace

void prn_set_change_printer(void (*change)()) {
    s_change_printer = change;
}

int prn_quality_menu() {
    const int count = prn_quality_count();
    if (g_prn_version >= 9 && count > 1) {
        static const char* const two[] = {"Select Print Quality", "Draft     ", "Best      "};
        static const char* const three[] = {"Select Print Quality", "Draft     ", "Medium    ",
                                            "Best      "};
        // Three lines at most: with more qualities, Medium is 1 and Best the last.
        const int choices = count == 2 ? 2 : 3;
        const int stored = g_config.print_quality;
        const int start = stored >= count - 1 ? choices - 1 : std::min(stored, 1);
        const int chosen = menu_popup(choices == 2 ? two : three, choices + 1, choices, 8, -1,
                                      start, -1, &g_config.colour_popup);
        // A negative result means that nothing was chosen, so the stored number stays, even one
        // such as 3 of 5 that no menu line would store.
        if (chosen >= 0) {
            g_config.print_quality =
                static_cast<std::uint8_t>(chosen == choices - 1 ? count - 1 : chosen);
        }
    } else {
        g_config.print_quality = 0;
    }
    return g_config.print_quality;
}

const char* prn_quality_name() {
    const int count = prn_quality_count();
    const int q = g_config.print_quality;
    // The last quality is tested before zero, so a driver with a single quality shows "Best"
    // although its stored number is 0.
    if (count <= 1 || q == count - 1) {
        return "Best";
    }
    return q != 0 ? "Medium" : "Draft";
}

int prn_setup_menu() {
    for (;;) {
        char name[79];
        prn_get_name(name, sizeof name);
        char quality[48];
        std::snprintf(quality, sizeof quality, "Current Print Quality: %s", prn_quality_name());
        const char* const lines[] = {"PRINTER SETUP",
                                     "",
                                     "Current Printer:",
                                     name,
                                     "",
                                     quality,
                                     "Change Printer...",
                                     "Change Print Quality...",
                                     "Exit (No Changes)"};
        // Of the nine lines the last three can be chosen, so result 0 is "Change Printer..." and
        // not the title.
        const int chosen = menu_popup(lines, 9, 3, -1, -1, 0, 2, &g_config.colour_popup);
        switch (chosen) {
        case 0:
            if (s_change_printer != nullptr) {
                s_change_printer();
            }
            // Runs after the chooser because the new driver may offer other qualities; with a
            // single-quality driver it sets the stored number to 0.
            prn_quality_menu();
            return 1;
        case 1:
            if (prn_quality_count() > 1) {
                prn_quality_menu();
            } else {
                s_one_quality_box = Window{};
                s_one_quality_box.type = WIN_OUTSIDE_BORDER;
                s_one_quality_box.left = 26;
                s_one_quality_box.top = 9;
                s_one_quality_box.width = 28;
                s_one_quality_box.height = 4;
                s_one_quality_box.colour = &g_config.colour_message;
                s_one_quality_box.frame = FRAME_DOUBLE;
                static const ScreenItem items[] = {{0, 1, "This printer has only one"},
                                                   {1, 1, "possible print quality."},
                                                   {3, 1, "Press any key to continue."},
                                                   {-1, 0, nullptr}};
                msg_help_box(&s_one_quality_box, items);
            }
            return 1;
        default:
            return 0;
        }
    }
}

} // namespace qrv
