/*
 * Checks the allowance arithmetic at three levels: whole records through ea_calc_all, the single
 * steps ea_includable_comp and catchup_limit, and the conversion trunc_int32. The table-driven
 * cases copy their inputs into a fresh record, let ea_calc_all write the results into that same
 * record, and compare the five amounts in cents. The other tests set fields directly, including
 * values at the ends of the 32-bit range.
 */
#include "tsa_calc/allowance_calc.h"

#include <gtest/gtest.h>

#include <limits>

namespace qrv::tsax {
namespace {

// Money is in cents on both sides, so the 9,500 dollar limit appears as 950000; only years is a
// plain count. The expected values stand in the order in which ea_calc_all stores its results.
struct CalcCase {
    const char* name;
    std::int32_t compensation, years, prior, prior10, salary_reductions, excess;
    std::int32_t standard, a, b, c, catchup;
};

// Fields without a counterpart in CalcCase keep their zero defaults. The cast on years narrows to
// the record's 16-bit field, so a case must keep years within that range.
AllowanceRecord inputs(const CalcCase& c) {
    AllowanceRecord r;
    r.Compensation = c.compensation;
    r.YearsOfService = static_cast<std::int16_t>(c.years);
    r.PriorContribs = c.prior;
    r.Prior10 = c.prior10;
    r.SalaryReductionTotal = c.salary_reductions;
    r.ExcessContribs = c.excess;
    return r;
}

TEST(AllowanceCalc, WorkedCases) {
    // The first row, traced: compensation 30,000, 10 years and prior 10,000 give (300,000 -
    // 50,000) / 15 = 16,666. The standard result is the 20% term, 6,000; A stops at 9,500; B is
    // 6,000 + 3,200 = 9,200; C is 6,000.
    const CalcCase cases[] = {
        {"ten years, prior contributions", 3000000, 10, 1000000, 1000000, 0, 0, 600000, 950000,
         920000, 600000, 0},
        {"twenty years, catch-up limited by election C", 5000000, 20, 2000000, 1000000, 3000000, 0,
         950000, 950000, 950000, 950000, 1000000},
        {"three years, twenty percent term", 4000000, 3, 0, 0, 0, 0, 800000, 950000, 950000, 800000,
         0},
        {"prior contributions make the formula negative", 3000000, 10, 90000000, 90000000, 0, 0, 0,
         0, 0, 600000, 0},
        {"salary reductions above 5000 a year: no increase", 5000000, 20, 2000000, 1000000,
         11000000, 0, 950000, 950000, 950000, 950000, 950000},
        {"excess above 15000: no increase", 5000000, 20, 2000000, 1000000, 0, 1600000, 950000,
         950000, 950000, 950000, 950000},
        {"exactly fifteen years computes the catch-up", 5000000, 15, 0, 0, 0, 0, 950000, 950000,
         950000, 950000, 1000000},
        {"fourteen years stores no catch-up", 5000000, 14, 0, 0, 0, 0, 950000, 950000, 950000,
         950000, 0},
        // IC 27,798, Y 38, P 16,654,480: (1,056,324 - 832,724) / 43 is exactly 5,200 when 5 x P
        // is taken before x 0.01; 5 x (P x 0.01) would land just below and truncate to 5,199.
        {"evaluation order pinned", 2779800, 38, 16654480, 0, 0, 0, 520000, 950000, 520000, 555900,
         520000},
    };
    for (const auto& c : cases) {
        AllowanceRecord r = inputs(c);
        ea_calc_all(r);
        EXPECT_EQ(r.ResultStandard, c.standard) << c.name;
        EXPECT_EQ(r.ResultElectionA, c.a) << c.name;
        EXPECT_EQ(r.ResultElectionB, c.b) << c.name;
        EXPECT_EQ(r.ResultElectionC, c.c) << c.name;
        EXPECT_EQ(r.ResultCatchup15, c.catchup) << c.name;
    }
}

// Integer division by 100 drops the cents toward zero, so -1999 gives -19 and not -20. A new
// AllowanceCalc is built after each change because the constructor computes the whole dollars
// once.
TEST(AllowanceCalc, IncludableCompensationTruncates) {
    AllowanceRecord r;
    r.Compensation = 1999;
    EXPECT_EQ(AllowanceCalc(r).ea_includable_comp(), 19);
    r.Compensation = -1999;
    EXPECT_EQ(AllowanceCalc(r).ea_includable_comp(), -19);
}

TEST(AllowanceCalc, CatchupLimit) {
    AllowanceRecord r;
    r.YearsOfService = 20;
    r.SalaryReductionTotal = 9800000; // 100,000 - 98,000 = 2,000 left
    EXPECT_EQ(AllowanceCalc(r).catchup_limit(), 11500);
    r.SalaryReductionTotal = 0;
    // The extra 50 cents show that the excess is truncated before the subtraction: 13,500.50
    // becomes 13,500 and leaves 1,500, where truncating afterwards would leave 1,499.
    r.ExcessContribs = 1350050; // 15,000 - 13,500 = 1,500
    EXPECT_EQ(AllowanceCalc(r).catchup_limit(), 11000);
    r.ExcessContribs = 0;
    EXPECT_EQ(AllowanceCalc(r).catchup_limit(), 12500);
}

TEST(AllowanceCalc, StoredRecordsOutsideTheFormsRangeStayDefined) {
    AllowanceRecord r;
    r.Compensation = std::numeric_limits<std::int32_t>::max();
    r.PriorContribs = std::numeric_limits<std::int32_t>::min();
    r.Prior10 = std::numeric_limits<std::int32_t>::max();
    r.SalaryReductionTotal = std::numeric_limits<std::int32_t>::min();
    r.ExcessContribs = std::numeric_limits<std::int32_t>::min();
    // With -5 the divisor years + 5 would be zero, and with 32767 the product of compensation and
    // years passes 32 bits and saturates. The bound 1250000 is 9,500 plus the largest increase of
    // 3,000 dollars.
    for (std::int16_t years :
         {std::int16_t{-32768}, std::int16_t{-5}, std::int16_t{0}, std::int16_t{32767}}) {
        r.YearsOfService = years;
        ea_calc_all(r);
        EXPECT_GE(r.ResultStandard, 0);
        EXPECT_LE(r.ResultStandard, 950000);
        EXPECT_LE(r.ResultCatchup15, 1250000);
        EXPECT_EQ(r.ResultStandard % 100, 0);
    }
    r.YearsOfService = 0;
    ea_calc_all(r);
    EXPECT_EQ(r.ResultStandard, 0) << "no years of service, no allowance";
}

TEST(AllowanceCalc, Trunc32) {
    EXPECT_EQ(trunc_int32(5199.9999), 5199);
    EXPECT_EQ(trunc_int32(-0.5), 0);
    EXPECT_EQ(trunc_int32(-7.9), -7);
    EXPECT_EQ(trunc_int32(1e300), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(trunc_int32(-1e300), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(trunc_int32(std::numeric_limits<double>::quiet_NaN()), 0);
}

} // namespace
} // namespace qrv::tsax
