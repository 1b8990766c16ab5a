// The calculator's state record "QRV001T" in DATA.QRV: the participant's inputs and the five
// computed limits, all money in signed 32-bit cents.
#pragma once

#include "lib/store/store_record.h"

#include <array>
#include <cstdint>
#include <span>

namespace qrv::tsax {

inline constexpr char kAllowanceTag[] = "QRV001T";
inline constexpr std::uint16_t kAllowanceTotalLength = 81;
inline constexpr std::uint16_t kAllowanceSecondWord = 66;
using qrv::kRecordHeaderSize;

struct AllowanceRecord {
    // The store's 15-byte record header, kept as read so that a round trip leaves it unchanged.
    std::array<std::uint8_t, kRecordHeaderSize> header{};
    std::int16_t Age = 0;
    std::int16_t Sex = 0;           // 0 male, 1 female
    std::int16_t RetirementAge = 0; // normal retirement age
    std::int16_t YearsOfService = 0;
    std::int16_t StateTeacher = 0; // 1: member of a state teachers' retirement plan
    std::int32_t AnnualPension = 0;
    std::int16_t PensionForm = 0; // 0..6, -1 shown blank
    std::int16_t PlanYears = 0;
    std::int32_t PriorTsaContribs = 0;
    std::int32_t IncludeAsPrior = 0;
    std::int32_t Compensation = 0;
    std::int32_t PriorContribs = 0;
    std::int32_t Prior10 = 0;
    std::int32_t SalaryReductionTotal = 0;
    std::int32_t ExcessContribs = 0;
    std::int32_t ResultStandard = 0;
    std::int32_t ResultElectionA = 0;
    std::int32_t ResultElectionB = 0;
    std::int32_t ResultElectionC = 0;
    std::int32_t ResultCatchup15 = 0;

    bool operator==(const AllowanceRecord&) const = default;
};

using AllowanceBytes = std::array<std::uint8_t, kAllowanceTotalLength>;

// Field by field, little-endian, at the record's fixed offsets.
AllowanceBytes encode_allowance(const AllowanceRecord& record);
// `bytes` must hold the whole record (81 bytes); returns false and leaves `record` alone otherwise.
bool decode_allowance(std::span<const std::uint8_t> bytes, AllowanceRecord& record);

// New-client defaults; Age is left as it is.
void ea_set_defaults(AllowanceRecord& record);

} // namespace qrv::tsax
