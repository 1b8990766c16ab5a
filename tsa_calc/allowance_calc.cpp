#include "tsa_calc/allowance_calc.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qrv::tsax {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

std::int32_t saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, kMin, kMax));
}

// A result in whole dollars to cents.
std::int32_t to_cents(std::int32_t dollars) {
    return saturate(static_cast<std::int64_t>(dollars) * 100);
}

} // namespace

std::int32_t trunc_int32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return kMax;
    }
    if (value <= -2147483648.0) {
        return kMin;
    }
    return static_cast<std::int32_t>(value); // truncates toward zero
}

AllowanceCalc::AllowanceCalc(const AllowanceRecord& record)
    : r_(record), ic_(record.Compensation / 100) {}

double AllowanceCalc::exclusion_term(std::int32_t years, std::int32_t prior_cents) const {
    // Years of service are at least 1 once entered; a stored record that holds fewer gives no
    // allowance rather than a division by zero or a negative divisor.
    if (years < 1) {
        return 0.0;
    }
    // IC x years is an integer product; it only leaves 32 bits for inputs no form accepts.
    const std::int32_t ic_years = saturate(static_cast<std::int64_t>(ic_) * years);
    // 5 x prior is exact in double for every 32-bit prior amount (an integer product could
    // overflow); then x 0.01, as the worksheet writes it.
    return (ic_years - 5.0 * prior_cents * 0.01) / (years + 5);
}

std::int32_t AllowanceCalc::ea_calc_standard() const {
    const double f = exclusion_term(r_.YearsOfService, r_.PriorContribs);
    const double v = std::min({f, 0.20 * ic_, 9500.0});
    return to_cents(std::max(trunc_int32(v), 0));
}

std::int32_t AllowanceCalc::ea_calc_election_a(std::int32_t limit) const {
    const std::int32_t y10 = std::min<std::int32_t>(r_.YearsOfService, 10);
    const double f = exclusion_term(y10, r_.Prior10);
    const double v = std::min(f, static_cast<double>(limit));
    return to_cents(std::max(trunc_int32(v), 0));
}

std::int32_t AllowanceCalc::ea_calc_election_b(std::int32_t limit) const {
    const std::int32_t f = trunc_int32(exclusion_term(r_.YearsOfService, r_.PriorContribs));
    const std::int32_t x =
        std::min(saturate(static_cast<std::int64_t>(trunc_int32(0.20 * ic_)) + 3200), limit);
    return to_cents(std::max(std::min(f, x), 0));
}

std::int32_t AllowanceCalc::ea_calc_election_c(std::int32_t limit) const {
    return to_cents(trunc_int32(std::min(0.20 * ic_, static_cast<double>(limit))));
}

std::int32_t AllowanceCalc::catchup_limit() const {
    const std::int32_t s = saturate(static_cast<std::int64_t>(5000) * r_.YearsOfService -
                                    r_.SalaryReductionTotal / 100);
    const std::int32_t e =
        saturate(static_cast<std::int64_t>(15000) - trunc_int32(r_.ExcessContribs * 0.01));
    const std::int32_t inc = std::clamp(std::min(s, e), 0, 3000);
    return EA_ELECTIVE_LIMIT + inc;
}

std::int32_t AllowanceCalc::ea_calc_catchup15() const {
    const std::int32_t limit = catchup_limit();
    const std::int32_t least =
        std::min({ea_calc_election_a(limit), ea_calc_election_b(limit), ea_calc_election_c(limit)});
    return std::max(least, 0);
}

void ea_calc_all(AllowanceRecord& record) {
    const AllowanceRecord inputs = record;
    const AllowanceCalc calc(inputs);
    record.ResultStandard = calc.ea_calc_standard();
    record.ResultElectionA = calc.ea_calc_election_a(EA_ELECTIVE_LIMIT);
    record.ResultElectionB = calc.ea_calc_election_b(EA_ELECTIVE_LIMIT);
    record.ResultElectionC = calc.ea_calc_election_c(EA_ELECTIVE_LIMIT);
    record.ResultCatchup15 = inputs.YearsOfService >= 15 ? calc.ea_calc_catchup15() : 0;
}

} // namespace qrv::tsax
