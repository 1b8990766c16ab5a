/*
 * Moves the retirement case between its stored bytes and its typed fields, and converts its
 * year-or-age points. case_encode writes over just the ranges that case_decode reads, so the other
 * bytes go back as they were loaded. The fields start at zero, so a loaded record must be decoded
 * before it is encoded, or its contents are lost.
 */
#include "rtv/retirement_case.h"

#include "source/illustration/byte_io.h"

namespace qrv::rtv {

namespace {

std::span<const std::uint8_t, qrv::PolicyIllustration::kSize>
illustration_span(const CaseBytes& b) {
    return std::span<const std::uint8_t, qrv::PolicyIllustration::kSize>(
        b.data() + kCaseIllustrationAt, qrv::PolicyIllustration::kSize);
}

} // namespace

void case_decode(RetirementCase& c) {
    const std::span<const std::uint8_t> b(c.bytes);
    c.Illustration = qrv::decode_illustration(illustration_span(c.bytes));
    c.SlideSelection = qrv::get_u32(b, kCaseSelectionAt);
    c.RetirementAge = qrv::get_i16(b, kCaseRetirementAgeAt);
    c.TaxRate = qrv::get_i16(b, kCaseTaxRateAt);
    c.IncomeYears = qrv::get_i16(b, kCaseIncomeYearsAt);
    for (int i = 0; i < kDeathBenefitPoints; ++i) {
        // Two bytes a point: point 3 is read at 5321 + 6 = 5327.
        c.DeathBenefitPoints[static_cast<std::size_t>(i)] =
            qrv::get_u16(b, kCasePointsAt + 2 * static_cast<std::size_t>(i));
    }
}

void case_encode(RetirementCase& c) {
    const std::span<std::uint8_t> b(c.bytes);
    const auto ill = qrv::encode_illustration(c.Illustration);
    std::copy(ill.begin(), ill.end(), c.bytes.begin() + kCaseIllustrationAt);
    qrv::put_u32(b, kCaseSelectionAt, c.SlideSelection);
    qrv::put_i16(b, kCaseRetirementAgeAt, c.RetirementAge);
    qrv::put_i16(b, kCaseTaxRateAt, c.TaxRate);
    qrv::put_i16(b, kCaseIncomeYearsAt, c.IncomeYears);
    for (int i = 0; i < kDeathBenefitPoints; ++i) {
        qrv::put_u16(b, kCasePointsAt + 2 * static_cast<std::size_t>(i),
                     c.DeathBenefitPoints[static_cast<std::size_t>(i)]);
    }
}

std::int16_t dur_to_year(YearOrAge v, int issue_age) {
    if ((v & kAgeFlag) == 0) {
        return static_cast<std::int16_t>(v);
    }
    // Issue age 45 and attained age 65 give 65 - 45 + 1 = year 21; an age below the issue age
    // gives 0 or less.
    return static_cast<std::int16_t>((v & 0x7FFF) - issue_age + 1);
}

std::int16_t dur_to_age(YearOrAge v, int issue_age) {
    if ((v & kAgeFlag) != 0) {
        return static_cast<std::int16_t>(v & 0x7FFF);
    }
    // The inverse: year 21 with issue age 45 gives 21 + 45 - 1 = age 65.
    return static_cast<std::int16_t>(v + issue_age - 1);
}

} // namespace qrv::rtv
