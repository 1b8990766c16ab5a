// The report run: the cover and the ticked pages of PrintedPages in their fixed order, under the
// output producer, to the configured destination.
#pragma once

#include <cstdint>

namespace qrv::ace {

// The bits of PrintedPages (the boxes of the Report Generation form).
enum PrintedPage : std::uint32_t {
    PAGE_DILEMMA = 1u << 0,
    PAGE_TAX_DEPOSITS = 1u << 1,
    PAGE_TAX_ACCUMULATIONS = 1u << 2,
    PAGE_TAX_BENEFITS = 1u << 3,
    PAGE_RETIREMENT_CHOICES = 1u << 4,
    PAGE_SCENARIOS = 1u << 5,
    PAGE_HOW_IT_WORKS = 1u << 6,
    PAGE_PRE_RETIREMENT_LEDGER = 1u << 7,
    PAGE_PRE_RETIREMENT_GRAPH = 1u << 8,
    PAGE_RETIREMENT_LEDGER = 1u << 9,
    PAGE_RETIREMENT_GRAPH = 1u << 10,
    PAGE_ACTION_PLAN = 1u << 11,
};
inline constexpr std::uint32_t kAllPrintedPages = 0xFFF;

// F10 of the Report Generation form: page and line counters to 0, then out_produce of
// rpt_print_pages to the destination in the configuration (the caller sets a one-run
// destination and puts the configured one back afterwards).
void rpt_run_report();
// Alt-F10: an output job that only builds the plan ledger.
void rpt_run_ledger_only();
// The report body (runs inside out_produce).
void rpt_print_pages();

} // namespace qrv::ace
