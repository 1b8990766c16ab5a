// The plan calculations: the deposit year's bonus, taxes and net costs, and the four
// comparisons of the plan with personal savings (forced retirement through disability, death,
// retirement income, long-term care). Every figure lands in a PlanResults record; each page runs
// the calculation it needs just before it prints.
//
// All amounts are signed 32-bit whole dollars, rounded with num_round_long; the arithmetic is in
// double precision in the order of the plan's formulas; sums of stored amounts wrap at 32 bits.
#pragma once

#include <cstdint>

#include "source/ace_plan/plan_case.h"

namespace qrv::ace {

struct PlanResults {
    std::int32_t Bonus = 0;
    std::int32_t GrossedUpBonus = 0;
    std::int32_t ExecutivePremiums = 0;
    std::int32_t ExecutiveAfterTaxBonus = 0;
    std::int32_t LtcPremium = 0;
    std::int32_t LifePremium = 0;
    std::int32_t DisabilityPremium = 0;
    std::int32_t BusinessNetCost = 0;
    std::int32_t ExecutiveNetCost = 0;
    std::int32_t BusinessOutlay = 0;
    std::int32_t BusinessTaxSaving = 0;
    std::int32_t ExecutiveTax = 0;
    std::int32_t SavingsAtDisability = 0;
    std::int32_t SalaryContinuation = 0;
    std::int32_t SavingsRetirementIncome = 0;
    std::int32_t PlanRetirementIncome = 0;
    std::int32_t SavingsAtDeath = 0;
    std::int32_t PlanDeathBenefit = 0;
    std::int32_t LtcSavingsIncome = 0;
    std::int32_t LtcPlanBenefit = 0;
    bool operator==(const PlanResults&) const = default;
};

extern PlanResults g_results;

// What every calculation reads and writes.
struct PlanInputs {
    PlanCase& c = g_case;
    const qrv::PolicyLedger& ledger = g_policy_ledger;
    PlanResults& r = g_results;
};

// The annual LTC premium in whole dollars: payments per year x the premium per payment (a mode
// below 1 counts as one payment).
std::int32_t plan_annual_ltc_premium(const PlanCase& c);
// The annual disability premium in whole dollars.
std::int32_t plan_annual_disability_premium(const PlanCase& c);

void plan_calc_premiums(PlanInputs in = {});
// LifePremium, ExecutivePremiums, GrossedUpBonus and Bonus of policy year k.
void plan_deposit_year_step(int k, PlanInputs in = {});
std::int16_t plan_calc_deposit_year(PlanInputs in = {});
std::int16_t plan_scenario_year(const PlanCase& c = g_case);
double plan_net_savings_rate(const PlanCase& c = g_case);
double plan_monthly_rate(double annual_rate);
double plan_annuity_factor(double monthly_rate, double years);
std::int16_t plan_disability_years(std::int16_t scenario_year, const PlanCase& c = g_case);
std::int16_t plan_years_to_retirement(const PlanCase& c = g_case);
std::int16_t plan_count_distribution_years_from(std::int16_t first_row,
                                                const qrv::PolicyLedger& l = g_policy_ledger);
std::int16_t plan_count_distribution_years_to(std::int16_t last_row,
                                              const qrv::PolicyLedger& l = g_policy_ledger);
std::int32_t plan_first_retirement_distribution(const PlanCase& c = g_case,
                                                const qrv::PolicyLedger& l = g_policy_ledger);
// The personal savings after `years` deposit years (not rounded).
double plan_savings_accumulation(int years, PlanInputs in = {});
std::int16_t plan_calc_forced_retirement(std::int16_t* year, std::int16_t* benefit_years,
                                         PlanInputs in = {});
std::int16_t plan_calc_retirement(PlanInputs in = {});
std::int16_t plan_calc_survivor(std::int16_t* year, PlanInputs in = {});
// Upper-cases the LTC plan name in place; "III" 3, "II" 2, "I" 1, none of them 2.
std::int16_t plan_ltc_level(PlanCase& c = g_case);
double plan_ltc_duration(PlanCase& c = g_case);
std::int16_t plan_calc_ltc(PlanInputs in = {});

} // namespace qrv::ace
