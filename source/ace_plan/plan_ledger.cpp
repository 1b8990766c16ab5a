/*
 * Runs the plan forward one policy year at a time. Each pass calls the deposit-year step, derives
 * the costs of business and executive from the shared PlanResults, and stores them beside row k of
 * the policy ledger. Cumulative columns carry the sum of the years before, so the years must run
 * in ascending order.
 */
#include "source/ace_plan/plan_ledger.h"

#include "lib/text/txt_util.h"
#include "source/illustration/byte_io.h"

namespace qrv::ace {

using qrv::add32;
using qrv::num_round_long;
using qrv::sub32;

PlanLedger g_plan_ledger;

void plan_build_ledger(PlanInputs in, PlanLedger& out) {
    out = PlanLedger{};
    const PlanCase& c = in.c;
    PlanResults& r = in.r;
    const int age = c.life.Client.Age;
    const double pb = c.PersonalBracket * 0.01;
    const double bb = c.BusinessBracket * 0.01;
    std::int32_t business = 0;
    std::int32_t benefit = 0;
    for (int k = 1; k <= kPlanLedgerYears; ++k) {
        const std::size_t j = static_cast<std::size_t>(k - 1);
        // The LTC premium is paid up to the year the executive reaches 65, and only when the
        // LTC policy is part of the plan.
        r.LtcPremium = (k > 65 - age || c.IncludeLtc == 0) ? 0 : plan_annual_ltc_premium(c);
        // The step gets the same PlanResults through `in`, so this year's LtcPremium must be set
        // before it runs; Bonus, LifePremium and ExecutivePremiums are read after it.
        plan_deposit_year_step(k, in);
        r.DisabilityPremium = c.IncludeDisability != 0 ? plan_annual_disability_premium(c) : 0;
        const std::int32_t p = add32(r.DisabilityPremium, r.Bonus);
        r.BusinessNetCost = num_round_long((1.0 - bb) * p);
        r.ExecutiveTax = num_round_long(pb * r.Bonus);
        r.ExecutiveAfterTaxBonus = num_round_long((1.0 - pb) * r.Bonus);
        // An LTC premium of 500, an after-tax bonus of 700 and a life premium of 1200 give 500 -
        // 700 + 1200 = 1000; the result is negative when the bonus exceeds both premiums.
        r.ExecutiveNetCost = add32(sub32(r.LtcPremium, r.ExecutiveAfterTaxBonus), r.LifePremium);
        business = add32(business, r.BusinessNetCost);

        const qrv::PolicyLedgerRow& row = in.ledger[static_cast<std::size_t>(k)];
        auto& col = out.col;
        col[PLC_BONUS][j] = r.Bonus;
        col[PLC_DISABILITY_PREMIUM][j] = r.DisabilityPremium;
        col[PLC_CUM_BUSINESS_NET_COST][j] = business;
        col[PLC_EXECUTIVE_PREMIUMS][j] = r.ExecutivePremiums;
        col[PLC_EXECUTIVE_TAX][j] = r.ExecutiveTax;
        col[PLC_EXECUTIVE_NET_COST][j] = r.ExecutiveNetCost;
        col[PLC_SURRENDER_VALUE][j] = row.SurrenderValue;
        col[PLC_DEATH_BENEFIT][j] = row.DeathBenefit;
        col[PLC_CUM_EXECUTIVE_NET_COST][j] =
            add32(j > 0 ? col[PLC_CUM_EXECUTIVE_NET_COST][j - 1] : 0, r.ExecutiveNetCost);
        const std::int32_t paid = add32(add32(row.Withdrawals, row.Loans), row.Dividends);
        col[PLC_RETIREMENT_BENEFIT][j] = paid;
        // With nothing paid the column is 0, not minus row.Taxable.
        col[PLC_AFTER_TAX_BENEFIT][j] = paid > 0 ? sub32(paid, row.Taxable) : 0;
        benefit = add32(benefit, col[PLC_AFTER_TAX_BENEFIT][j]);
        col[PLC_CUM_AFTER_TAX_BENEFIT][j] = benefit;
    }
}

} // namespace qrv::ace
