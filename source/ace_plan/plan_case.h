// The ACE Plan case: the three illustrations, the plan inputs of the Setup form, the report and
// screen-show selections and the flags derived from the policy ledger. It lives in memory for
// the whole run (g_case) and is stored as the record "QRV0D80" of DATA.QRV, 9125 bytes with the
// record header, little-endian and packed.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "source/handoff/case_illustrations.h"
#include "source/illustration/fixed_text.h"
#include "source/ledger/policy_ledger.h"

namespace qrv::ace {

inline constexpr char kPlanCaseTag[] = "QRV0D80";
inline constexpr std::uint16_t kPlanCaseSize = 9125;
inline constexpr std::size_t kPlanCaseHeaderSize = 15;

// Offsets of the stored record.
namespace plan_offset {
inline constexpr std::size_t Life = 15;
inline constexpr std::size_t HasDistributions = 5305;
inline constexpr std::size_t HasTaxableDistributions = 5307;
inline constexpr std::size_t HasRetirementIncome = 5309;
inline constexpr std::size_t Disability = 5311;
inline constexpr std::size_t Ltc = 8675;
inline constexpr std::size_t LtcDirectory = 8911;
inline constexpr std::size_t LtcFileName = 8975;
inline constexpr std::size_t ExecutiveName = 8988;
inline constexpr std::size_t PersonalBracket = 9024;
inline constexpr std::size_t BusinessName = 9026;
inline constexpr std::size_t BusinessBracket = 9062;
inline constexpr std::size_t IncludeDisability = 9064;
inline constexpr std::size_t IncludeLtc = 9066;
inline constexpr std::size_t Policies = 9068;
inline constexpr std::size_t BonusBasis = 9070;
inline constexpr std::size_t RetirementAge = 9072;
inline constexpr std::size_t YearsToIllustrate = 9074;
inline constexpr std::size_t Reserved = 9076;
inline constexpr std::size_t SavingsRate = 9078;
inline constexpr std::size_t CoverType = 9082;
inline constexpr std::size_t PrintedPages = 9084;
inline constexpr std::size_t ScreenPages = 9088;
inline constexpr std::size_t PageNumbers = 9092;
inline constexpr std::size_t CustomTitle = 9094;
inline constexpr std::size_t Title = 9096;
inline constexpr std::size_t DefaultsApplied = 9123;
} // namespace plan_offset

// "Policies to include".
enum PlanPolicies : std::int16_t {
    POLICIES_LIFE = 0,
    POLICIES_LIFE_DISABILITY = 1,
    POLICIES_LIFE_LTC = 2,
    POLICIES_ALL = 3,
};

// "Business Bonus For".
enum PlanBonusBasis : std::int16_t {
    BONUS_PREMIUMS = 0,
    BONUS_PREMIUMS_AND_TAXES = 1,
};

// "Cover Page": quotation cover (C), text cover (T), none (N).
enum PlanCoverType : std::int16_t {
    COVER_QUOTATION = 0,
    COVER_TEXT = 1,
    COVER_NONE = 2,
};

inline constexpr std::uint32_t kDefaultScreenPages = 0x7fff;
inline constexpr std::int16_t kDefaultPersonalBracket = 28;
inline constexpr std::int16_t kDefaultBusinessBracket = 35;
inline constexpr std::int32_t kDefaultSavingsRate = 8000; // 8.000 %

// The illustrations (life, disability, ltc, ltc_directory, ltc_file_name) come from the
// importers' view, so that the case itself can be handed to them.
struct PlanCase : qrv::CaseIllustrations {
    // The record header as read, kept so that a round trip leaves it unchanged.
    std::array<std::uint8_t, kPlanCaseHeaderSize> header{};
    std::int16_t HasDistributions = 0;
    std::int16_t HasTaxableDistributions = 0;
    std::int16_t HasRetirementIncome = 0;
    qrv::FixedText<36> ExecutiveName;
    std::int16_t PersonalBracket = 0; // whole percent
    qrv::FixedText<36> BusinessName;
    std::int16_t BusinessBracket = 0; // whole percent
    std::int16_t IncludeDisability = 0;
    std::int16_t IncludeLtc = 0;
    std::int16_t Policies = POLICIES_LIFE;
    std::int16_t BonusBasis = BONUS_PREMIUMS;
    std::int16_t RetirementAge = 0;
    std::int16_t YearsToIllustrate = 0; // last policy year of the retirement ledger
    std::int16_t Reserved = 0;
    std::int32_t SavingsRate = 0; // percent, three implied decimals
    std::int16_t CoverType = COVER_QUOTATION;
    std::uint32_t PrintedPages = 0; // bit 0: the first page box of the Report Generation form
    std::uint32_t ScreenPages = 0;
    std::int16_t PageNumbers = 0;
    std::int16_t CustomTitle = 0;
    qrv::FixedText<27> Title;
    std::int16_t DefaultsApplied = 0;

    // Equal when both are stored as the same bytes.
    bool operator==(const PlanCase& other) const;
};

using PlanCaseBytes = std::array<std::uint8_t, kPlanCaseSize>;

// Field by field at the record's offsets.
PlanCaseBytes encode_plan_case(const PlanCase& c);
// `bytes` must hold the whole record; returns false and leaves `c` alone otherwise.
bool decode_plan_case(std::span<const std::uint8_t> bytes, PlanCase& c);

// The case of the run and the policy ledger built from its life illustration.
extern PlanCase g_case;
extern qrv::PolicyLedger g_policy_ledger;

} // namespace qrv::ace
