// The 403(b) values of the show, kept in the 67-byte file TSAX.QRV in the current directory
// (the printed presentation reads bytes 15 to 60 of it), and the two calculations on them: the
// what-if of the early and the late saver, and the Cost of Waiting of slide 15.
//
// Layout, little-endian, signed:
//    0 15 bytes reserved (kept as read)    15 i16 RetireAge         17 i16 RateTenths
//   19 i16 CurrentAge                      21 i32 AnnualAmount      25 i16 WhatIfYearsWaited
//   27 i32 WhatIfEarlyValue                31 i16 WhatIfLateStartAge
//   33 i16 WhatIfLateYears                 35 i32 WhatIfLateValue   39 i16 CowRateTenths
//   41 i16 CowStartAge                     43 i16 CowLaterStartAge  45 i32 CowAmount
//   49 i32 CowCapitalNow                   53 i32 CowCapitalLater   57 i32 CowCost
//   61 6 bytes reserved (kept as read)
// The three Cost of Waiting inputs hold -1 until the first calculation takes the main values.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace kdwtsa {

inline constexpr std::size_t kPlanValuesSize = 67;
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

// The one set of values of the program.
extern PlanValues g_planValues;

PlanBytes EncodePlanValues(const PlanValues& v);
// Reads the bytes present (at most 67) over `v`: fields that lie past the end of a short record
// keep what `v` held.
void DecodePlanValues(std::span<const std::uint8_t> bytes, PlanValues& v);

// The values of a new file: 65, 7.0 %, 38, $2,000, their what-if results, the Cost of Waiting
// inputs not yet set (-1) and everything else zero.
PlanValues DefaultPlanValues();

// The five what-if fields from RetireAge, RateTenths, CurrentAge and AnnualAmount.
void CalcWhatIf(PlanValues& v);
// The Cost of Waiting: inputs still -1 take the main values (and keep them), then the later
// start age, the capital starting now and one year later, and their difference.
void CalcCostOfWaiting(PlanValues& v);

// TSAX.QRV in the current DOS directory.
inline constexpr const char* kPlanValuesFile = "TSAX.QRV";
// Fills g_planValues from the file or, when it cannot be opened, with the defaults; returns 1.
int LoadPlanValues();
// Writes g_planValues at the start of the file (created when missing); 1, or 0 when the file can
// be neither opened nor created.
int SavePlanValues();

// The same on any DOS path and values (the functions above use these).
int LoadPlanValuesFrom(const std::string& dos_path, PlanValues& v);
int SavePlanValuesTo(const std::string& dos_path, const PlanValues& v);

} // namespace kdwtsa
