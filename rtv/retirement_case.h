// The retirement case record QRV0D70 of DATA.QRV and the policy-year / attained-age points it
// holds.
//
// Layout (little-endian, 5375 bytes with the 15-byte record header): 0 header, 15 the client's
// PolicyIllustration (5290), 5305 six bytes kept as they are, 5311 SlideSelection (u32), 5315
// RetirementAge, 5317 TaxRate (whole percent), 5319 IncomeYears, 5321 five DeathBenefitPoints,
// 5331 44 bytes kept as they are. The record is written by the program that follows this one;
// here only the tax rate is changed, and the illustration's texts are tidied by the ledger build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "source/illustration/policy_illustration.h"

namespace qrv::rtv {

inline constexpr std::string_view kCaseTag = "QRV0D70";
inline constexpr std::uint16_t kCaseTotalLength = 5375;
inline constexpr std::uint16_t kCaseSecondWord = 5358;

inline constexpr std::size_t kCaseIllustrationAt = 15;
inline constexpr std::size_t kCaseSelectionAt = 5311;
inline constexpr std::size_t kCaseRetirementAgeAt = 5315;
inline constexpr std::size_t kCaseTaxRateAt = 5317;
inline constexpr std::size_t kCaseIncomeYearsAt = 5319;
inline constexpr std::size_t kCasePointsAt = 5321;
inline constexpr int kDeathBenefitPoints = 5;

using CaseBytes = std::array<std::uint8_t, kCaseTotalLength>;

// A policy year (bit 15 clear, 1 = the first year) or an attained age (bit 15 set, the age in
// bits 0-14).
using YearOrAge = std::uint16_t;
inline constexpr YearOrAge kAgeFlag = 0x8000;

struct RetirementCase {
    // The stored bytes: the header and the parts this program does not read ride along here.
    CaseBytes bytes{};
    qrv::PolicyIllustration Illustration;
    std::uint32_t SlideSelection = 0;
    std::int16_t RetirementAge = 0;
    std::int16_t TaxRate = 0;
    std::int16_t IncomeYears = 0;
    std::array<YearOrAge, kDeathBenefitPoints> DeathBenefitPoints{};
};

// Reads the fields out of case.bytes.
void case_decode(RetirementCase& c);
// Writes the fields (the illustration included) back into case.bytes.
void case_encode(RetirementCase& c);

// Year-or-age conversions with the illustration's issue age.
std::int16_t dur_to_year(YearOrAge v, int issue_age);
std::int16_t dur_to_age(YearOrAge v, int issue_age);

} // namespace qrv::rtv
