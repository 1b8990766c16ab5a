// A small case worked by hand for the calculation tests: an executive of 50 retiring at 65, a
// life policy of 10,000 a year for 15 years that then pays 20,000 a year for ten years, a
// disability policy of 1,500 a year paying 5,000 a month to 65, and an LTC plan of 2,000 a year
// paying 150 a day.
#pragma once

#include "source/ace_plan/plan_case.h"
#include "source/illustration/byte_io.h"

namespace qrv::ace::fixture {

inline PlanCase hand_case() {
    PlanCase c;
    c.life.Client.Age = 50;
    c.life.Client.Name.set("Chris Exec");
    c.life.Client.Sex.set("Male");
    c.life.ProductName.set("Flexible Premium Universal Life");
    c.life.FaceAmount = 500000;
    auto d = c.disability.block();
    d.AnnualPremiumCents = 150000;
    d.MonthlyBenefit = 5000;
    d.BenefitPeriodAge = -65;
    d.BenefitToAge = 65;
    d.WaitingDays = 90;
    c.disability.set_block(d);
    qrv::put_i16(c.disability.bytes, 194, 50);
    c.ltc.Client = c.life.Client;
    c.ltc.Block.PlanName.set("Ltc Plan II");
    c.ltc.Block.PremiumMode = 1;
    c.ltc.Block.PremiumCents = 200000;
    c.ltc.Block.DailyBenefit = 150;
    c.ltc.Block.MaximumBenefit = 273750;
    c.ExecutiveName.set("Chris Exec");
    c.BusinessName.set("Exec Holdings Inc.");
    c.PersonalBracket = 28;
    c.BusinessBracket = 35;
    c.SavingsRate = 8000;
    c.RetirementAge = 65;
    c.YearsToIllustrate = 30;
    c.IncludeDisability = 1;
    c.IncludeLtc = 1;
    c.Policies = POLICIES_ALL;
    c.BonusBasis = BONUS_PREMIUMS;
    c.DefaultsApplied = 1;
    c.ScreenPages = kDefaultScreenPages;
    return c;
}

// Years 1-30 valid; premiums in years 1-15; 20,000 withdrawn in years 16-25, of which 5,000 is
// taxable from year 21; surrender value 9,000 x year, death benefit 500,000.
inline qrv::PolicyLedger hand_ledger() {
    qrv::PolicyLedger l{};
    for (int k = 1; k <= 30; ++k) {
        auto& r = l[static_cast<std::size_t>(k)];
        r.Valid = 1;
        r.Premium = k <= 15 ? 10000 : 0;
        r.Withdrawals = (k >= 16 && k <= 25) ? 20000 : 0;
        r.Taxable = (k >= 21 && k <= 25) ? 5000 : 0;
        r.SurrenderValue = 9000 * k;
        r.DeathBenefit = 500000;
    }
    return l;
}

} // namespace qrv::ace::fixture
