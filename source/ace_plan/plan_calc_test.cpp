/*
 * Checks the plan calculations and the year-by-year plan ledger against figures worked out by
 * hand. The tests start from one fixture case and policy ledger, change a few inputs, run a
 * calculation and compare the stored results. They pass their own case, ledger and results through
 * PlanInputs instead of its global defaults, so no test depends on what another left behind. The
 * first group covers single formulas and the four comparisons; the second builds the whole ledger
 * and looks at chosen years and columns.
 */
#include "source/ace_plan/plan_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "source/ace_plan/plan_fixture.h"
#include "source/ace_plan/plan_ledger.h"

namespace qrv::ace {
namespace {

// The expected figures rest on a client of 50 retiring at 65, brackets of 28 % and 35 %, savings
// at 8 %, yearly premiums of 10,000 life, 2,000 LTC and 1,500 disability, and withdrawals of
// 20,000 in rows 16 to 25. A change to the fixture moves nearly all of them. GoogleTest constructs
// the class anew for each test, so edits to c and l do not carry over.
class PlanCalc : public ::testing::Test {
protected:
    PlanCase c = fixture::hand_case();
    qrv::PolicyLedger l = fixture::hand_ledger();
    PlanResults r;
    // The members are bound by reference, so a calculation sees later edits to c and l and writes
    // straight into r.
    PlanInputs in() { return PlanInputs{c, l, r}; }
};

// The deposit year of the hand-worked case under each bonus basis and inclusion.
TEST_F(PlanCalc, DepositYear) {
    struct Case {
        const char* name;
        std::int16_t basis, disability, ltc;
        PlanResults want; // only the deposit-year fields
    };
    // Leaves the comparison fields at 0, so comparing whole records also proves that the deposit
    // year does not touch them.
    auto fig = [](std::int32_t bonus, std::int32_t grossed, std::int32_t premiums,
                  std::int32_t after_tax, std::int32_t ltc, std::int32_t dis, std::int32_t bnc,
                  std::int32_t enc, std::int32_t outlay, std::int32_t saving, std::int32_t tax) {
        PlanResults x;
        x.Bonus = bonus;
        x.GrossedUpBonus = grossed;
        x.ExecutivePremiums = premiums;
        x.ExecutiveAfterTaxBonus = after_tax;
        x.LtcPremium = ltc;
        x.LifePremium = 10000;
        x.DisabilityPremium = dis;
        x.BusinessNetCost = bnc;
        x.ExecutiveNetCost = enc;
        x.BusinessOutlay = outlay;
        x.BusinessTaxSaving = saving;
        x.ExecutiveTax = tax;
        return x;
    };
    // With life alone the grossed-up figure is still stored, 10,000 / 0.72 = 13,889, although
    // basis 0 does not use it for the bonus.
    const std::vector<Case> cases = {
        // 12,000 of premiums, bonus = premiums: 13,500 outlay, 35 % saved, 28 % tax.
        {"premiums only", 0, 1, 1,
         fig(12000, 16667, 12000, 8640, 2000, 1500, 8775, 3360, 13500, 4725, 3360)},
        // Grossed up: 12,000 / 0.72 = 16,666.67 -> 16,667; the executive nets nothing.
        {"premiums and taxes", 1, 1, 1,
         fig(16667, 16667, 12000, 12000, 2000, 1500, 11809, 0, 18167, 6358, 4667)},
        {"life alone", 0, 0, 0,
         fig(10000, 13889, 10000, 7200, 0, 0, 6500, 2800, 10000, 3500, 2800)},
    };
    for (const Case& t : cases) {
        c.BonusBasis = t.basis;
        c.IncludeDisability = t.disability;
        c.IncludeLtc = t.ltc;
        // Cleared so that a field the calculation failed to write cannot pass on the value of the
        // case before.
        r = PlanResults{};
        EXPECT_EQ(plan_calc_deposit_year(in()), 1);
        EXPECT_EQ(r, t.want) << t.name;
    }
}

// At a bracket of 0 the gross-up divides by 1, so both bonus bases give the same amount.
TEST_F(PlanCalc, GrossUpWithoutATaxBracket) {
    c.PersonalBracket = 0;
    c.BonusBasis = 1;
    plan_calc_deposit_year(in());
    EXPECT_EQ(r.GrossedUpBonus, r.ExecutivePremiums);
    EXPECT_EQ(r.ExecutiveTax, 0);
}

// At 100 % the gross-up divides by 0 and gives infinity, which the rounding must cap at the
// largest signed 32-bit value.
TEST_F(PlanCalc, FullTaxBracketSaturatesInsteadOfOverflowing) {
    c.PersonalBracket = 100;
    c.BonusBasis = 1;
    plan_calc_deposit_year(in());
    EXPECT_EQ(r.GrossedUpBonus, 2147483647);
    EXPECT_EQ(r.Bonus, 2147483647);
}

// The client is 50, so 65 and 64 lie on either side of the 15-year limit and 60 and 59 on either
// side of the 10-year limit. Retirement ages at or below 50 give zero or negative years and fall
// to 1.
TEST_F(PlanCalc, ScenarioYearFollowsYearsToRetirement) {
    struct Case {
        std::int16_t retirement;
        std::int16_t year;
    };
    for (const Case& t : std::vector<Case>{
             {80, 10}, {65, 10}, {64, 5}, {60, 5}, {59, 1}, {51, 1}, {50, 1}, {40, 1}, {0, 1}}) {
        c.RetirementAge = t.retirement;
        EXPECT_EQ(plan_scenario_year(c), t.year) << "retirement at " << t.retirement;
    }
}

TEST_F(PlanCalc, RatesAndFactors) {
    EXPECT_DOUBLE_EQ(plan_net_savings_rate(c), 0.0576);
    EXPECT_DOUBLE_EQ(plan_monthly_rate(0.0), 0.0);
    // The exponent is 0.0833, so twelve months give slightly less than the annual rate.
    EXPECT_DOUBLE_EQ(plan_monthly_rate(0.0576), std::pow(1.0576, 0.0833) - 1.0);
    EXPECT_LT(std::pow(1.0 + plan_monthly_rate(0.0576), 12.0), 1.0576);
    EXPECT_DOUBLE_EQ(plan_annuity_factor(0.0, 10.0), 1.0);
    // One year at 1 % a month: 1 + (1 - 1.01^-11) / 0.01.
    EXPECT_NEAR(plan_annuity_factor(0.01, 1.0), 11.367628, 1e-6);
    // No income years: the factor is 0 up to rounding and becomes 1.
    for (const double i : {0.004, 0.0046, 0.01, 0.3}) {
        // Several rates are tried because the rounding residue of 1 + (-i) / i differs with i and
        // may or may not be exactly 0.
        EXPECT_DOUBLE_EQ(plan_annuity_factor(i, 0.0), 1.0) << i;
    }
}

// The four comparisons of the hand-worked case. Personal savings: 0.72 x (1,500 + 12,000) =
// 9,720 a year growing at 5.76 %: 133,979 after 10 years; 234,946 after 15 years (years 1-15).
TEST_F(PlanCalc, Comparisons) {
    // All four calculations run on the same r, each adding its own result fields to those already
    // there.
    std::int16_t year = 0;
    std::int16_t benefit_years = 0;
    plan_calc_forced_retirement(&year, &benefit_years, in());
    EXPECT_EQ(year, 10);
    EXPECT_EQ(benefit_years, 5); // |-65| - 50 - 10
    EXPECT_EQ(r.SavingsAtDisability, 133979);
    EXPECT_EQ(r.SalaryContinuation, 300000); // 5 x 5,000 x 12

    plan_calc_survivor(&year, in());
    EXPECT_EQ(year, 10);
    EXPECT_EQ(r.SavingsAtDeath, 133979);
    EXPECT_EQ(r.PlanDeathBenefit, 500000);

    // Ten income years (16-25): the savings bought over ten years of monthly payments.
    plan_calc_retirement(in());
    EXPECT_EQ(r.SavingsRetirementIncome, 17455);
    // Row 16, the first after the 15 years to retirement, holds a withdrawal of 20,000.
    EXPECT_EQ(r.PlanRetirementIncome, 20000);

    // Level II: 5.137 years of benefits from 15 years of savings.
    plan_calc_ltc(in());
    // 5.137 years are 61.644 monthly payments, with a factor of about 53.698: 234,946 / 53.698 x
    // 12 = 52,504.
    EXPECT_EQ(r.LtcSavingsIncome, 52504);
    EXPECT_EQ(r.LtcPlanBenefit, 54750); // 150 x 365
}

TEST_F(PlanCalc, SavingsOfTheBonusAloneWithoutOtherPolicies) {
    c.IncludeDisability = 0;
    c.IncludeLtc = 0;
    std::int16_t year = 0;
    std::int16_t benefit_years = 0;
    // The disability block still holds its monthly benefit of 5,000; the cleared include flag
    // alone makes the continuation 0.
    plan_calc_forced_retirement(&year, &benefit_years, in());
    EXPECT_EQ(r.SalaryContinuation, 0);
    EXPECT_EQ(r.SavingsAtDisability, 99244); // 7,200 a year for 10 years
}

// With no paying row the count is 0 and the annuity factor becomes 1, so the income is 0 / 1 x 12
// and not a quotient of rounding residues.
TEST_F(PlanCalc, NoIncomeYearsGiveNoRetirementIncome) {
    for (auto& row : l) {
        row.Withdrawals = 0;
    }
    plan_calc_retirement(in());
    EXPECT_EQ(r.SavingsRetirementIncome, 0);
    EXPECT_EQ(r.PlanRetirementIncome, 0);
}

TEST_F(PlanCalc, ZeroSavingsRateBuysTwelveTimesTheSavings) {
    c.SavingsRate = 0;
    // A savings rate of 0 stays exactly 0 through the tax and monthly conversions and so reaches
    // the zero branch of the annuity factor.
    plan_calc_retirement(in());
    // 9,720 x 10 saved without growth; the factor is 1.
    EXPECT_EQ(r.SavingsRetirementIncome, 97200 * 12);
}

TEST_F(PlanCalc, NegativeBenefitYearsAreKept) {
    // d is a copy; the new age reaches the case only through set_block.
    auto d = c.disability.block();
    d.BenefitPeriodAge = 55; // below 50 + 10
    c.disability.set_block(d);
    std::int16_t year = 0;
    std::int16_t benefit_years = 0;
    plan_calc_forced_retirement(&year, &benefit_years, in());
    EXPECT_EQ(benefit_years, -5);
    EXPECT_EQ(r.SalaryContinuation, -300000);
}

TEST_F(PlanCalc, DistributionCounts) {
    // Rows 16 to 25 pay out. Both limits are inclusive, so counting from 20 gives 6 rows and
    // counting to 17 gives 2; -4 and 200 are clamped to the ends of the ledger.
    EXPECT_EQ(plan_count_distribution_years_from(15, l), 10);
    EXPECT_EQ(plan_count_distribution_years_from(20, l), 6);
    EXPECT_EQ(plan_count_distribution_years_from(-4, l), 10);
    EXPECT_EQ(plan_count_distribution_years_to(17, l), 2);
    EXPECT_EQ(plan_count_distribution_years_to(200, l), 10);
    l[18].Dividends = 300; // sums with the withdrawal of the same year
    c.RetirementAge = 67;  // first row 18
    EXPECT_EQ(plan_first_retirement_distribution(c, l), 20300);
}

TEST_F(PlanCalc, LtcLevelsAndDurations) {
    struct Case {
        const char* name;
        std::int16_t level;
        double duration;
    };
    for (const Case& t : std::vector<Case>{{"Ltc Plan III", 3, 35.0},
                                           {"ltc plan ii", 2, 5.137},
                                           {"Individual Care", 1, 2.055},
                                           {"Home Care", 2, 5.137},
                                           {"", 2, 5.137}}) {
        c.ltc.Block.PlanName.set(t.name);
        EXPECT_EQ(plan_ltc_level(c), t.level) << t.name;
        EXPECT_DOUBLE_EQ(plan_ltc_duration(c), t.duration) << t.name;
    }
    c.ltc.Block.PlanName.set("Care plan i");
    plan_ltc_level(c);
    EXPECT_EQ(c.ltc.Block.PlanName.view(), "CARE PLAN I"); // upper-cased in place
}

TEST_F(PlanCalc, LtcWithoutBenefitYearsBuysTwelveTimesTheSavings) {
    c.ltc.Block.PlanName.set("Plan III");
    c.RetirementAge = 100; // 100 - 100 = no benefit years
    // Keeps the deposit years at 100 - 95 = 5; at the fixture's age of 50 there would be 50.
    c.life.Client.Age = 95;
    plan_calc_ltc(in());
    // Five years of 9,720 saved at 5.76 %, times 12.
    EXPECT_EQ(r.LtcSavingsIncome, 692059);
}

TEST_F(PlanCalc, AnnualLtcPremiumCountsThePayments) {
    c.ltc.Block.PremiumMode = 12;
    c.ltc.Block.PremiumCents = 20050; // 200.50 a month
    // 12 x 20,050 cents = 240,600 cents, or 2,406 dollars. Mode 0 below counts one payment, and
    // 200.50 rounds up to 201.
    EXPECT_EQ(plan_annual_ltc_premium(c), 2406);
    c.ltc.Block.PremiumMode = 0;
    EXPECT_EQ(plan_annual_ltc_premium(c), 201);
}

TEST(PlanLedgerBuild, HandWorkedRows) {
    PlanCase c = fixture::hand_case();
    const qrv::PolicyLedger l = fixture::hand_ledger();
    PlanResults r;
    PlanLedger pl;
    plan_build_ledger(PlanInputs{c, l, r}, pl);
    struct Row {
        int year;
        std::array<std::int32_t, 12> cols;
    };
    // The running totals can be followed by hand: business cost is 15 x 8,775 = 131,625 by year 15
    // and grows by 975 a year after that, reaching 214,500 in year 100. The last column adds five
    // years of 20,000 and five of 15,000 to reach 175,000.
    const std::vector<Row> rows = {
        // Bonus 12,000; 8,775 business cost a year; executive nets 3,360.
        {1, {12000, 1500, 8775, 12000, 3360, 3360, 9000, 500000, 3360, 0, 0, 0}},
        {2, {12000, 1500, 17550, 12000, 3360, 3360, 18000, 500000, 6720, 0, 0, 0}},
        {15, {12000, 1500, 131625, 12000, 3360, 3360, 135000, 500000, 50400, 0, 0, 0}},
        // At 65 premiums stop; the disability premium goes on: 975 after tax.
        {16, {0, 1500, 132600, 0, 0, 0, 144000, 500000, 50400, 20000, 20000, 20000}},
        {21, {0, 1500, 137475, 0, 0, 0, 189000, 500000, 50400, 20000, 15000, 115000}},
        {25, {0, 1500, 141375, 0, 0, 0, 225000, 500000, 50400, 20000, 15000, 175000}},
        {26, {0, 1500, 142350, 0, 0, 0, 234000, 500000, 50400, 0, 0, 175000}},
        // Beyond the illustration: rows are still built.
        {100, {0, 1500, 214500, 0, 0, 0, 0, 0, 50400, 0, 0, 175000}},
    };
    for (const Row& row : rows) {
        for (int col = 0; col < 12; ++col) {
            // Ledger rows count from 0, so policy year 1 is row 0.
            EXPECT_EQ(pl.at(col, row.year - 1), row.cols[static_cast<std::size_t>(col)])
                << "year " << row.year << " column " << col;
        }
    }
    EXPECT_EQ(r.DisabilityPremium, 1500); // year 100 left in the results
    EXPECT_EQ(r.Bonus, 0);
}

TEST(PlanLedgerBuild, LtcPremiumStopsAt65AndNeedsTheLtcPolicy) {
    PlanCase c = fixture::hand_case();
    const qrv::PolicyLedger l = fixture::hand_ledger();
    PlanResults r;
    PlanLedger pl;
    c.life.Client.Age = 60; // premiums to year 5
    plan_build_ledger(PlanInputs{c, l, r}, pl);
    // Row 4 is year 5, the last with the 2,000 LTC premium; from row 5 only the 10,000 life
    // premium remains.
    EXPECT_EQ(pl.at(PLC_EXECUTIVE_PREMIUMS, 4), 12000);
    EXPECT_EQ(pl.at(PLC_EXECUTIVE_PREMIUMS, 5), 10000);

    c.life.Client.Age = 65;
    plan_build_ledger(PlanInputs{c, l, r}, pl);
    EXPECT_EQ(pl.at(PLC_EXECUTIVE_PREMIUMS, 0), 10000);

    c.life.Client.Age = 50;
    c.IncludeLtc = 0;
    c.IncludeDisability = 0;
    plan_build_ledger(PlanInputs{c, l, r}, pl);
    for (int j = 0; j < 100; ++j) {
        ASSERT_EQ(pl.at(PLC_DISABILITY_PREMIUM, j), 0);
    }
    EXPECT_EQ(pl.at(PLC_EXECUTIVE_PREMIUMS, 0), 10000);
    // 65 % of the 10,000 bonus, with no disability premium added.
    EXPECT_EQ(pl.at(PLC_CUM_BUSINESS_NET_COST, 0), 6500);
}

TEST(PlanLedgerBuild, NegativeDistributionsGiveNoBenefit) {
    PlanCase c = fixture::hand_case();
    qrv::PolicyLedger l = fixture::hand_ledger();
    // Policy ledger row 16 is year 16, which the built ledger holds in row 15.
    l[16].Withdrawals = -100;
    l[16].Taxable = -900;
    PlanResults r;
    PlanLedger pl;
    plan_build_ledger(PlanInputs{c, l, r}, pl);
    EXPECT_EQ(pl.at(PLC_RETIREMENT_BENEFIT, 15), -100);
    EXPECT_EQ(pl.at(PLC_AFTER_TAX_BENEFIT, 15), 0);
    EXPECT_EQ(pl.at(PLC_CUM_AFTER_TAX_BENEFIT, 15), 0);
    // The negative year adds nothing to the running total, so year 17 starts it at 20,000.
    EXPECT_EQ(pl.at(PLC_CUM_AFTER_TAX_BENEFIT, 16), 20000);
}

} // namespace
} // namespace qrv::ace
