#include "tsa_show/plan_values.h"

#include "platform/dos/dos_file.h"

#include <cmath>
#include <cstdio>

namespace kdwtsa {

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

class Writer {
public:
    explicit Writer(PlanBytes& b) : b_(b) {}
    void bytes(std::span<const std::uint8_t> s) {
        for (std::uint8_t c : s) {
            b_[at_++] = c;
        }
    }
    void i16(std::int16_t v) {
        const auto u = static_cast<std::uint16_t>(v);
        b_[at_++] = static_cast<std::uint8_t>(u & 0xFF);
        b_[at_++] = static_cast<std::uint8_t>(u >> 8);
    }
    void i32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) {
            b_[at_++] = static_cast<std::uint8_t>((u >> (8 * i)) & 0xFF);
        }
    }

private:
    PlanBytes& b_;
    std::size_t at_ = 0;
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> b) : b_(b) {}
    template <std::size_t N>
    void bytes(std::array<std::uint8_t, N>& out) {
        for (std::size_t i = 0; i < N; ++i, ++at_) {
            if (at_ < b_.size()) {
                out[i] = b_[at_];
            }
        }
    }
    void i16(std::int16_t& out) {
        std::uint16_t u = static_cast<std::uint16_t>(out);
        for (int i = 0; i < 2; ++i, ++at_) {
            if (at_ < b_.size()) {
                u = static_cast<std::uint16_t>((u & ~(0xFFu << (8 * i))) |
                                               (static_cast<unsigned>(b_[at_]) << (8 * i)));
            }
        }
        out = static_cast<std::int16_t>(u);
    }
    void i32(std::int32_t& out) {
        std::uint32_t u = static_cast<std::uint32_t>(out);
        for (int i = 0; i < 4; ++i, ++at_) {
            if (at_ < b_.size()) {
                u = (u & ~(0xFFu << (8 * i))) | (static_cast<std::uint32_t>(b_[at_]) << (8 * i));
            }
        }
        out = static_cast<std::int32_t>(u);
    }

private:
    std::span<const std::uint8_t> b_;
    std::size_t at_ = 0;
};

} // namespace

PlanBytes EncodePlanValues(const PlanValues& v) {
    PlanBytes b{};
    Writer w(b);
    w.bytes(v.Reserved);
    w.i16(v.RetireAge);
    w.i16(v.RateTenths);
    w.i16(v.CurrentAge);
    w.i32(v.AnnualAmount);
    w.i16(v.WhatIfYearsWaited);
    w.i32(v.WhatIfEarlyValue);
    w.i16(v.WhatIfLateStartAge);
    w.i16(v.WhatIfLateYears);
    w.i32(v.WhatIfLateValue);
    w.i16(v.CowRateTenths);
    w.i16(v.CowStartAge);
    w.i16(v.CowLaterStartAge);
    w.i32(v.CowAmount);
    w.i32(v.CowCapitalNow);
    w.i32(v.CowCapitalLater);
    w.i32(v.CowCost);
    w.bytes(v.Reserved2);
    return b;
}

void DecodePlanValues(std::span<const std::uint8_t> bytes, PlanValues& v) {
    Reader r(bytes.first(std::min(bytes.size(), kPlanValuesSize)));
    r.bytes(v.Reserved);
    r.i16(v.RetireAge);
    r.i16(v.RateTenths);
    r.i16(v.CurrentAge);
    r.i32(v.AnnualAmount);
    r.i16(v.WhatIfYearsWaited);
    r.i32(v.WhatIfEarlyValue);
    r.i16(v.WhatIfLateStartAge);
    r.i16(v.WhatIfLateYears);
    r.i32(v.WhatIfLateValue);
    r.i16(v.CowRateTenths);
    r.i16(v.CowStartAge);
    r.i16(v.CowLaterStartAge);
    r.i32(v.CowAmount);
    r.i32(v.CowCapitalNow);
    r.i32(v.CowCapitalLater);
    r.i32(v.CowCost);
    r.bytes(v.Reserved2);
}

PlanValues DefaultPlanValues() {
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

int LoadPlanValuesFrom(const std::string& dos_path, PlanValues& v) {
    dos::File f = dos::open(dos_path, dos::Access::read_write);
    if (!f) {
        v = DefaultPlanValues();
        return 1;
    }
    std::array<std::uint8_t, kPlanValuesSize> buf{};
    std::size_t got = 0;
    while (got < buf.size()) {
        const long n = f.read(buf.data() + got, buf.size() - got);
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    f.close();
    DecodePlanValues(std::span(buf.data(), got), v);
    return 1;
}

int SavePlanValuesTo(const std::string& dos_path, const PlanValues& v) {
    dos::File f = dos::open(dos_path, dos::Access::read_write);
    if (!f) {
        f = dos::create(dos_path);
    }
    if (!f) {
        return 0;
    }
    const PlanBytes b = EncodePlanValues(v);
    f.seek(0, SEEK_SET);
    const long n = f.write(b.data(), b.size());
    const bool closed = f.close();
    return n == static_cast<long>(b.size()) && closed ? 1 : 0;
}

int LoadPlanValues() {
    return LoadPlanValuesFrom(kPlanValuesFile, g_planValues);
}

int SavePlanValues() {
    return SavePlanValuesTo(kPlanValuesFile, g_planValues);
}

} // namespace kdwtsa
