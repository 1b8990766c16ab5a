// The plan defaults and the scans of the policy ledger that derive the case's flags.
#pragma once

#include <cstdint>

#include "source/ace_plan/plan_case.h"

namespace qrv::ace {

// ScreenPages 0 -> 0x7fff, an empty ExecutiveName -> the life illustration's client name,
// PersonalBracket 0 -> 28, BusinessBracket 0 -> 35, SavingsRate 0 -> 8000; DefaultsApplied := 1.
// PrintedPages has no default.
void plan_apply_defaults(PlanCase& c = g_case);

// The disability policy pays a monthly benefit; the LTC policy has a maximum benefit.
std::int16_t plan_has_disability(const PlanCase& c = g_case);
std::int16_t plan_has_ltc(const PlanCase& c = g_case);

// The largest valid policy-ledger row from `from_row` to 100, 0 when none.
std::int16_t plan_last_valid_row(int from_row, const qrv::PolicyLedger& ledger = g_policy_ledger);
// The years to illustrate of a case that has none: the illustration's last row from the retirement
// year on, never past the client's age 100 (min(100 - client age, that row), at least 0). It is
// also the most that any ledger, chart or table of the case shows.
std::int16_t plan_default_years(const PlanCase& c = g_case,
                                const qrv::PolicyLedger& ledger = g_policy_ledger);
// The last policy year the retirement ledger and graph show: YearsToIllustrate, cut to
// plan_default_years (a stored case may hold more than its illustration has).
std::int16_t plan_years_shown(const PlanCase& c = g_case,
                              const qrv::PolicyLedger& ledger = g_policy_ledger);
// The policy years before retirement that the pre-retirement ledger and graph show: up to the
// retirement year, never past the illustration's last row or the client's age 100.
int plan_pre_retirement_years(const PlanCase& c = g_case,
                              const qrv::PolicyLedger& ledger = g_policy_ledger);

// 1 when a valid row has withdrawals, loans or dividends above 0. At the first such row i a
// RetirementAge of 0 becomes i + client age - 1; afterwards a YearsToIllustrate of 0 becomes
// plan_default_years.
std::int16_t plan_scan_policy_ledger(PlanCase& c = g_case,
                                     const qrv::PolicyLedger& ledger = g_policy_ledger);
// 1 when any row has a taxable amount above 0.
std::int16_t plan_has_taxable_distributions(const qrv::PolicyLedger& ledger = g_policy_ledger);
// 1 when, from the retirement year on, a valid row pays withdrawals, loans or dividends; a
// YearsToIllustrate still 0 becomes plan_default_years. Also sets
// IncludeLtc / IncludeDisability when the policy exists and Policies selects it (never clears).
std::int16_t plan_update_benefit_flags(PlanCase& c = g_case,
                                       const qrv::PolicyLedger& ledger = g_policy_ledger);

// What the case derives from its life illustration, after every load of one: the policy ledger
// (at the personal bracket), HasDistributions, HasTaxableDistributions and HasRetirementIncome
// with the retirement age and years to illustrate they default.
void plan_derive_from_life(PlanCase& c = g_case, qrv::PolicyLedger& ledger = g_policy_ledger);

// 1 when the LTC and disability insured's ages equal the life client's age.
bool plan_client_ages_match(const PlanCase& c = g_case);

} // namespace qrv::ace
