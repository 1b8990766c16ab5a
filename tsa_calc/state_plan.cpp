/*
 * Estimates what an employer paid into a state pension plan, working back from the pension: the
 * annuity value at retirement, divided by the pension form's percent, times the level yearly
 * contribution for the years involved, times the pension, times the years counted. Both computed
 * tables are built once at program start and only read afterwards. The dollar estimate is added to
 * the prior TSA contributions and stored in cents.
 */
#include "tsa_calc/state_plan.h"

#include <algorithm>
#include <cmath>

#include "tsa_calc/allowance_calc.h"

namespace qrv::tsax {

const std::array<std::int16_t, kPensionForms> PENSION_FORM_PCT = {100, 97, 90, 80, 70, 80, 75};

const std::array<const char*, kPensionForms> PENSION_FORM_NAMES = {
    "    Life Only", " Life w/5 Yrs", "Life w/10 Yrs", "Life w/15 Yrs",
    "Life w/20 Yrs", "Insta. Refund", "Life w/Cash R"};

namespace {

std::array<double, 97> make_table_i() {
    // Ages 40 to 80; below 40 the value of age 40 holds, above 80 that of age 80.
    constexpr double by_age[41] = {11.49, 11.40, 11.31, 11.22, 11.12, 11.01, 10.91, 10.79, 10.68,
                                   10.56, 10.43, 10.30, 10.18, 10.04, 9.89,  9.75,  9.60,  9.44,
                                   9.28,  9.13,  8.96,  8.79,  8.62,  8.44,  8.25,  8.08,  7.88,
                                   7.70,  7.50,  7.29,  7.10,  6.88,  6.68,  6.46,  6.25,  6.03,
                                   5.82,  5.61,  5.40,  5.20,  4.99};
    std::array<double, 97> table{};
    for (int age = 0; age < 97; ++age) {
        table[age] = by_age[std::clamp(age, 40, 80) - 40];
    }
    return table;
}

std::array<double, 82> make_table_ii() {
    std::array<double, 82> table{};
    for (int n = 1; n <= 80; ++n) {
        if (n <= 50) {
            const double accumulated = (std::pow(1.08, n) - 1.0) / 0.08;
            // Rounding to four decimals is part of the figures: 40 years give 1 / 259.06 =
            // 0.00386, kept as 0.0039.
            table[n] = std::round(10000.0 / accumulated) / 10000.0;
        } else {
            table[n] = 0.0017;
        }
    }
    return table;
}

} // namespace

const std::array<double, 97> TABLE_I_ANNUITY_VALUE = make_table_i();
const std::array<double, 82> TABLE_II_LEVEL_CONTRIBUTION = make_table_ii();

double state_plan_employer_dollars(const AllowanceRecord& r) {
    if (r.PensionForm < 0 || r.PensionForm >= kPensionForms || r.RetirementAge < r.Age) {
        return 0.0;
    }
    const int m = std::min(r.YearsOfService, r.PlanYears);
    const int years = m + (r.RetirementAge - r.Age);
    // With m = 3, age 28 and retirement at 65, years is 3 + 37 = 40. A count of 81 passes this
    // check but meets the table's zero entry, so the result is still 0.
    if (m < 1 || years >= static_cast<int>(TABLE_II_LEVEL_CONTRIBUTION.size())) {
        return 0.0;
    }
    const int nra = std::clamp<int>(r.RetirementAge, 0, TABLE_I_ANNUITY_VALUE.size() - 1);
    const double t1 = TABLE_I_ANNUITY_VALUE[nra] / (PENSION_FORM_PCT[r.PensionForm] * 0.01);
    const double t2 = TABLE_II_LEVEL_CONTRIBUTION[years];
    return t1 * t2 * (r.AnnualPension * 0.01) * m;
}

void ea_calc_state_plan(AllowanceRecord& r) {
    const double employer = state_plan_employer_dollars(r);
    r.IncludeAsPrior = trunc_int32((employer + r.PriorTsaContribs * 0.01) * 100.0);
}

} // namespace qrv::tsax
