/*
 * Works out the plan's figures in steps that share one PlanResults. Each page calculation first
 * calls plan_calc_premiums, because the yearly step and the savings loop read the premiums it
 * leaves there. The savings loop reruns the yearly step for every deposit year, so after a
 * comparison the bonus and life premium are those of the last year it reached. Code that needs the
 * deposit year's own figures must run plan_calc_deposit_year again.
 */
#include "source/ace_plan/plan_calc.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "lib/text/txt_util.h"
#include "source/illustration/byte_io.h"

namespace qrv::ace {

using qrv::add32;
using qrv::num_round_long;
using qrv::PolicyLedger;
using qrv::PolicyLedgerRow;
using qrv::sub32;
using qrv::wrap32;

PlanResults g_results;

namespace {

bool pays_out(const PolicyLedgerRow& r) {
    return r.Withdrawals > 0 || r.Dividends > 0 || r.Loans > 0;
}

double rate(std::int16_t bracket) {
    return bracket * 0.01;
}

} // namespace

std::int32_t plan_annual_ltc_premium(const PlanCase& c) {
    return num_round_long(static_cast<double>(c.ltc.Block.annual_premium_cents()) * 0.01);
}

std::int32_t plan_annual_disability_premium(const PlanCase& c) {
    return num_round_long(c.disability.block().AnnualPremiumCents * 0.01);
}

// An excluded policy sets its premium to 0, so nothing is left from an earlier run that included
// it.
void plan_calc_premiums(PlanInputs in) {
    in.r.DisabilityPremium = in.c.IncludeDisability != 0 ? plan_annual_disability_premium(in.c) : 0;
    in.r.LtcPremium = in.c.IncludeLtc != 0 ? plan_annual_ltc_premium(in.c) : 0;
}

void plan_deposit_year_step(int k, PlanInputs in) {
    // Years beyond the ledger have no premium.
    in.r.LifePremium = (k >= 1 && k <= 100) ? in.ledger[static_cast<std::size_t>(k)].Premium : 0;
    in.r.ExecutivePremiums = add32(in.r.LtcPremium, in.r.LifePremium);
    // Solves bonus x (1 - bracket) = premiums, for example 12,000 / 0.72 = 16,667. It is stored
    // under either bonus basis; only Bonus depends on the choice.
    in.r.GrossedUpBonus =
        num_round_long(in.r.ExecutivePremiums / (1.0 - rate(in.c.PersonalBracket)));
    in.r.Bonus = in.c.BonusBasis != 0 ? in.r.GrossedUpBonus : in.r.ExecutivePremiums;
}

std::int16_t plan_calc_deposit_year(PlanInputs in) {
    plan_calc_premiums(in);
    plan_deposit_year_step(1, in);
    PlanResults& r = in.r;
    const double pb = rate(in.c.PersonalBracket);
    const double bb = rate(in.c.BusinessBracket);
    // The business pays the disability premium itself; the executive is taxed on the bonus alone.
    const std::int32_t p = add32(r.DisabilityPremium, r.Bonus);
    r.BusinessOutlay = p;
    r.BusinessTaxSaving = num_round_long(p * bb);
    r.ExecutiveTax = num_round_long(pb * r.Bonus);
    r.BusinessNetCost = num_round_long((1.0 - bb) * p);
    r.ExecutiveAfterTaxBonus = num_round_long((1.0 - pb) * r.Bonus);
    // What the after-tax bonus leaves uncovered of the two premiums: 2,000 - 8,640 + 10,000 =
    // 3,360.
    r.ExecutiveNetCost = add32(sub32(r.LtcPremium, r.ExecutiveAfterTaxBonus), r.LifePremium);
    return 1;
}

// The result is 1, 5 or 10, also for a client past retirement age, so plan_calc_survivor can use
// it directly as a ledger row.
std::int16_t plan_scenario_year(const PlanCase& c) {
    const int y = c.RetirementAge - c.life.Client.Age;
    if (y >= 15) {
        return 10;
    }
    if (y >= 10) {
        return 5;
    }
    return 1;
}

// A SavingsRate of 8000 is 8 %: 8000 x 0.00001 = 0.08, of which a 28 % bracket leaves 0.0576.
double plan_net_savings_rate(const PlanCase& c) {
    return (1.0 - rate(c.PersonalBracket)) * (c.SavingsRate * 0.00001);
}

// An annual rate of 0 gives exactly 0, which the zero test in plan_annuity_factor depends on.
double plan_monthly_rate(double annual_rate) {
    return std::pow(1.0 + annual_rate, 0.0833) - 1.0;
}

// Present value of 12 x years monthly payments of 1, the first paid at once; savings divided by it
// give the monthly payment.
double plan_annuity_factor(double i, double years) {
    if (i == 0.0) {
        return 1.0;
    }
    const double f = 1.0 + (1.0 - std::pow(1.0 + i, 1.0 - 12.0 * years)) / i;
    // With no payment years the factor is 0 up to rounding (1 + (-i) / i); dividing by what
    // rounding leaves would turn the savings into a huge income.
    return std::fabs(f) < 1e-9 ? 1.0 : f;
}

// The stored age can be negative, hence the absolute value: |-65| - 50 - 10 = 5. A benefit that
// ends before the scenario year gives a negative count, which is passed on.
std::int16_t plan_disability_years(std::int16_t scenario_year, const PlanCase& c) {
    const int period_age = std::abs(static_cast<int>(c.disability.block().BenefitPeriodAge));
    return static_cast<std::int16_t>(period_age - c.life.Client.Age - scenario_year);
}

std::int16_t plan_years_to_retirement(const PlanCase& c) {
    return static_cast<std::int16_t>(c.RetirementAge - c.life.Client.Age);
}

std::int16_t plan_count_distribution_years_from(std::int16_t first_row, const PolicyLedger& l) {
    std::int16_t n = 0;
    for (int i = std::max<int>(first_row, 0); i <= 100; ++i) {
        if (pays_out(l[static_cast<std::size_t>(i)])) {
            ++n;
        }
    }
    return n;
}

std::int16_t plan_count_distribution_years_to(std::int16_t last_row, const PolicyLedger& l) {
    std::int16_t n = 0;
    for (int i = 0; i <= std::min<int>(last_row, 100); ++i) {
        if (pays_out(l[static_cast<std::size_t>(i)])) {
            ++n;
        }
    }
    return n;
}

std::int32_t plan_first_retirement_distribution(const PlanCase& c, const PolicyLedger& l) {
    // Starts one row after the years to retirement: 65 - 50 + 1 = row 16.
    const int first = std::max(c.RetirementAge - c.life.Client.Age + 1, 0);
    for (int i = first; i <= 100; ++i) {
        const PolicyLedgerRow& row = l[static_cast<std::size_t>(i)];
        std::int32_t sum = 0;
        for (const std::int32_t v : {row.Withdrawals, row.Dividends, row.Loans}) {
            // A negative amount is skipped, not netted against the others.
            if (v > 0) {
                sum = add32(sum, v);
            }
        }
        if (sum > 0) {
            return sum;
        }
    }
    return 0;
}

// Each deposit is added before the year's growth, so 9,720 at 5.76 % ends year 1 as 10,279.87.
// With zero or negative years the loop does not run and the result is 0.
double plan_savings_accumulation(int years, PlanInputs in) {
    const double pb = rate(in.c.PersonalBracket);
    const double s = plan_net_savings_rate(in.c);
    double acc = 0.0;
    for (int k = 1; k <= years; ++k) {
        plan_deposit_year_step(k, in);
        const double t = (1.0 - pb) * add32(in.r.DisabilityPremium, in.r.Bonus);
        acc = (t + acc) * (1.0 + s);
    }
    return acc;
}

std::int16_t plan_calc_forced_retirement(std::int16_t* year, std::int16_t* benefit_years,
                                         PlanInputs in) {
    const std::int32_t m = in.c.IncludeDisability != 0 ? in.c.disability.block().MonthlyBenefit : 0;
    const std::int16_t y = plan_scenario_year(in.c);
    plan_calc_premiums(in);
    const std::int16_t b = plan_disability_years(y, in.c);
    const double acc = plan_savings_accumulation(y, in);
    in.r.SavingsAtDisability = num_round_long(acc);
    // Multiplied in 64 bits, so a large product wraps in wrap32 instead of overflowing a signed
    // 32-bit value.
    in.r.SalaryContinuation = wrap32(static_cast<std::int64_t>(b) * m * 12);
    if (year) {
        *year = y;
    }
    if (benefit_years) {
        *benefit_years = b;
    }
    return 1;
}

std::int16_t plan_calc_retirement(PlanInputs in) {
    const std::int16_t y = plan_years_to_retirement(in.c);
    const double i = plan_monthly_rate(plan_net_savings_rate(in.c));
    plan_calc_premiums(in);
    const std::int16_t n = plan_count_distribution_years_from(y, in.ledger);
    const double factor = plan_annuity_factor(i, n);
    const double acc = plan_savings_accumulation(n, in);
    // acc / factor is one monthly payment, times 12 for a year. The factor cannot be 0, because
    // plan_annuity_factor turns that into 1.
    in.r.SavingsRetirementIncome = num_round_long(acc / factor * 12.0);
    in.r.PlanRetirementIncome = plan_first_retirement_distribution(in.c, in.ledger);
    return 1;
}

std::int16_t plan_calc_survivor(std::int16_t* year, PlanInputs in) {
    const std::int16_t y = plan_scenario_year(in.c);
    plan_calc_premiums(in);
    const double acc = plan_savings_accumulation(y, in);
    in.r.SavingsAtDeath = num_round_long(acc);
    in.r.PlanDeathBenefit = in.ledger[static_cast<std::size_t>(y)].DeathBenefit;
    if (year) {
        *year = y;
    }
    return 1;
}

std::int16_t plan_ltc_level(PlanCase& c) {
    auto& bytes = c.ltc.Block.PlanName.bytes;
    for (char& ch : bytes) {
        // The cast keeps a negative char out of toupper, where it would be undefined behaviour.
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    const std::string_view name = c.ltc.Block.PlanName.view();
    // The longest numeral is tried first, since "III" also contains "II" and "I".
    if (name.find("III") != std::string_view::npos) {
        return 3;
    }
    if (name.find("II") != std::string_view::npos) {
        return 2;
    }
    if (name.find('I') != std::string_view::npos) {
        return 1;
    }
    return 2;
}

double plan_ltc_duration(PlanCase& c) {
    switch (plan_ltc_level(c)) {
    case 1:
        return 2.055;
    case 3:
        return 100.0 - c.RetirementAge;
    default:
        return 5.137;
    }
}

// Changes the case too: plan_ltc_duration upper-cases the plan name.
std::int16_t plan_calc_ltc(PlanInputs in) {
    const std::int16_t y = plan_years_to_retirement(in.c);
    const double i = plan_monthly_rate(plan_net_savings_rate(in.c));
    plan_calc_premiums(in);
    const double d = plan_ltc_duration(in.c);
    const double factor = plan_annuity_factor(i, d);
    const double acc = plan_savings_accumulation(y, in);
    in.r.LtcSavingsIncome = num_round_long(acc / factor * 12.0);
    in.r.LtcPlanBenefit = wrap32(static_cast<std::int64_t>(in.c.ltc.Block.DailyBenefit) * 365);
    return 1;
}

} // namespace qrv::ace
