// The policy illustration record every reader fills, with its inner client block and year rows,
// and the codecs of its stored byte layout (5290 bytes, little-endian, no padding).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "source/illustration/fixed_text.h"

namespace qrv {

constexpr std::size_t kIllustrationYears = 100;
using YearValues = std::array<std::int32_t, kIllustrationYears>;

// The insured; also the body of a CLIENT1 block.
struct ClientBlock {
    static constexpr std::size_t kSize = 76;
    std::int16_t Version = 0;
    FixedText<36> Name;
    std::int16_t Age = 0;
    FixedText<8> Sex;
    FixedText<12> RiskClass;
    std::array<std::uint8_t, 16> Reserved{};
    bool operator==(const ClientBlock&) const = default;
};

struct PolicyYearRow {
    static constexpr std::size_t kSize = 22;
    std::int16_t Year = 0;
    std::int32_t Premium = 0;
    std::int32_t Withdrawals = 0;
    std::int32_t SurrenderValue = 0;
    std::int32_t DeathBenefit = 0;
    std::int32_t AccumulationValue = 0;
    bool operator==(const PolicyYearRow&) const = default;
};

// Bit of OptionBits that says EndOfYearAge is 0.
constexpr std::uint16_t kOptionNoEndOfYearAge = 0x0400;

struct PolicyIllustration {
    static constexpr std::size_t kSize = 5290;
    static constexpr std::size_t kHeadSize = 132; // Version .. the reserved bytes after OptionBits

    std::int16_t Version = 0;
    std::uint16_t Flags = 0;
    std::uint8_t Options = 0;
    std::uint8_t Reserved5 = 0;
    std::uint16_t PlanKind = 0;
    FixedText<74> ProductName;
    std::int32_t FaceAmount = 0;
    std::int32_t InterestRate = 0;
    std::int32_t InitialPremium = 0;
    std::int16_t PremiumMode = 0;
    FixedText<20> PremiumModeText;
    std::uint16_t OptionBits = 0;
    std::array<std::uint8_t, 14> Reserved118{};
    std::array<std::uint8_t, 3> HeaderExtra{};
    std::int16_t EndOfYearAge = 0;
    ClientBlock Client;
    std::array<PolicyYearRow, kIllustrationYears> Years{};
    FixedText<64> Directory;
    FixedText<13> FileName;
    YearValues Dividends{};
    YearValues Loans{};
    YearValues Values4{};
    YearValues Repayments{};
    YearValues Values5{};
    YearValues SecondLoans{};
    YearValues SecondWithdrawals{};

    // A modified endowment contract: both policy option bits set.
    bool is_mec() const { return (Options & 3) == 3; }
    bool operator==(const PolicyIllustration&) const = default;
};

void encode_client(const ClientBlock& c, std::span<std::uint8_t, ClientBlock::kSize> out);
ClientBlock decode_client(std::span<const std::uint8_t, ClientBlock::kSize> in);

void encode_year_row(const PolicyYearRow& r, std::span<std::uint8_t, PolicyYearRow::kSize> out);
PolicyYearRow decode_year_row(std::span<const std::uint8_t, PolicyYearRow::kSize> in);

// Bytes 0..131 of the record, which are also the head of a POLICY block.
void encode_policy_head(const PolicyIllustration& p,
                        std::span<std::uint8_t, PolicyIllustration::kHeadSize> out);
void decode_policy_head(std::span<const std::uint8_t, PolicyIllustration::kHeadSize> in,
                        PolicyIllustration& p);

std::array<std::uint8_t, PolicyIllustration::kSize>
encode_illustration(const PolicyIllustration& p);
PolicyIllustration decode_illustration(std::span<const std::uint8_t, PolicyIllustration::kSize> in);

// Keeps Directory and FileName of a record across a reader that replaces the rest.
void commit_keeping_names(PolicyIllustration& target, const PolicyIllustration& loaded);

} // namespace qrv
