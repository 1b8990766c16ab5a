/*
 * Prints the cover as one page: page_plan_cover picks a design by the case's CoverType, runs its
 * steps from top to bottom and then ends the page. Both designs start with the plan title and
 * finish with the configured cover lines near the foot of the page. The print position g_out_line
 * and the bold switch are shared by the steps. Some steps return with bold still on, and
 * page_plan_cover turns it off last.
 */
#include "source/ace_plan/cover_page.h"

#include "lib/config/client_config.h"
#include "lib/output/output.h"
#include "lib/printer/printer_gate.h"
#include "lib/text/txt_format.h"
#include "lib/text/txt_util.h"
#include "source/ace_plan/pictures.h"
#include "source/ace_plan/plan_case.h"
#include "source/ace_plan/report_frame.h"

namespace qrv::ace {

using namespace qrv;

namespace {

// The quotation under the cover picture.
const ReportItem kQuotation[] = {
    {21, "\"The best reward for a key person is a plan", 1},
    {22, "that keeps its promise in every season of a", 1},
    {22, "career: while the work goes on, when health", 1},
    {22, "fails, when the working years end, and for", 1},
    {22, "the family that remains.  Plan it early and", 1},
    {22, "the years do the rest.\"", 1},
    {41, "- a business owner's maxim", 1},
    {-1, nullptr, 0},
};

} // namespace

std::string page_date_text() {
    const OutDate d = out_today();
    return txt_long_date(d.year, d.month, d.day);
}

std::string page_cover_line_text(std::string_view line, std::string_view date) {
    const std::size_t at = line.find("MM/DD/YY");
    std::string out = "    ";
    if (at == std::string_view::npos) {
        out += line;
        return out;
    }
    out += line.substr(0, at);
    out += date;
    // Adding 8 steps over the mark itself: in "As of MM/DD/YY." the mark is at 6, so "As of ", the
    // date and the full stop at 14 are joined. A mark at the very end leaves an empty rest, which
    // is still a valid substr.
    out += line.substr(at + 8);
    return out;
}

void page_plan_title() {
    prn_bold_on();
    if (g_case.CustomTitle != 0) {
        page_bold_text_at(-1, rpt_as_format(g_case.Title.view()).c_str(), 2);
    } else {
        page_bold_text_at(-1, "The ACE Plan", 1);
        page_bold_text_at(-1, "Assured Career Earnings", 1);
    }
    prn_bold_off();
}

void page_cover_title() {
    page_plan_title();
    // page_plan_title ends with bold off, so it must be switched on again for the name.
    prn_bold_on();
    if (!g_case.ExecutiveName.empty()) {
        const std::string text = "for " + rpt_as_format(g_case.ExecutiveName.view());
        page_bold_text_at(-1, text.c_str(), 1);
    }
    prn_bold_off();
}

// Bold is still on when this returns and stays on through the steps that follow, until
// page_plan_cover ends it.
void page_cover_benefits() {
    page_plan_title();
    out_newlines(4);
    prn_bold_on();
    if (!g_case.ExecutiveName.empty()) {
        const std::string text = "for " + rpt_as_format(g_case.ExecutiveName.view());
        rpt_title(-1, text.c_str(), 1);
    }
    out_newlines(8);
    page_bold_text_at(-1, "Providing Security for Key Executives:", 1);
    if (g_case.HasRetirementIncome != 0) {
        page_bold_text_at(-1, "Retirement Income", 1);
    }
    page_bold_text_at(19, "Survivor's benefits in the event of death", 1);
    if (g_case.IncludeDisability != 0) {
        page_bold_text_at(-1, "Salary continuation if disabled", 1);
    }
    if (g_case.IncludeLtc != 0) {
        page_bold_text_at(-1, "Long-Term Care coverage", 1);
    }
}

void page_presented_by() {
    const std::string_view who = config_text(g_config.personalization);
    if (who.empty()) {
        // Uses the same two lines as the heading and name below, so a missing name does not move
        // what follows.
        out_newlines(2);
        return;
    }
    prn_bold_on();
    out_printf("%=80s", "Presented by");
    out_newlines(1);
    out_printf("%=80s", who);
    out_newlines(1);
}

void page_cover_logo() {
    gph_print("KDW_QT.GPH");
    out_newlines(1);
    prn_drv_fn16();
    rpt_items(kQuotation);
    prn_drv_fn17();
}

void page_cover_lines() {
    while (g_out_line < 54) {
        out_newlines(1);
    }
    const std::string date = page_date_text();
    for (const auto& line : g_config.cover) {
        out_printf("%s", page_cover_line_text(config_text(line), date));
        out_newlines(1);
    }
}

void page_cover_morvell() {
    out_newlines(6);
    page_cover_title();
    out_newlines(1);
    page_presented_by();
    out_newlines(6);
    page_cover_logo();
    page_cover_lines();
}

void page_cover_text() {
    out_newlines(6);
    page_cover_benefits();
    out_newlines(1);
    page_presented_by();
    out_newlines(6);
    page_cover_lines();
}

void page_plan_cover() {
    switch (g_case.CoverType) {
    case COVER_QUOTATION:
        page_cover_morvell();
        break;
    case COVER_TEXT:
        page_cover_text();
        break;
    default:
        // Leaves before out_end_page, so a case with another cover type gets no blank page.
        return;
    }
    prn_bold_off();
    out_end_page();
}

} // namespace qrv::ace
