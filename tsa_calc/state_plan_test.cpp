/*
 * Checks the state plan estimate against hand-worked figures, the edges of its two tables and the
 * inputs that yield no estimate. Each calculation starts from the same sample record and changes
 * only what the case is about, so a change to that record shifts the expected values throughout.
 */
#include "tsa_calc/state_plan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qrv::tsax {
namespace {

// The baseline gives 3 + (65 - 28) = 40 years for Table II; money fields are in cents, so 1200000
// is a pension of 12,000 dollars.
AllowanceRecord teacher() {
    AllowanceRecord r;
    r.Age = 28;
    r.RetirementAge = 65;
    r.AnnualPension = 1200000;
    r.PensionForm = 0;
    r.YearsOfService = 3;
    r.PlanYears = 3;
    r.PriorTsaContribs = 720000;
    return r;
}

TEST(StatePlan, TeacherExample) {
    AllowanceRecord r = teacher();
    ea_calc_state_plan(r);
    // 12,000 x 8.08 x 0.0039 x 3 = 1,134.432 dollars, plus 7,200 of prior TSA contributions.
    EXPECT_EQ(r.IncludeAsPrior, 833443);
}

TEST(StatePlan, InputVariations) {
    struct Case {
        const char* name;
        void (*change)(AllowanceRecord&);
        double employer;
    };
    const Case cases[] = {
        {"life with 5 years divides Table I by 0.97", [](AllowanceRecord& r) { r.PensionForm = 1; },
         12000 * (8.08 / 0.97) * 0.0039 * 3},
        {"plan years below years of service count", [](AllowanceRecord& r) { r.PlanYears = 2; },
         12000 * 8.08 * TABLE_II_LEVEL_CONTRIBUTION[39] * 2},
        {"retirement at 85 uses 4.99", [](AllowanceRecord& r) { r.RetirementAge = 85; },
         12000 * 4.99 * TABLE_II_LEVEL_CONTRIBUTION[60] * 3},
        {"retirement at 38 uses 11.49",
         [](AllowanceRecord& r) {
             r.Age = 20;
             // Three counted years plus 38 - 20 = 18 years to retirement select Table II at 21.
             r.RetirementAge = 38;
         },
         12000 * 11.49 * TABLE_II_LEVEL_CONTRIBUTION[21] * 3},
        {"blank pension form gives no estimate", [](AllowanceRecord& r) { r.PensionForm = -1; },
         0.0},
        {"pension form past the table gives no estimate",
         [](AllowanceRecord& r) { r.PensionForm = 7; }, 0.0},
        {"retirement age below the age gives no estimate",
         [](AllowanceRecord& r) { r.RetirementAge = 27; }, 0.0},
        {"no years of service gives no estimate", [](AllowanceRecord& r) { r.YearsOfService = 0; },
         0.0},
        {"years past Table II give no estimate",
         [](AllowanceRecord& r) {
             // The age is impossible on purpose: 30 + (65 + 200) = 295 years, well past the last
             // index of 81.
             r.Age = -200;
             r.YearsOfService = 30;
             r.PlanYears = 30;
         },
         0.0},
    };
    for (const auto& c : cases) {
        AllowanceRecord r = teacher();
        c.change(r);
        EXPECT_NEAR(state_plan_employer_dollars(r), c.employer, 1e-9) << c.name;
        ea_calc_state_plan(r);
        // The employer's part is never negative here, so the 7,200 dollars of prior contributions
        // remain even when there is no estimate.
        EXPECT_GE(r.IncludeAsPrior, 720000) << c.name;
    }
}

TEST(StatePlan, TableAnchors) {
    // Entries 0 and 81 stay at zero because the table builder fills only 1 to 80; 50 and 51
    // straddle the change from formula to constant.
    const std::pair<int, double> table_ii[] = {
        {0, 0.0},     {1, 1.0},     {2, 0.4808},  {3, 0.3080},  {10, 0.0690}, {20, 0.0219},
        {30, 0.0088}, {40, 0.0039}, {50, 0.0017}, {51, 0.0017}, {80, 0.0017}, {81, 0.0}};
    for (auto [n, value] : table_ii) {
        EXPECT_EQ(TABLE_II_LEVEL_CONTRIBUTION[n], value) << "Table II entry " << n;
    }
    const std::pair<int, double> table_i[] = {{0, 11.49}, {40, 11.49}, {51, 10.30}, {65, 8.08},
                                              {79, 5.20}, {80, 4.99},  {96, 4.99}};
    for (auto [age, value] : table_i) {
        EXPECT_EQ(TABLE_I_ANNUITY_VALUE[age], value) << "Table I age " << age;
    }
    // Table I falls with age: the value of a life annuity shrinks as the retirement age rises.
    for (int age = 41; age <= 80; ++age) {
        EXPECT_LT(TABLE_I_ANNUITY_VALUE[age], TABLE_I_ANNUITY_VALUE[age - 1]) << age;
    }
}

// The 64 years give 0.0017, and 11.49 / 0.70 x 0.0017 x 20,000,000 x 40 is about 22.3 million
// dollars. That is over 2.2 billion cents, more than 32 bits hold, so the result must stop at the
// largest value instead of wrapping.
TEST(StatePlan, HugePensionSaturates) {
    AllowanceRecord r = teacher();
    r.AnnualPension = 2000000000;
    r.PensionForm = 4;
    r.YearsOfService = 40;
    r.PlanYears = 40;
    r.Age = 16;
    r.RetirementAge = 40;
    ea_calc_state_plan(r);
    EXPECT_EQ(r.IncludeAsPrior, 2147483647);
}

} // namespace
} // namespace qrv::tsax
