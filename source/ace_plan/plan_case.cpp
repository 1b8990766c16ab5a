/*
 * Converts the plan case to and from its fixed-size stored record and defines the global case and
 * policy ledger. Encoding and decoding are mirror images that go through the same offsets and text
 * widths, so a field added or resized must change in both, and in the offset table. Equality is
 * built on the encoder, so a field left out of it is also ignored when two cases are compared.
 */
#include "source/ace_plan/plan_case.h"

#include <algorithm>

#include "source/illustration/byte_io.h"

namespace qrv::ace {

using namespace qrv;
namespace off = plan_offset;

// PlanInputs refers to these two by default, so a calculation called without arguments works on
// whatever they hold at that moment.
PlanCase g_case;
PolicyLedger g_policy_ledger;

PlanCaseBytes encode_plan_case(const PlanCase& c) {
    // Zero-filled first, so a byte that no field writes is the same in every encoding and cannot
    // make equal cases differ.
    PlanCaseBytes out{};
    const std::span<std::uint8_t> b(out);
    std::copy(c.header.begin(), c.header.end(), out.begin());
    const auto life = encode_illustration(c.life);
    std::copy(life.begin(), life.end(), out.begin() + off::Life);
    put_i16(b, off::HasDistributions, c.HasDistributions);
    put_i16(b, off::HasTaxableDistributions, c.HasTaxableDistributions);
    put_i16(b, off::HasRetirementIncome, c.HasRetirementIncome);
    // The disability illustration is held as raw record bytes and copied unchanged, while life and
    // LTC go through their own encoders.
    std::copy(c.disability.bytes.begin(), c.disability.bytes.end(), out.begin() + off::Disability);
    const auto ltc = encode_ltc(c.ltc);
    std::copy(ltc.begin(), ltc.end(), out.begin() + off::Ltc);
    // Each text width must reach exactly to the next offset: 8911 + 64 = 8975, 8975 + 13 = 8988.
    c.ltc_directory.store(b.subspan(off::LtcDirectory, 64));
    c.ltc_file_name.store(b.subspan(off::LtcFileName, 13));
    c.ExecutiveName.store(b.subspan(off::ExecutiveName, 36));
    put_i16(b, off::PersonalBracket, c.PersonalBracket);
    c.BusinessName.store(b.subspan(off::BusinessName, 36));
    put_i16(b, off::BusinessBracket, c.BusinessBracket);
    put_i16(b, off::IncludeDisability, c.IncludeDisability);
    put_i16(b, off::IncludeLtc, c.IncludeLtc);
    put_i16(b, off::Policies, c.Policies);
    put_i16(b, off::BonusBasis, c.BonusBasis);
    put_i16(b, off::RetirementAge, c.RetirementAge);
    put_i16(b, off::YearsToIllustrate, c.YearsToIllustrate);
    put_i16(b, off::Reserved, c.Reserved);
    put_i32(b, off::SavingsRate, c.SavingsRate);
    put_i16(b, off::CoverType, c.CoverType);
    put_u32(b, off::PrintedPages, c.PrintedPages);
    put_u32(b, off::ScreenPages, c.ScreenPages);
    put_i16(b, off::PageNumbers, c.PageNumbers);
    put_i16(b, off::CustomTitle, c.CustomTitle);
    c.Title.store(b.subspan(off::Title, 27));
    put_i16(b, off::DefaultsApplied, c.DefaultsApplied);
    return out;
}

// The kept record header takes part too, so cases with the same inputs but different headers are
// unequal.
bool PlanCase::operator==(const PlanCase& other) const {
    return encode_plan_case(*this) == encode_plan_case(other);
}

bool decode_plan_case(std::span<const std::uint8_t> b, PlanCase& c) {
    // Must come before the reads, as the subspans below require the full length. A longer buffer
    // is accepted and its tail ignored.
    if (b.size() < kPlanCaseSize) {
        return false;
    }
    // Filled separately and assigned to c only at the end, so c never holds a half-decoded case.
    PlanCase d;
    std::copy_n(b.begin(), kPlanCaseHeaderSize, d.header.begin());
    d.life = decode_illustration(b.subspan(off::Life).first<PolicyIllustration::kSize>());
    d.HasDistributions = get_i16(b, off::HasDistributions);
    d.HasTaxableDistributions = get_i16(b, off::HasTaxableDistributions);
    d.HasRetirementIncome = get_i16(b, off::HasRetirementIncome);
    std::copy_n(b.begin() + off::Disability, DisabilityIllustration::kSize,
                d.disability.bytes.begin());
    d.ltc = decode_ltc(b.subspan(off::Ltc).first<LtcIllustration::kSize>());
    d.ltc_directory.load(b.subspan(off::LtcDirectory, 64));
    d.ltc_file_name.load(b.subspan(off::LtcFileName, 13));
    d.ExecutiveName.load(b.subspan(off::ExecutiveName, 36));
    d.PersonalBracket = get_i16(b, off::PersonalBracket);
    d.BusinessName.load(b.subspan(off::BusinessName, 36));
    d.BusinessBracket = get_i16(b, off::BusinessBracket);
    d.IncludeDisability = get_i16(b, off::IncludeDisability);
    d.IncludeLtc = get_i16(b, off::IncludeLtc);
    d.Policies = get_i16(b, off::Policies);
    d.BonusBasis = get_i16(b, off::BonusBasis);
    d.RetirementAge = get_i16(b, off::RetirementAge);
    d.YearsToIllustrate = get_i16(b, off::YearsToIllustrate);
    d.Reserved = get_i16(b, off::Reserved);
    d.SavingsRate = get_i32(b, off::SavingsRate);
    d.CoverType = get_i16(b, off::CoverType);
    d.PrintedPages = get_u32(b, off::PrintedPages);
    d.ScreenPages = get_u32(b, off::ScreenPages);
    d.PageNumbers = get_i16(b, off::PageNumbers);
    d.CustomTitle = get_i16(b, off::CustomTitle);
    d.Title.load(b.subspan(off::Title, 27));
    d.DefaultsApplied = get_i16(b, off::DefaultsApplied);
    c = d;
    return true;
}

} // namespace qrv::ace
