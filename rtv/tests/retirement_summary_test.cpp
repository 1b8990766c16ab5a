// The retirement-income summary worked by hand on a small case: twenty years of premiums, then
// withdrawals that first come out of the cost basis and then are taxed.
#include "rtv/retirement_summary.h"

#include <gtest/gtest.h>

#include "source/ledger/policy_ledger.h"

namespace qrv::rtv {
namespace {

// Issue age 45; years 1-20 premium 5,000; years 21-30 withdrawals of 12,000 each; death benefit
// 100,000 + 1,000 per year; `years` illustrated years.
qrv::PolicyIllustration fixture(int years = 30) {
    qrv::PolicyIllustration ill;
    ill.Client.Age = 45;
    ill.Client.Name.set("  Pat Example ");
    // Policy year y sits at index y - 1. Rows past `years` are not filled in, which is how the
    // shorter cases get a ledger that ends early.
    for (int y = 1; y <= years; ++y) {
        qrv::PolicyYearRow& r = ill.Years[static_cast<std::size_t>(y - 1)];
        r.Year = static_cast<std::int16_t>(y);
        r.Premium = y <= 20 ? 5000 : 0;
        r.Withdrawals = y > 20 ? 12000 : 0;
        r.SurrenderValue = 4000 * y;
        r.AccumulationValue = 4500 * y;
        r.DeathBenefit = 100000 + 1000 * y;
    }
    return ill;
}

// The defaults give the case the expected figures are worked from: issue age 45 and retirement at
// 65 make year 21 the first income year, and ten income years run to year 30. The death-benefit
// points mix a plain policy year, a flagged age, zeros and a repeated year.
RetirementCase make_case(int years = 30, int rate = 28) {
    RetirementCase c;
    c.Illustration = fixture(years);
    c.RetirementAge = 65;
    c.TaxRate = static_cast<std::int16_t>(rate);
    c.IncomeYears = 10;
    c.DeathBenefitPoints = {10, kAgeFlag | 65, 0, 10, 0};
    return c;
}

// Takes the case by non-const reference because building the ledger also trims the client's name
// in it. The rate goes in as a fraction, 28 becoming 0.28; dividing by 100.0 keeps it from being
// cut to 0. The ledger holds after-tax figures, so it has to be built again whenever the rate
// changes.
qrv::PolicyLedger build(RetirementCase& c) {
    qrv::PolicyLedger ledger{};
    qrv::ledger_build(c.Illustration, &ledger, 0, c.TaxRate / 100.0);
    return ledger;
}

TEST(RetirementFigures, HandWorkedCase) {
    RetirementCase c = make_case();
    const qrv::PolicyLedger ledger = build(c);
    // Years 1-21: twenty premiums, none in year 21.
    EXPECT_EQ(ret_sum_premiums(ledger, 65, 45), 100000);
    // Year 21 (age 65): the withdrawal is still within the basis, so untaxed.
    EXPECT_EQ(ret_income_year(ledger, 21), 12000);
    // Years 21-28 use up 96,000 of the 100,000 basis; year 29 is taxed on 8,000 (2,240 at
    // 28 %), year 30 on all 12,000 (3,360).
    EXPECT_EQ(ret_income_year(ledger, 29), 12000 - 2240);
    EXPECT_EQ(ret_income_year(ledger, 30), 12000 - 3360);
    // Eight untaxed years of 12,000, then 12,000 - 2,240 and 12,000 - 3,360: 114,400 in all, the
    // total the summary slide shows.
    EXPECT_EQ(ret_income_range(ledger, 21, 30), 96000 + 9760 + 8640);
    // Premium years give a negative yearly figure.
    EXPECT_EQ(ret_income_year(ledger, 5), -5000);
}

TEST(RetirementFigures, RowsOutsideTheLedgerAddNothing) {
    RetirementCase c = make_case(15);
    const qrv::PolicyLedger ledger = build(c);
    EXPECT_EQ(ret_income_year(ledger, 21), 0) << "the ledger ends at year 15";
    EXPECT_EQ(ret_income_range(ledger, 21, 30), 0);
    // Years 14 and 15 each count as -5,000 for their premium, and the sum ends at year 16.
    EXPECT_EQ(ret_income_range(ledger, 14, 30), -10000) << "stops before the first invalid row";
    // The span asked for is again years 1 to 21, but only the 15 years present add their 5,000.
    EXPECT_EQ(ret_sum_premiums(ledger, 65, 45), 75000);
    EXPECT_EQ(ret_income_year(ledger, 0), 0);
    EXPECT_EQ(ret_income_year(ledger, 101), 0);
    EXPECT_EQ(ret_income_year(ledger, -3), 0);
    // An invalid first row ends the sum at once instead of being skipped; otherwise the premiums
    // of years 1 to 5 would give -25,000.
    EXPECT_EQ(ret_income_range(ledger, 0, 5), 0) << "row 0 is never valid";
}

// The equivalent is the income before tax that leaves the given amount: income / (1 - rate / 100),
// rounded to whole dollars. At 99 % the divisor is 0.01, so 1,000 becomes 100,000; from 100 % on
// there is no such income and the result is 0.
TEST(RetirementFigures, TaxableEquivalent) {
    struct Case {
        std::int32_t income;
        int rate;
        std::int32_t equivalent;
    };
    const Case cases[] = {
        {10000, 28, 13889},                                       // 13,888.9
        {10000, 0, 10000},                                        // no tax: the same figure
        {-1000, 28, -1389},                                       // rounds away from zero
        {12000, 28, 16667},                                       // 16,666.67
        {114400, 28, 158889},                                     // 158,888.89
        {1000, 50, 2000},     {1000, 99, 100000}, {1000, 100, 0}, // nothing is left of any income
        {1000, 120, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(ret_taxable_equivalent(k.income, k.rate), k.equivalent)
            << k.income << " at " << k.rate;
    }
}

// A rank counts distinct policy years upwards from 0, and the answer is the index of the point in
// the array, not its year. Among equal years the first one is used. When the years run out, the
// index of the first zero point is returned, or kNoPoint if there is none. Points 30, 20, 20, 5, 7
// give the order 5, 7, 20, 30, so indexes 3, 4, 1, 0 and then kNoPoint.
TEST(DeathBenefitPoints, RankedByDistinctPolicyYear) {
    const int A = 45;
    struct Case {
        std::array<YearOrAge, 5> points;
        std::array<int, 5> by_rank;
    };
    const Case cases[] = {
        // Year 10, age 65 (year 21), zeros and a repeat.
        {{10, kAgeFlag | 65, 0, 10, 0}, {0, 1, 2, 2, 2}},
        // No zero among the points: ranks beyond the distinct years find nothing.
        {{30, 20, 20, 5, 7}, {3, 4, 1, 0, kNoPoint}},
        // An age below the issue age gives a year below 1: not listed.
        {{kAgeFlag | 40, 3, 3, 3, 3}, {1, kNoPoint, kNoPoint, kNoPoint, kNoPoint}},
        // The age of the issue year is policy year 1.
        {{0, 0, kAgeFlag | 45, 0, 0}, {2, 0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(ret_point_by_rank(k.points, A, r), k.by_rank[static_cast<std::size_t>(r)])
                << "rank " << r << " of points starting " << k.points[0];
        }
    }
    // The issue year is year 1, so age 65 is 65 - 45 + 1 = 21, and year 10 is age 45 + 10 - 1 =
    // 54.
    EXPECT_EQ(dur_to_year(kAgeFlag | 65, A), 21);
    EXPECT_EQ(dur_to_age(10, A), 54);
    EXPECT_EQ(dur_to_age(kAgeFlag | 70, A), 70);
    EXPECT_EQ(dur_to_year(12, A), 12);
}

TEST(SummaryLines, EveryLineOfTheSlide) {
    RetirementCase c = make_case();
    const qrv::PolicyLedger ledger = build(c);
    SummaryText s;
    ret_format_summary(c, ledger, s);
    EXPECT_EQ(s.title, "Pat Example, Age 45") << "the ledger build trimmed the name";
    EXPECT_EQ(s.prompt, "Enter the Post-Retirement Tax Rate*");
    const std::array<std::string, 13> figures = {
        "CONTRIBUTIONS",
        "   Initial Annual Premium Payment                     $5,000",
        "   Years to Retirement                                    20",
        "   Sum of Premiums at Retirement                    $100,000",
        "",
        "RETIREMENT",
        "   Retirement Age                                         65",
        "   Annual After-Tax Retirement Income**              $12,000",
        "       Taxable Equivalent                            $16,667",
        "",
        "   Years of Retirement Income                             10",
        "   Total After-Tax Retirement Income                $114,400",
        "       Taxable Equivalent                           $158,889",
    };
    for (std::size_t i = 0; i < figures.size(); ++i) {
        EXPECT_EQ(s.figures[i], figures[i]) << "line " << i;
    }
    const std::array<std::string, 9> protection = {
        "PROTECTION",
        "   Tax Free Death Benefit payable to",
        "   Survivors if death occurs:",
        "           Year 10      Age 54        $110,000",
        "           Year 21      Age 65        $121,000",
        " ",
        " ",
        " ",
        "",
    };
    for (std::size_t i = 0; i < protection.size(); ++i) {
        EXPECT_EQ(s.protection[i], protection[i]) << "line " << i;
    }
    EXPECT_EQ(s.retirement[0], figures[7]);
    EXPECT_EQ(s.retirement[1], figures[8]);
    EXPECT_EQ(s.retirement[2], "");
    EXPECT_EQ(s.retirement[3], figures[10]);
    EXPECT_EQ(s.retirement[4], figures[11]);
    EXPECT_EQ(s.retirement[5], figures[12]);
}

TEST(SummaryLines, ANewRateChangesOnlyTheRetirementFigures) {
    RetirementCase c = make_case();
    qrv::PolicyLedger ledger = build(c);
    SummaryText s;
    ret_format_summary(c, ledger, s);
    const SummaryText before = s;

    c.TaxRate = 0;
    // Both steps are needed: the ledger still holds the income taxed at 28 % until it is rebuilt,
    // and the lines hold the old texts until they are formatted again.
    ledger = build(c);
    ret_format_retirement_lines(c, ledger, s);
    // Untaxed: the later withdrawals keep their whole 12,000 and the equivalents equal them.
    EXPECT_EQ(s.annual_income, 12000);
    // This total shows the effect of the rate, rising from 114,400 to ten times 12,000. The annual
    // income is 12,000 at either rate, since year 21 is within the basis.
    EXPECT_EQ(s.total_income, 120000);
    EXPECT_NE(s.retirement[4].find("$120,000"), std::string::npos) << s.retirement[4];
    EXPECT_NE(s.retirement[5].find("$120,000"), std::string::npos) << s.retirement[5];
    EXPECT_NE(s.retirement[1].find("$12,000"), std::string::npos) << s.retirement[1];
    // All 13 lines stay, including the retirement lines at the old 28 %; the new figures are only
    // in `s.retirement`.
    EXPECT_EQ(s.figures, before.figures) << "the contributions block is left as it was";
    EXPECT_EQ(s.protection, before.protection);
}

TEST(SummaryLines, DeathBenefitsOnlyWherePositive) {
    RetirementCase c = make_case();
    c.Illustration.Years[9].DeathBenefit = 0; // year 10
    // Age 40 lies before issue and gives year -4, year 10 has had its benefit set to 0 and year
    // 101 has no row, so only year 25 is left: age 69 and 100,000 + 25,000.
    c.DeathBenefitPoints = {kAgeFlag | 40, 10, 25, 101, 0};
    const qrv::PolicyLedger ledger = build(c);
    SummaryText s;
    ret_format_summary(c, ledger, s);
    // Skipped points leave no gap: year 25 moves up to the first line of the list.
    EXPECT_EQ(s.protection[3], "           Year 25      Age 69        $125,000");
    EXPECT_EQ(s.protection[4], " ") << "year 10 has no benefit, year 101 is past the ledger";
    EXPECT_EQ(s.protection[7], " ");
}

TEST(SummaryLines, RetirementTwentyYearsAfterIssue) {
    RetirementCase c = make_case(15);
    const qrv::PolicyLedger ledger = build(c);
    SummaryText s;
    ret_format_summary(c, ledger, s);
    // Counted from the ages, 65 - 45, so it stays 20 although the ledger holds only 15 years; the
    // income figures do depend on the rows and come out as 0.
    EXPECT_EQ(s.figures[2], "   Years to Retirement                                    20");
    EXPECT_EQ(s.annual_income, 0) << "the ledger ends at year 15";
    EXPECT_EQ(s.total_income, 0);
    EXPECT_EQ(s.figures[8], "       Taxable Equivalent                                 $0");
}

} // namespace
} // namespace qrv::rtv
