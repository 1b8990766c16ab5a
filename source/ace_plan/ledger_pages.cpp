/*
 * Prints year-by-year tables from g_plan_ledger, one for the years up to retirement and one for
 * the years from then on. Each table is an array of column descriptions holding the headings, a
 * test for showing the column and a function that appends one cell to the row's text. A page
 * routine makes its table the current one, prints the first heading itself and passes a row range
 * to ledger_rows. The heading routine goes along as a callback, so that page_break can repeat it
 * on a new page.
 */
#include "source/ace_plan/ledger_pages.h"

#include <algorithm>

#include "lib/output/output.h"
#include "lib/printer/printer_gate.h"
#include "lib/text/txt_format.h"
#include "source/ace_plan/concept_pages.h"
#include "source/ace_plan/plan_case.h"
#include "source/ace_plan/plan_defaults.h"
#include "source/ace_plan/plan_ledger.h"
#include "source/ace_plan/report_frame.h"

namespace qrv::ace {

using namespace qrv;

namespace {

void cell(std::string& out, int width, long value) {
    out += txt_format("%,*ld", width, value);
}

// The ledger column is a template argument, so each column gets a plain function with the same
// signature as led_col_year and fits the function slot of a ColumnDesc.
template <int Column>
void ledger_cell(std::string& out, int row, int width) {
    cell(out, width, g_plan_ledger.at(Column, row));
}

// The cells of the plan-ledger columns, by what they show.
constexpr auto led_col_bonus = &ledger_cell<PLC_BONUS>;
constexpr auto led_col_disability_premium = &ledger_cell<PLC_DISABILITY_PREMIUM>;
constexpr auto led_col_cum_business_cost = &ledger_cell<PLC_CUM_BUSINESS_NET_COST>;
constexpr auto led_col_life_ltc_premium = &ledger_cell<PLC_EXECUTIVE_PREMIUMS>;
constexpr auto led_col_exec_tax = &ledger_cell<PLC_EXECUTIVE_TAX>;
constexpr auto led_col_exec_cost = &ledger_cell<PLC_EXECUTIVE_NET_COST>;
constexpr auto led_col_net_cash_value = &ledger_cell<PLC_SURRENDER_VALUE>;
constexpr auto led_col_survivor = &ledger_cell<PLC_DEATH_BENEFIT>;
constexpr auto led_col_cum_exec_cost = &ledger_cell<PLC_CUM_EXECUTIVE_NET_COST>;
constexpr auto led_col_retirement_benefit = &ledger_cell<PLC_RETIREMENT_BENEFIT>;
constexpr auto led_col_after_tax_benefit = &ledger_cell<PLC_AFTER_TAX_BENEFIT>;
constexpr auto led_col_cum_after_tax_benefit = &ledger_cell<PLC_CUM_AFTER_TAX_BENEFIT>;

void led_col_year(std::string& out, int row, int width) {
    out += txt_format("%*d", width, row + 1);
}

// Row 0 is the client's present age: for a client aged 45, row 10 prints as year 11 and age 55.
void led_col_age(std::string& out, int row, int width) {
    out += txt_format("%*d", width, row + g_case.life.Client.Age);
}

std::int16_t page_col_disability() {
    return g_case.IncludeDisability != 0 ? 1 : 0;
}

// Requires disability to be off, so this column and the disability premium column never appear
// together. A case with both coverages shows the disability column only.
std::int16_t page_col_ltc_only() {
    return g_case.IncludeLtc != 0 && g_case.IncludeDisability == 0 ? 1 : 0;
}

// The columns both ledgers share.
constexpr ColumnDesc kYearColumn = {{"", "", "", "Yr", "--"}, col_always, led_col_year, 2, 0};
constexpr ColumnDesc kAgeColumn = {{"", "", "", "Age", "---"}, col_always, led_col_age, 3, 0};
constexpr ColumnDesc kNetCashValueColumn = {
    {"", "", "Net Cash", "Value", "--------"}, col_always, led_col_net_cash_value, 8, 0};

// The order here is the order across the page. Headings are filled from the bottom, with empty
// strings above and the dashes last, so that short and tall headings end on the same line. A new
// column also needs kPreRetirementColumns raised: too many entries do not compile, and too few
// leave an empty description at the end.
ColumnDesc g_pre[kPreRetirementColumns] = {
    kYearColumn,
    kAgeColumn,
    {{"", "", "Annual", "Bonus", "------"}, col_always, led_col_bonus, 6, 0},
    {{"", "Disability", "Income", "Premium", "-------"},
     page_col_disability,
     led_col_disability_premium,
     10,
     0},
    {{"", "Cumul.", "After-Tax", "Bus. Cost", "---------"},
     col_always,
     led_col_cum_business_cost,
     9,
     0},
    {{"", "Life", "& LTC", "Premium", "-------"},
     page_col_ltc_only,
     led_col_life_ltc_premium,
     7,
     0},
    {{"", "", "Executive", "Tax Due", "---------"}, col_always, led_col_exec_tax, 9, 0},
    {{"", "Executive", "After-Tax", "Cost", "---------"}, col_always, led_col_exec_cost, 9, 0},
    kNetCashValueColumn,
    {{"", "", "Survivor's", "Benefit", "----------"}, col_always, led_col_survivor, 10, 0},
};

ColumnDesc g_ret[kRetirementColumns] = {
    kYearColumn,
    kAgeColumn,
    {{"", "Cumul.", "A/T Exec.", "Cost", "---------"}, col_always, led_col_cum_exec_cost, 9, 0},
    {{"", "Annual", "Retirement", "Benefit", "----------"},
     page_col_disability,
     led_col_retirement_benefit,
     10,
     0},
    {{"", "After", "Tax", "Benefit", "-------"}, col_always, led_col_after_tax_benefit, 7, 0},
    {{"", "Cumul.", "After Tax", "Benefit", "---------"},
     col_always,
     led_col_cum_after_tax_benefit,
     9,
     0},
    kNetCashValueColumn,
    {{"", "", "Survivor's", "Benefit", "---------"}, col_always, led_col_survivor, 9, 0},
};

// The page title: "Assured Career Earnings" and the subtitle, bold and centred, after
// `lines_before` empty lines.
void title_lines(int lines_before, const char* subtitle) {
    out_newlines(lines_before);
    prn_bold_on();
    out_println("%=80s", "Assured Career Earnings");
    out_println("%=80s", subtitle);
    prn_bold_off();
    out_newlines(2);
}

// Works on whichever table rpt_set_table made current, while the heading routines name g_pre or
// g_ret directly. A page routine must therefore set the matching table before any row is printed,
// or cells and headings would disagree.
void print_row(int row) {
    std::string text;
    rpt_format_row(text, rpt_current_table(), rpt_current_count(), row);
    out_println("%s", text);
}

// The rows first_row .. end_row - 1 in groups of five; `condensed` prints each row condensed.
void ledger_rows(int first_row, int end_row, bool condensed, PageHeader header) {
    // Cleared first, because a value left by an earlier ledger would stop the loop before its
    // first row. After that, a nonzero value set during a page_break call ends the rows.
    g_no_header = 0;
    int printed = 0;
    bool page_ended = false;
    for (int i = first_row; i < end_row; ++i) {
        if (g_no_header != 0) {
            break;
        }
        if (condensed) {
            // Set again for each row, because the pitch goes back to 0 before every page_break so
            // that a heading does not start condensed.
            prn_set_pitch(2);
        }
        print_row(i);
        ++printed;
        // Groups count from first_row, not from year 1. Rows 0 to 11 break after rows 4 and 9, and
        // the call after the loop closes the last two. With rows 0 to 9 the group ending at row 9
        // is also the last, so it closes the ledger here and page_ended prevents a second closing
        // call. An empty range prints no row but still makes the closing call.
        if (printed % 5 == 0) {
            prn_set_pitch(0);
            if (end_row - i == 1) {
                g_no_header = 1;
                page_break(0, 1, header);
                page_ended = true;
                break;
            }
            page_break(6, 1, header);
        }
    }
    if (!page_ended) {
        page_break(0, 0, nullptr);
    }
    prn_set_pitch(0);
}

} // namespace

// Hands out the table itself, not a copy, so a change made through the pointer also shows in the
// printed ledger.
ColumnDesc* led_pre_retirement_table() {
    return g_pre;
}

ColumnDesc* led_retirement_table() {
    return g_ret;
}

void led_pre_retirement_title(int lines_before) {
    title_lines(lines_before, "Pre-Retirement Benefits");
    page_case_summary();
    out_newlines(1);
}

void led_retirement_title(int lines_before) {
    title_lines(lines_before, "Retirement Benefits");
    page_case_header(1);
    page_benefit_block();
    out_newlines(1);
}

void led_pre_retirement_header() {
    led_pre_retirement_title(5);
    led_print_headings(g_pre, kPreRetirementColumns, 1);
}

void led_pre_retirement_rows() {
    // A retirement age beyond the illustration (or past age 100) stops at its last year.
    const int n = std::min(plan_pre_retirement_years(), kPlanLedgerYears);
    // The capped count keeps the row index within the years g_plan_ledger holds.
    ledger_rows(0, n, true, led_pre_retirement_header);
}

void page_pre_retirement_ledger() {
    rpt_set_table(g_pre, kPreRetirementColumns);
    led_pre_retirement_header();
    led_pre_retirement_rows();
    prn_set_pitch(0);
}

void led_retirement_header() {
    led_retirement_title(5);
    prn_set_pitch(0);
    led_print_headings(g_ret, kRetirementColumns, 0);
}

// Rows count from the client's present age: a client of 45 retiring at 65 starts at row 20,
// printed as year 21. If the years shown end before that row, the range is empty.
void led_retirement_rows() {
    // Rows before the first policy year (a retirement age below the client's) are not printed.
    const int first = std::max(g_case.RetirementAge - g_case.life.Client.Age, 0);
    const int end = std::min<int>(plan_years_shown(), kPlanLedgerYears);
    ledger_rows(first, end, false, led_retirement_header);
}

void page_retirement_ledger() {
    prn_set_pitch(0);
    rpt_set_table(g_ret, kRetirementColumns);
    led_retirement_header();
    led_retirement_rows();
    prn_set_pitch(0);
}

} // namespace qrv::ace
