// The in-memory form of a POLICY block, filled by the binary and the text block readers.
#pragma once

#include <array>
#include <cstdint>

#include "source/illustration/policy_illustration.h"

namespace qrv {

struct PolicyRow18 {
    static constexpr std::size_t kSize = 18;
    std::int16_t Year = 0;
    std::int32_t Premium = 0;
    std::int32_t SurrenderValue = 0;
    std::int32_t AccumulationValue = 0;
    std::int32_t DeathBenefit = 0;
    bool operator==(const PolicyRow18&) const = default;
};

// Value types of a POLICY block's arrays.
enum PolicyValueType : std::int16_t {
    kValueWithdrawals = 1,
    kValueDividends = 2,
    kValueLoans = 3,
    kValueType4 = 4,
    kValueType5 = 5,
    kValueRepayments = 6,
    kValueTaxWithdrawals = 7,
    kValueTaxLoans = 8,
};

struct PolicyDataBlock {
    // Bytes 0..131 of a PolicyIllustration, as the block gives them.
    std::array<std::uint8_t, PolicyIllustration::kHeadSize> Head{};
    std::array<PolicyRow18, kIllustrationYears> Rows{};
    YearValues Type1{};
    YearValues Type2{};
    YearValues Type3{};
    YearValues Type4{};
    YearValues Type6{};
    YearValues Type5{};
    YearValues Type8{};
    YearValues Type7{};
    bool operator==(const PolicyDataBlock&) const = default;
};

// The illustration a CLIENT1 and a POLICY block make (Directory and FileName empty).
PolicyIllustration illustration_from_blocks(const ClientBlock& client,
                                            const PolicyDataBlock& block);

} // namespace qrv
