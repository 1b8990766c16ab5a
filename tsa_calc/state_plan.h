// The state teachers' estimate: the employer's past contributions to a state teachers' retirement
// plan, with the participant's prior TSA contributions, counted as prior contributions.
#pragma once

#include <array>
#include <cstdint>

#include "tsa_calc/allowance_record.h"

namespace qrv::tsax {

inline constexpr int kPensionForms = 7;
// Percent by form of pension income; the Table I value is divided by percent x 0.01.
extern const std::array<std::int16_t, kPensionForms> PENSION_FORM_PCT;
// The 13-character names the form shows, in index order.
extern const std::array<const char*, kPensionForms> PENSION_FORM_NAMES;

// Table I: value at normal retirement age 0..96 of an annuity of 1 dollar a year, paid monthly
// for life.
extern const std::array<double, 97> TABLE_I_ANNUITY_VALUE;
// Table II: by number of years 0..81, the level annual contribution that accumulates to 1
// dollar at the end of that many years (8 percent, four decimals).
extern const std::array<double, 82> TABLE_II_LEVEL_CONTRIBUTION;

// The employer's part of the estimate in dollars; 0 when the inputs cannot give an estimate
// (no valid pension form, a retirement age below the age, no years counted, a number of years
// outside Table II).
double state_plan_employer_dollars(const AllowanceRecord& record);

// Sets IncludeAsPrior (cents).
void ea_calc_state_plan(AllowanceRecord& record);

} // namespace qrv::tsax
