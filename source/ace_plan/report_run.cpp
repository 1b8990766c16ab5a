#include "source/ace_plan/report_run.h"

#include "lib/output/output.h"
#include "lib/printer/printer_gate.h"
#include "source/ace_plan/charts.h"
#include "source/ace_plan/concept_pages.h"
#include "source/ace_plan/cover_page.h"
#include "source/ace_plan/ledger_pages.h"
#include "source/ace_plan/plan_case.h"
#include "source/ace_plan/plan_ledger.h"
#include "source/ace_plan/report_frame.h"

namespace qrv::ace {

using namespace qrv;

namespace {

void page_end() {
    page_break(0, 0, nullptr);
}

} // namespace

void rpt_print_pages() {
    const std::uint32_t p = g_case.PrintedPages;
    const bool screen = rpt_destination() == OUT_DEST_SCREEN;
    // The graphs are bit images: a driver without them would print only their labels, forty
    // lines of them, past the end of the page.
    const bool graphs = !screen && g_prn_desc.graphics != 0;
    g_ledger_page = 0;
    g_no_header = 0;
    g_out_page = 0;
    g_out_line = 0;
    if (!screen) {
        page_plan_cover();
    }
    g_out_page = 1;
    g_out_line = 1;
    if (p & PAGE_DILEMMA) {
        page_business_owner();
        page_end();
    }
    if (p & PAGE_TAX_DEPOSITS) {
        page_tax_deposits();
        page_end();
    }
    if (p & PAGE_TAX_ACCUMULATIONS) {
        page_tax_accumulations();
    }
    if (p & PAGE_TAX_BENEFITS) {
        page_tax_benefits();
    }
    if (p & (PAGE_TAX_ACCUMULATIONS | PAGE_TAX_BENEFITS)) {
        page_end();
    }
    if (p & PAGE_RETIREMENT_CHOICES) {
        page_retirement_choices();
        page_end();
    }
    if (p & PAGE_SCENARIOS) {
        page_benefit_scenarios();
        page_end();
    }
    if (p & PAGE_HOW_IT_WORKS) {
        page_benefit_summary();
        page_end();
    }
    const std::uint32_t ledger_pages = PAGE_PRE_RETIREMENT_LEDGER | PAGE_PRE_RETIREMENT_GRAPH |
                                       PAGE_RETIREMENT_LEDGER | PAGE_RETIREMENT_GRAPH;
    if (p & ledger_pages) {
        plan_build_ledger();
        g_ledger_page = 1;
        if (p & PAGE_PRE_RETIREMENT_LEDGER) {
            page_pre_retirement_ledger();
            g_no_header = 0;
        }
        if ((p & PAGE_PRE_RETIREMENT_GRAPH) && graphs) {
            page_pre_retirement_graph();
            page_end();
        }
        if (p & PAGE_RETIREMENT_LEDGER) {
            page_retirement_ledger();
            g_no_header = 0;
        }
        if ((p & PAGE_RETIREMENT_GRAPH) && graphs) {
            page_retirement_graph();
            page_end();
        }
        out_newlines(6);
        page_notes_with_footnotes(page_notes, nullptr, nullptr);
        page_end();
        g_ledger_page = 0;
    }
    if (p & PAGE_ACTION_PLAN) {
        page_action_plan();
        page_end();
    }
}

void rpt_run_report() {
    g_out_page = 0;
    g_out_line = 0;
    out_produce(rpt_print_pages);
}

namespace {

// The body of the ledger-only job: the plan ledger is built, nothing is printed.
void rpt_ledger_only_body() {
    plan_build_ledger();
}

} // namespace

void rpt_run_ledger_only() {
    out_produce(rpt_ledger_only_body);
}

} // namespace qrv::ace
