// The retirement-income summary of the closing slide: what was paid in until retirement, the
// after-tax income taken out in retirement and its taxable equivalent at the post-retirement tax
// rate, and the death benefit at the case's chosen moments. All amounts are whole dollars.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "rtv/retirement_case.h"
#include "source/ledger/policy_ledger.h"

namespace qrv::rtv {

// The sum of Premium over ledger rows 1 .. retirement_age - issue_age + 1, stopping before the
// first row that is not valid.
std::int32_t ret_sum_premiums(const qrv::PolicyLedger& ledger, int retirement_age, int issue_age);
// Withdrawals + Loans + Dividends - Tax - Premium of row i; 0 for a row outside 1..100 or not
// valid.
std::int32_t ret_income_year(const qrv::PolicyLedger& ledger, int i);
// The yearly figure summed over rows a..b, stopping before the first row that is not valid.
std::int32_t ret_income_range(const qrv::PolicyLedger& ledger, int a, int b);
// The pre-tax income that leaves x after tax at rate percent, rounded to the dollar (halves away
// from zero). A rate of 100 or more leaves nothing of any income: the equivalent is then 0.
std::int32_t ret_taxable_equivalent(std::int32_t x, int rate);
// The index of the point whose policy year is the r-th smallest distinct year (at least 1) of
// the points; when there are fewer, the lowest index of a point whose year is 0, or 99.
int ret_point_by_rank(const std::array<YearOrAge, kDeathBenefitPoints>& points, int issue_age,
                      int r);

inline constexpr int kNoPoint = 99;

// The texts of the summary slide, one string per line of its text blocks.
struct SummaryText {
    std::string title;                     // block 77: name and issue age
    std::string prompt;                    // block 78
    std::array<std::string, 13> figures;   // block 73: contributions and retirement
    std::array<std::string, 9> protection; // block 74: death benefits
    std::array<std::string, 6> retirement; // blocks 79 and 81: the figures the rate changes
    std::int32_t annual_income = 0;        // I1
    std::int32_t total_income = 0;         // IN
};

// Builds every line from the case and its ledger.
void ret_format_summary(const RetirementCase& c, const qrv::PolicyLedger& ledger, SummaryText& s);
// Recomputes the two incomes and rebuilds the retirement lines (after a new tax rate).
void ret_format_retirement_lines(const RetirementCase& c, const qrv::PolicyLedger& ledger,
                                 SummaryText& s);

} // namespace qrv::rtv
