// TSAX.QRV: the 67-byte record of 403(b) plan values that the slide show keeps in the current
// directory and the printed presentation reads. The one codec of the file, used by both
// programs and their tests.
//
// Layout, little-endian, signed, no header of its own:
//    0 15 bytes reserved (kept as read)    15 i16 RetireAge         17 i16 RateTenths
//   19 i16 CurrentAge                      21 i32 AnnualAmount      25 i16 WhatIfYearsWaited
//   27 i32 WhatIfEarlyValue                31 i16 WhatIfLateStartAge
//   33 i16 WhatIfLateYears                 35 i32 WhatIfLateValue   39 i16 CowRateTenths
//   41 i16 CowStartAge                     43 i16 CowLaterStartAge  45 i32 CowAmount
//   49 i32 CowCapitalNow                   53 i32 CowCapitalLater   57 i32 CowCost
//   61 6 bytes reserved (kept as read)
//
// A short file is read byte by byte: the bytes present replace theirs, and every byte past the
// end (also the rest of a field the end cuts through) keeps what it held.
#pragma once

#include "platform/dos/dos_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qrv {

inline constexpr std::size_t kPlanValuesSize = 67;
inline constexpr const char* kPlanValuesFile = "TSAX.QRV";
inline constexpr std::size_t kPlanFieldsFirst = 15; // first byte of the plan fields
inline constexpr std::size_t kPlanFieldsEnd = 61;   // one past their last
using PlanBytes = std::array<std::uint8_t, kPlanValuesSize>;

struct PlanValues {
    std::array<std::uint8_t, 15> Reserved{};
    std::int16_t RetireAge = 0;
    std::int16_t RateTenths = 0;
    std::int16_t CurrentAge = 0;
    std::int32_t AnnualAmount = 0;
    std::int16_t WhatIfYearsWaited = 0;
    std::int32_t WhatIfEarlyValue = 0;
    std::int16_t WhatIfLateStartAge = 0;
    std::int16_t WhatIfLateYears = 0;
    std::int32_t WhatIfLateValue = 0;
    std::int16_t CowRateTenths = 0;
    std::int16_t CowStartAge = 0;
    std::int16_t CowLaterStartAge = 0;
    std::int32_t CowAmount = 0;
    std::int32_t CowCapitalNow = 0;
    std::int32_t CowCapitalLater = 0;
    std::int32_t CowCost = 0;
    std::array<std::uint8_t, 6> Reserved2{};
    bool operator==(const PlanValues&) const = default;
};

PlanBytes encode_plan_values(const PlanValues& v);
// Reads the bytes present (at most 67) over `v`; returns how many were taken.
std::size_t decode_plan_values(std::span<const std::uint8_t> bytes, PlanValues& v);

// Reads at most 67 bytes from the open file over `v`; returns how many were read.
std::size_t read_plan_values(dos::File& file, PlanValues& v);
// Bytes behind the record that a rewrite keeps from the old file.
inline constexpr std::size_t kPlanTailKept = 64 * 1024;
// Writes the record at the start of the file, atomically (the old file or the new one, never a
// part); false with dos::last_error() set and the old file as it was.
bool write_plan_values_file(std::string_view dos_path, const PlanValues& v);

} // namespace qrv
