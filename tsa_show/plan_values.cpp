#include "tsa_show/plan_values.h"

#include "platform/dos/dos_atomic_write.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"

#include <cmath>
#include <cstdio>

namespace qrv::kdwtsa {

PlanValues g_planValues;

namespace {

// "Round": add 0.5 and truncate toward zero, as a 32-bit signed integer. Values beyond 32 bits
// lie outside what the calculation supports; they are held at the limits instead of overflowing.
std::int32_t round_half(double x) {
    const double t = std::trunc(x + 0.5);
    if (!(t > -2147483648.0)) {
        return INT32_MIN;
    }
    if (t > 2147483647.0) {
        return INT32_MAX;
    }
    return static_cast<std::int32_t>(t);
}

// 32-bit products and differences wrap as the 32-bit integers of the record do.
std::int32_t mul32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
std::int32_t sub32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
std::int16_t add16(std::int16_t a, int b) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(a + b));
}

} // namespace

PlanValues default_plan_values() {
    PlanValues v;
    v.RetireAge = 65;
    v.CurrentAge = 38;
    v.RateTenths = 70;
    v.AnnualAmount = 2000;
    CalcWhatIf(v);
    v.CowRateTenths = -1;
    v.CowStartAge = -1;
    v.CowAmount = -1;
    return v;
}

void CalcWhatIf(PlanValues& v) {
    if (v.RateTenths == 0) {
        const int k = (65 - v.CurrentAge) / 2;
        v.WhatIfYearsWaited = static_cast<std::int16_t>(k);
        v.WhatIfEarlyValue = mul32(k, v.AnnualAmount);
        v.WhatIfLateStartAge = add16(v.CurrentAge, k + 1);
        v.WhatIfLateYears = static_cast<std::int16_t>(k);
        v.WhatIfLateValue = v.WhatIfEarlyValue;
        return;
    }
    const double d = 1.0 + v.RateTenths * 0.001;
    const int n = v.RetireAge - v.CurrentAge;
    const double p = std::pow(d, n);
    const double x = std::log(1.95 * p / (p + 0.95)) / std::log(d);
    // The smallest whole number not below x; a result the 16-bit field cannot hold (a rate or
    // an age outside any plan gives a NaN or a huge x) is taken as 0.
    double k_real = std::floor(x) == x ? std::floor(x) : std::floor(x) + 1.0;
    if (!(k_real > -32768.0 && k_real < 32768.0)) {
        k_real = 0.0;
    }
    const int k = static_cast<int>(k_real);
    v.WhatIfYearsWaited = static_cast<std::int16_t>(k);
    const double q = std::pow(d, n - k);
    v.WhatIfEarlyValue = round_half(v.AnnualAmount * q * (std::pow(d, k) - 1.0) / (d - 1.0));
    v.WhatIfLateStartAge = add16(v.CurrentAge, k + 1);
    v.WhatIfLateYears = static_cast<std::int16_t>(v.RetireAge - v.CurrentAge - k);
    v.WhatIfLateValue = round_half(v.AnnualAmount * (q - 1.0) / (d - 1.0));
}

void CalcCostOfWaiting(PlanValues& v) {
    if (v.CowRateTenths == -1) {
        v.CowRateTenths = v.RateTenths;
    }
    if (v.CowStartAge == -1) {
        v.CowStartAge = v.CurrentAge;
    }
    if (v.CowAmount == -1) {
        v.CowAmount = v.AnnualAmount;
    }
    v.CowLaterStartAge = add16(v.CowStartAge, 1);
    const double d = 1.0 + v.CowRateTenths * 0.001;
    const int n = v.RetireAge - v.CowStartAge;
    const double p1 = std::pow(d, n + 1);
    const double p0 = std::pow(d, n);
    if (v.CowRateTenths != 0) {
        v.CowCapitalNow = round_half(v.CowAmount * (p1 - d) / (d - 1.0));
        v.CowCapitalLater = round_half(v.CowAmount * (p0 - d) / (d - 1.0));
    } else {
        v.CowCapitalNow = mul32(v.CowAmount, n);
        v.CowCapitalLater = mul32(v.CowAmount, n - 1);
    }
    v.CowCost = sub32(v.CowCapitalNow, v.CowCapitalLater);
}

int load_plan_values_from(const std::string& dos_path, PlanValues& v) {
    dos::File f = dos::open(dos_path, dos::Access::read_write);
    if (!f) {
        v = default_plan_values();
        return 1;
    }
    qrv::read_plan_values(f, v);
    f.close();
    return 1;
}

int save_plan_values_to(const std::string& dos_path, const PlanValues& v) {
    return qrv::write_plan_values_file(dos_path, v) ? 1 : 0;
}

int LoadPlanValues() {
    // A save killed in the middle leaves its temporary beside the file: removed by its names.
    if (const auto target = dos::host_target(kPlanValuesFile)) {
        dos::remove_temp_leftovers(target->path + dos::kTempSuffix);
    }
    return load_plan_values_from(kPlanValuesFile, g_planValues);
}

int SavePlanValues() {
    return save_plan_values_to(kPlanValuesFile, g_planValues);
}

} // namespace qrv::kdwtsa
