/*
 * Checks the plan defaults, the scans of the policy ledger and the comparison of client ages.
 * Tables of cases set up a fresh PlanCase and mostly pair it with a ledger from ledger_of, so no
 * test here depends on g_case or on the store. Both objects are passed explicitly in place of the
 * default arguments. The scans also write to the case, which is why the tests check the retirement
 * age, the years and the include flags besides the returned value.
 */
#include "source/ace_plan/plan_defaults.h"

#include <gtest/gtest.h>

#include <vector>

#include "source/fixtures/sample_case.h"
#include "source/illustration/byte_io.h"

namespace qrv::ace {
namespace {

using qrv::PolicyLedger;

TEST(PlanDefaults, ZerosBecomeDefaultsAndOtherValuesStay) {
    struct Case {
        const char* name;
        std::int16_t personal, business;
        std::int32_t savings;
        std::uint32_t screen;
        const char* executive;
        std::int16_t want_personal, want_business;
        std::int32_t want_savings;
        std::uint32_t want_screen;
        const char* want_executive;
    };
    // Only an exact zero or an empty text is replaced. The negative row would fail if the test
    // were "not above 0", and 0x10000 would fail if only the low 16 bits of ScreenPages were
    // looked at.
    const std::vector<Case> cases = {
        {"all zero", 0, 0, 0, 0, "", 28, 35, 8000, 0x7fff, "Pat Client"},
        {"all set", 15, 40, 5500, 0x3, "Boss", 15, 40, 5500, 0x3, "Boss"},
        {"personal only", 0, 21, 1, 0x10000, "", 28, 21, 1, 0x10000, "Pat Client"},
        {"negative kept", -5, -1, -2000, 0xffffffff, "X", -5, -1, -2000, 0xffffffff, "X"},
    };
    for (const Case& t : cases) {
        PlanCase c;
        // Gives the empty ExecutiveName something to take over; "Boss" and "X" show that a name
        // already entered is not replaced.
        c.life.Client.Name.set("Pat Client");
        c.PersonalBracket = t.personal;
        c.BusinessBracket = t.business;
        c.SavingsRate = t.savings;
        c.ScreenPages = t.screen;
        c.ExecutiveName.set(t.executive);
        c.PrintedPages = 0;
        plan_apply_defaults(c);
        EXPECT_EQ(c.PersonalBracket, t.want_personal) << t.name;
        EXPECT_EQ(c.BusinessBracket, t.want_business) << t.name;
        EXPECT_EQ(c.SavingsRate, t.want_savings) << t.name;
        EXPECT_EQ(c.ScreenPages, t.want_screen) << t.name;
        EXPECT_EQ(c.ExecutiveName.view(), t.want_executive) << t.name;
        EXPECT_EQ(c.PrintedPages, 0u) << t.name; // no default for the printed pages
        EXPECT_EQ(c.DefaultsApplied, 1) << t.name;
    }
}

// A ledger of valid rows 1..last with distributions in the rows given.
struct Row {
    int year;
    std::int32_t withdrawals, loans, dividends, taxable;
};
// Row 0 stays invalid, and last = 0 gives a ledger without any valid row. The amounts are written
// without touching Valid, so a row past last would carry amounts and still be invalid. Both last
// and the years given must be rows that the ledger has.
PolicyLedger ledger_of(int last, const std::vector<Row>& rows) {
    PolicyLedger l{};
    for (int i = 1; i <= last; ++i) {
        l[static_cast<std::size_t>(i)].Valid = 1;
    }
    for (const Row& r : rows) {
        auto& x = l[static_cast<std::size_t>(r.year)];
        x.Withdrawals = r.withdrawals;
        x.Loans = r.loans;
        x.Dividends = r.dividends;
        x.Taxable = r.taxable;
    }
    return l;
}

TEST(PlanLedgerScan, FirstDistributionSetsRetirementAgeAndYears) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::int16_t retirement_in, years_in;
        std::int16_t result, retirement, years;
    };
    // The years default to the illustration's last row (55 here: age 100 for a client of 45).
    const std::vector<Case> cases = {
        {"withdrawal in year 21", {{21, 100, 0, 0, 0}, {22, 100, 0, 0, 0}}, 0, 0, 1, 65, 55},
        {"loan counts", {{10, 0, 5, 0, 0}}, 0, 0, 1, 54, 55},
        {"dividend counts", {{3, 0, 0, 7, 0}}, 0, 40, 1, 47, 40},
        {"age kept when set", {{21, 100, 0, 0, 0}}, 62, 0, 1, 62, 55},
        {"negative amounts do not count", {{5, -10, -1, -3, 0}}, 0, 0, 0, 0, 55},
        {"no distributions", {}, 0, 0, 0, 0, 55},
    };
    for (const Case& t : cases) {
        PlanCase c;
        c.life.Client.Age = 45;
        c.RetirementAge = t.retirement_in;
        c.YearsToIllustrate = t.years_in;
        const PolicyLedger l = ledger_of(55, t.rows);
        EXPECT_EQ(plan_scan_policy_ledger(c, l), t.result) << t.name;
        EXPECT_EQ(c.RetirementAge, t.retirement) << t.name;
        EXPECT_EQ(c.YearsToIllustrate, t.years) << t.name;
    }
}

