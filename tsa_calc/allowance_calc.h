// The five maximum salary-reduction amounts of a 403(b) participant: the standard calculation,
// special elections A, B and C at the elective limit, and the 15-year catch-up.
//
// The arithmetic is kept exactly as the worksheet states it, because the printed figures depend
// on it: money in cents enters a formula as amount x 0.01 in double precision, every operation is
// double and evaluated left to right, and "whole dollars" truncates toward zero. Results are whole
// dollars times 100 (cents).
#pragma once

#include <cstdint>

#include "tsa_calc/allowance_record.h"

namespace qrv::tsax {

inline constexpr std::int32_t EA_ELECTIVE_LIMIT = 9500;

// The calculation with its working value, the includable compensation in whole dollars.
class AllowanceCalc {
public:
    explicit AllowanceCalc(const AllowanceRecord& record);

    std::int32_t ea_includable_comp() const { return ic_; }
    std::int32_t ea_calc_standard() const;
    std::int32_t ea_calc_election_a(std::int32_t limit) const;
    std::int32_t ea_calc_election_b(std::int32_t limit) const;
    std::int32_t ea_calc_election_c(std::int32_t limit) const;
    std::int32_t ea_calc_catchup15() const;
    // The catch-up's increased limit: 9500 plus an increase of 0 to 3000 dollars.
    std::int32_t catchup_limit() const;

private:
    // (IC x years - 5 x prior x 0.01) / (years + 5)
    double exclusion_term(std::int32_t years, std::int32_t prior_cents) const;

    const AllowanceRecord& r_;
    std::int32_t ic_;
};

// Sets all five results of the record.
void ea_calc_all(AllowanceRecord& record);

// A double to a 32-bit integer (whole dollars, or cents): truncation toward zero, saturating at the
// bounds; NaN gives 0.
std::int32_t trunc_int32(double value);

} // namespace qrv::tsax
