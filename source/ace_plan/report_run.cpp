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

// The pages before the ledgers, in print order. A page prints when its box is ticked; the sheet
// ends after it when any box of `ends` is ticked (the two tax-benefit pages share one sheet).
struct ConceptPage {
    std::uint32_t bit;
    void (*print)();
    std::uint32_t ends;
};
constexpr ConceptPage kConceptPages[] = {
    {PAGE_DILEMMA, page_business_owner, PAGE_DILEMMA},
    {PAGE_TAX_DEPOSITS, page_tax_deposits, PAGE_TAX_DEPOSITS},
    {PAGE_TAX_ACCUMULATIONS, page_tax_accumulations, 0},
    {PAGE_TAX_BENEFITS, page_tax_benefits, PAGE_TAX_ACCUMULATIONS | PAGE_TAX_BENEFITS},
    {PAGE_RETIREMENT_CHOICES, page_retirement_choices, PAGE_RETIREMENT_CHOICES},
    {PAGE_SCENARIOS, page_benefit_scenarios, PAGE_SCENARIOS},
    {PAGE_HOW_IT_WORKS, page_benefit_summary, PAGE_HOW_IT_WORKS},
};

// Each ledger (it ends its own sheets) and the graph of the same years after it.
struct LedgerPages {
    std::uint32_t ledger_bit;
    void (*ledger)();
    std::uint32_t graph_bit;
    void (*graph)();
};
constexpr LedgerPages kLedgerPages[] = {
    {PAGE_PRE_RETIREMENT_LEDGER, page_pre_retirement_ledger, PAGE_PRE_RETIREMENT_GRAPH,
     page_pre_retirement_graph},
    {PAGE_RETIREMENT_LEDGER, page_retirement_ledger, PAGE_RETIREMENT_GRAPH, page_retirement_graph},
};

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
    for (const ConceptPage& page : kConceptPages) {
        if (p & page.bit) {
            page.print();
        }
        if (p & page.ends) {
            page_end();
        }
    }
    const std::uint32_t ledger_pages = PAGE_PRE_RETIREMENT_LEDGER | PAGE_PRE_RETIREMENT_GRAPH |
                                       PAGE_RETIREMENT_LEDGER | PAGE_RETIREMENT_GRAPH;
    if (p & ledger_pages) {
        plan_build_ledger();
        g_ledger_page = 1;
        for (const LedgerPages& pages : kLedgerPages) {
            if (p & pages.ledger_bit) {
                pages.ledger();
                g_no_header = 0;
            }
            if ((p & pages.graph_bit) && graphs) {
                pages.graph();
                page_end();
            }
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