// The years a case illustrates by default and the most any ledger shows: the illustration's last
// row from the retirement year on, never past age 100.
TEST(PlanYears, NoYearPastTheIllustrationOrAge100) {
    struct Case {
        const char* name;
        std::int16_t age, retirement, years;
        int last_row; // the policy ledger's last valid row
        std::int16_t default_years, shown;
        int pre_retirement;
    };
    // Three limits compete. At age 70 the 30 years left to age 100 win over a ledger of 55 rows.
    // Retirement at 99 means row 54, past a ledger of 40, so nothing is left to show from there
    // on, while all 40 rows count as years before retirement. Retirement at 30 for a client of 45
    // leaves no year before it, and the 20 years asked for stay.
    const std::vector<Case> cases = {
        {"illustration to age 100", 45, 65, 55, 55, 55, 55, 20},
        {"shorter illustration", 45, 65, 100, 40, 40, 40, 20},
        {"client of 70 asking for 100", 70, 75, 100, 55, 30, 30, 5},
        {"fewer years asked", 45, 65, 30, 55, 55, 30, 20},
        {"retirement after the illustration", 45, 99, 60, 40, 0, 0, 40},
        {"retirement before the client age", 45, 30, 20, 55, 55, 20, 0},
        {"no illustration", 45, 65, 40, 0, 0, 0, 0},
    };
    for (const Case& t : cases) {
        PlanCase c;
        c.life.Client.Age = t.age;
        c.RetirementAge = t.retirement;
        c.YearsToIllustrate = t.years;
        const PolicyLedger l = ledger_of(t.last_row, {});
        EXPECT_EQ(plan_default_years(c, l), t.default_years) << t.name;
        EXPECT_EQ(plan_years_shown(c, l), t.shown) << t.name;
        EXPECT_EQ(plan_pre_retirement_years(c, l), t.pre_retirement) << t.name;
    }
}

TEST(PlanLedgerScan, InvalidRowsDoNotCount) {
    PlanCase c;
    c.life.Client.Age = 45;
    PolicyLedger l = ledger_of(55, {{8, 100, 0, 0, 0}, {12, 50, 0, 0, 0}});
    // Row 8 keeps its withdrawal but is no longer valid, so row 12 decides: 12 + 45 - 1 = 56. Had
    // row 8 counted, the age would be 52.
    l[8].Valid = 0;
    EXPECT_EQ(plan_scan_policy_ledger(c, l), 1);
    EXPECT_EQ(c.RetirementAge, 56);
}

TEST(PlanLedgerScan, TaxableDistributions) {
    // The three ledgers have the same withdrawal of 100 and differ only in the taxable amount: 1
    // counts, while 0 and -4 do not.
    EXPECT_EQ(plan_has_taxable_distributions(ledger_of(30, {{20, 100, 0, 0, 1}})), 1);
    EXPECT_EQ(plan_has_taxable_distributions(ledger_of(30, {{20, 100, 0, 0, 0}})), 0);
    EXPECT_EQ(plan_has_taxable_distributions(ledger_of(30, {{20, 100, 0, 0, -4}})), 0);
}

