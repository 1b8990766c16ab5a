#include "source/tsa_values/tsax_values.h"

#include "platform/bytes/le_bytes.h"
#include "platform/dos/dos_atomic_write.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace qrv {

namespace {

// Every field in file order, as (member, width); the reserved stretches byte by byte.
template <typename V, typename Fn>
void for_each_field(V& v, Fn&& fn) {
    for (auto& b : v.Reserved) {
        fn(b);
    }
    fn(v.RetireAge);
    fn(v.RateTenths);
    fn(v.CurrentAge);
    fn(v.AnnualAmount);
    fn(v.WhatIfYearsWaited);
    fn(v.WhatIfEarlyValue);
    fn(v.WhatIfLateStartAge);
    fn(v.WhatIfLateYears);
    fn(v.WhatIfLateValue);
    fn(v.CowRateTenths);
    fn(v.CowStartAge);
    fn(v.CowLaterStartAge);
    fn(v.CowAmount);
    fn(v.CowCapitalNow);
    fn(v.CowCapitalLater);
    fn(v.CowCost);
    for (auto& b : v.Reserved2) {
        fn(b);
    }
}

} // namespace

PlanBytes encode_plan_values(const PlanValues& v) {
    std::vector<std::uint8_t> out;
    out.reserve(kPlanValuesSize);
    ByteWriter w(out);
    for_each_field(v, [&](const auto& field) {
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (sizeof(T) == 1) {
            w.u8(field);
        } else if constexpr (sizeof(T) == 2) {
            w.i16(field);
        } else {
            w.i32(field);
        }
    });
    PlanBytes b{};
    std::copy(out.begin(), out.end(), b.begin());
    return b;
}

std::size_t decode_plan_values(std::span<const std::uint8_t> bytes, PlanValues& v) {
    // The bytes present over the current image of the values, then the image decoded whole:
    // a field cut by the end keeps the bytes it had past that point.
    PlanBytes image = encode_plan_values(v);
    const std::size_t n = std::min(bytes.size(), kPlanValuesSize);
    std::copy_n(bytes.begin(), n, image.begin());
    ByteReader r(image);
    for_each_field(v, [&](auto& field) {
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (sizeof(T) == 1) {
            field = r.u8();
        } else if constexpr (sizeof(T) == 2) {
            field = r.i16();
        } else {
            field = r.i32();
        }
    });
    return n;
}

std::size_t read_plan_values(dos::File& file, PlanValues& v) {
    PlanBytes buf{};
    std::size_t got = 0;
    while (got < buf.size()) {
        const long n = file.read(buf.data() + got, buf.size() - got);
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return decode_plan_values(std::span(buf.data(), got), v);
}

bool write_plan_values_file(std::string_view dos_path, const PlanValues& v) {
    // The record replaces the first 67 bytes; whatever an old file holds behind them stays
    // (up to kPlanTailKept bytes).
    const PlanBytes b = encode_plan_values(v);
    std::vector<std::uint8_t> image(b.begin(), b.end());
    if (dos::File old = dos::open(dos_path, dos::Access::read); old) {
        std::vector<std::uint8_t> tail(kPlanTailKept);
        if (old.seek(static_cast<std::int64_t>(kPlanValuesSize), SEEK_SET) >= 0) {
            std::size_t got = 0;
            while (got < tail.size()) {
                const long n = old.read(tail.data() + got, tail.size() - got);
                if (n <= 0) {
                    break;
                }
                got += static_cast<std::size_t>(n);
            }
            image.insert(image.end(), tail.begin(), tail.begin() + static_cast<long>(got));
        }
    }
    return dos::write_file_atomically(dos_path, image);
}

} // namespace qrv
