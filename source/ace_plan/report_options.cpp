/*
 * Reads and changes the report choices held in g_case, and runs a print job around a temporary
 * destination in g_config. The form's cover and page choices thus live in the case itself.
 */
#include "source/ace_plan/report_options.h"

#include "lib/config/client_config.h"
#include "source/ace_plan/plan_case.h"
#include "source/ace_plan/plan_defaults.h"
#include "source/ace_plan/report_run.h"

namespace qrv::ace {

using namespace qrv;

const char* const kCoverHints[3] = {"C = Morvell", "T = Text", "N = None"};

int report_custom_title_active() {
    return g_case.CoverType == COVER_TEXT ? 1 : 0;
}

int report_title_active() {
    return g_case.CustomTitle != 0 && g_case.CoverType == COVER_TEXT ? 1 : 0;
}

std::string_view report_cover_text(std::int16_t cover_type) {
    // The hint lines after their first four characters.
    if (cover_type < 0 || cover_type > 2) {
        return {};
    }
    return std::string_view(kCoverHints[cover_type]).substr(4);
}

bool report_page_ticked(int box) {
    if (box < 0 || box > 31) {
        return false;
    }
    return (g_case.PrintedPages >> box & 1u) != 0;
}

void report_set_page(int box, bool ticked) {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such boxes
    // are ignored here and read as not ticked above.
    if (box < 0 || box > 31) {
        return;
    }
    const std::uint32_t bit = 1u << box;
    g_case.PrintedPages = ticked ? (g_case.PrintedPages | bit) : (g_case.PrintedPages & ~bit);
}

void rpt_start_output(std::uint16_t saved_dest, std::uint16_t saved_flag,
                      const std::string& saved_name, bool ledger_only) {
    plan_update_benefit_flags();
    if (ledger_only) {
        rpt_run_ledger_only();
    } else {
        rpt_run_report();
    }
    // Put back only after the run returns, because the pages read output_dest from g_config while
    // they print.
    g_config.output_dest = saved_dest;
    g_config.output_option = saved_flag;
    // An empty saved_name leaves the current output name in place.
    if (!saved_name.empty()) {
        config_set_text(g_config.output_name, saved_name);
    }
}

} // namespace qrv::ace