TEST(PlanBenefitFlags, RetirementIncomeFromTheRetirementYearOn) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        int first_valid; // rows before it are invalid
        std::int16_t retirement, years_in;
        std::int16_t result, years;
    };
    // Retirement at 65 for a client of 45 starts the scan at row 20. That row itself counts, row
    // 10 is passed over, and invalid rows 20 to 23 do not stop the search from reaching row 30.
    // Retirement at 30 would mean row -15, so the scan starts at row 0 and finds the payment in
    // row 2.
    const std::vector<Case> cases = {
        {"income after retirement", {{25, 100, 0, 0, 0}}, 1, 65, 0, 1, 55},
        {"income only before retirement", {{10, 100, 0, 0, 0}}, 1, 65, 0, 0, 55},
        {"income in the starting row", {{20, 0, 9, 0, 0}}, 1, 65, 30, 1, 30},
        {"scan starts at first valid row", {{30, 0, 0, 4, 0}}, 24, 65, 0, 1, 55},
        // A retirement age below the client's age scans from the first row.
        {"retirement before the client age", {{2, 1, 0, 0, 0}}, 1, 30, 0, 1, 55},
    };
    for (const Case& t : cases) {
        PlanCase c;
        c.life.Client.Age = 45;
        c.RetirementAge = t.retirement;
        c.YearsToIllustrate = t.years_in;
        PolicyLedger l = ledger_of(55, t.rows);
        // Clears rows 0 to first_valid - 1. With first_valid = 1 that is only row 0, which
        // ledger_of leaves invalid anyway, so just the case with 24 really loses rows.
        for (int i = 0; i < t.first_valid; ++i) {
            l[static_cast<std::size_t>(i)].Valid = 0;
        }
        EXPECT_EQ(plan_update_benefit_flags(c, l), t.result) << t.name;
        EXPECT_EQ(c.YearsToIllustrate, t.years) << t.name;
    }
}

TEST(PlanBenefitFlags, PoliciesSelectTheIncludeFlagsAndNeverClearThem) {
    struct Case {
        std::int16_t policies;
        bool has_disability, has_ltc;
        std::int16_t include_disability, include_ltc;
    };
    // An include flag needs both the policy and a selection that covers it. The first four rows
    // have both policies and vary the selection; the last two select everything and take away one
    // policy each.
    const std::vector<Case> cases = {
        {POLICIES_LIFE, true, true, 0, 0},     {POLICIES_LIFE_DISABILITY, true, true, 1, 0},
        {POLICIES_LIFE_LTC, true, true, 0, 1}, {POLICIES_ALL, true, true, 1, 1},
        {POLICIES_ALL, false, true, 0, 1},     {POLICIES_ALL, true, false, 1, 0},
    };
    for (const Case& t : cases) {
        PlanCase c;
        c.life.Client.Age = 45;
        c.Policies = t.policies;
        auto block = qrv::fixtures::sample_disability();
        block.MonthlyBenefit = t.has_disability ? 3000 : 0;
        // The changed block has to be put back into the case, because plan_has_disability reads
        // the benefit from there.
        c.disability.set_block(block);
        c.ltc.Block.MaximumBenefit = t.has_ltc ? 150000 : 0;
        // The ledger has no payments, which shows that the include flags do not depend on
        // retirement income.
        plan_update_benefit_flags(c, ledger_of(55, {}));
        EXPECT_EQ(c.IncludeDisability, t.include_disability) << "policies " << t.policies;
        EXPECT_EQ(c.IncludeLtc, t.include_ltc) << "policies " << t.policies;
        // Already set flags survive whatever Policies says.
        c.Policies = POLICIES_LIFE;
        c.IncludeDisability = 1;
        c.IncludeLtc = 1;
        plan_update_benefit_flags(c, ledger_of(55, {}));
        EXPECT_EQ(c.IncludeDisability, 1);
        EXPECT_EQ(c.IncludeLtc, 1);
    }
}

TEST(PlanClientAges, MissingIllustrationsCountAsAgeZero) {
    PlanCase c;
    c.life.Client.Age = 45;
    // The LTC and disability ages are both still 0. Setting only the LTC age is not enough, since
    // all three ages must be equal.
    EXPECT_FALSE(plan_client_ages_match(c));
    c.ltc.Client.Age = 45;
    EXPECT_FALSE(plan_client_ages_match(c));
    // Writes the age straight into the raw disability bytes, at the place where issue_age() reads
    // it.
    qrv::put_i16(c.disability.bytes, 194, 45);
    EXPECT_TRUE(plan_client_ages_match(c));
    c.ltc.Client.Age = 46;
    EXPECT_FALSE(plan_client_ages_match(c));
}

} // namespace
} // namespace qrv::ace
