// The plan defaults and the scans of the policy ledger that derive the case's flags.
#pragma once

#include <cstdint>

#include "source/ace_out/plan_case.h"

namespace ace {

// ScreenPages 0 -> 0x7fff, an empty ExecutiveName -> the life illustration's client name,
// PersonalBracket 0 -> 28, BusinessBracket 0 -> 35, SavingsRate 0 -> 8000; DefaultsApplied := 1.
// PrintedPages has no default.
void plan_apply_defaults(PlanCase& c = g_case);

// The disability policy pays a monthly benefit; the LTC policy has a maximum benefit.
std::int16_t plan_has_disability(const PlanCase& c = g_case);
std::int16_t plan_has_ltc(const PlanCase& c = g_case);

// 1 when a valid row has withdrawals, loans or dividends above 0. At the first such row i a
// RetirementAge of 0 becomes i + client age - 1; afterwards a YearsToIllustrate of 0 becomes 100.
std::int16_t plan_scan_policy_ledger(PlanCase& c = g_case,
                                     const qrv::PolicyLedger& ledger = g_policy_ledger);
// 1 when any row has a taxable amount above 0.
std::int16_t plan_has_taxable_distributions(const qrv::PolicyLedger& ledger = g_policy_ledger);
// 1 when, from the retirement year on, a valid row pays withdrawals, loans or dividends; a
// YearsToIllustrate of 0 becomes the row before the first valid row of that scan. Also sets
// IncludeLtc / IncludeDisability when the policy exists and Policies selects it (never clears).
std::int16_t plan_update_benefit_flags(PlanCase& c = g_case,
                                       const qrv::PolicyLedger& ledger = g_policy_ledger);

// 1 when the LTC and disability insured's ages equal the life client's age.
bool plan_client_ages_match(const PlanCase& c = g_case);

} // namespace ace
