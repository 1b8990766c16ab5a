/*
 * Defines the fixed byte layout of a life illustration and converts whole records or their parts
 * in both directions. A record is a head, a few extra bytes, the client, the yearly rows, two
 * names and seven arrays of yearly values, placed one after another without padding. The encoders
 * and decoders come in pairs that must agree on offsets and order. The head and client routines
 * also work on their own, so block readers can use the same layout outside a complete record.
 */
#include "source/illustration/policy_illustration.h"

#include <algorithm>

#include "source/illustration/byte_io.h"

namespace qrv {

namespace {

// Each offset is the end of the part before it: the client's 76 bytes lead from 137 to 213, 100
// rows of 22 bytes lead to 2413, the 64-byte directory to 2477 and the 13-byte file name to 2490.
// Changing one size moves everything behind it.
constexpr std::size_t kClientAt = 137;
constexpr std::size_t kYearsAt = 213;
constexpr std::size_t kDirectoryAt = 2413;
constexpr std::size_t kFileNameAt = 2477;
constexpr std::size_t kDividendsAt = 2490;
constexpr std::size_t kArrayBytes = 400;

// Values are packed 4 bytes apart, so the 100 years fill exactly the 400 bytes of kArrayBytes.
void put_values(std::span<std::uint8_t> b, std::size_t off, const YearValues& v) {
    for (std::size_t k = 0; k < v.size(); ++k) {
        put_i32(b, off + 4 * k, v[k]);
    }
}
void get_values(std::span<const std::uint8_t> b, std::size_t off, YearValues& v) {
    for (std::size_t k = 0; k < v.size(); ++k) {
        v[k] = get_i32(b, off + 4 * k);
    }
}

} // namespace

// The fields fill 76 bytes: the name ends at 38, the age at 40, the sex at 48, the risk class at
// 60, and 16 reserved bytes follow.
void encode_client(const ClientBlock& c, std::span<std::uint8_t, ClientBlock::kSize> out) {
    put_i16(out, 0, c.Version);
    c.Name.store(out.subspan(2, 36));
    put_i16(out, 38, c.Age);
    c.Sex.store(out.subspan(40, 8));
    c.RiskClass.store(out.subspan(48, 12));
    std::copy(c.Reserved.begin(), c.Reserved.end(), out.begin() + 60);
}

ClientBlock decode_client(std::span<const std::uint8_t, ClientBlock::kSize> in) {
    ClientBlock c;
    c.Version = get_i16(in, 0);
    c.Name.load(in.subspan(2, 36));
    c.Age = get_i16(in, 38);
    c.Sex.load(in.subspan(40, 8));
    c.RiskClass.load(in.subspan(48, 12));
    std::copy_n(in.begin() + 60, 16, c.Reserved.begin());
    return c;
}

// The stored order puts withdrawals after the premium and the death benefit before the
// accumulation value. PolicyRow18 has a different order and no withdrawals, so the two row forms
// cannot be exchanged as raw bytes.
void encode_year_row(const PolicyYearRow& r, std::span<std::uint8_t, PolicyYearRow::kSize> out) {
    put_i16(out, 0, r.Year);
    put_i32(out, 2, r.Premium);
    put_i32(out, 6, r.Withdrawals);
    put_i32(out, 10, r.SurrenderValue);
    put_i32(out, 14, r.DeathBenefit);
    put_i32(out, 18, r.AccumulationValue);
}

PolicyYearRow decode_year_row(std::span<const std::uint8_t, PolicyYearRow::kSize> in) {
    PolicyYearRow r;
    r.Year = get_i16(in, 0);
    r.Premium = get_i32(in, 2);
    r.Withdrawals = get_i32(in, 6);
    r.SurrenderValue = get_i32(in, 10);
    r.DeathBenefit = get_i32(in, 14);
    r.AccumulationValue = get_i32(in, 18);
    return r;
}

void encode_policy_head(const PolicyIllustration& p,
                        std::span<std::uint8_t, PolicyIllustration::kHeadSize> out) {
    put_i16(out, 0, p.Version);
    put_u16(out, 2, p.Flags);
    out[4] = p.Options;
    out[5] = p.Reserved5;
    put_u16(out, 6, p.PlanKind);
    p.ProductName.store(out.subspan(8, 74));
    put_i32(out, 82, p.FaceAmount);
    put_i32(out, 86, p.InterestRate);
    put_i32(out, 90, p.InitialPremium);
    put_i16(out, 94, p.PremiumMode);
    p.PremiumModeText.store(out.subspan(96, 20));
    put_u16(out, 116, p.OptionBits);
    std::copy(p.Reserved118.begin(), p.Reserved118.end(), out.begin() + 118);
}

// Only the head's fields are assigned. The client, rows, names and arrays in `p` keep their
// values, so a caller may fill those before or after this call.
void decode_policy_head(std::span<const std::uint8_t, PolicyIllustration::kHeadSize> in,
                        PolicyIllustration& p) {
    p.Version = get_i16(in, 0);
    p.Flags = get_u16(in, 2);
    p.Options = in[4];
    p.Reserved5 = in[5];
    p.PlanKind = get_u16(in, 6);
    p.ProductName.load(in.subspan(8, 74));
    p.FaceAmount = get_i32(in, 82);
    p.InterestRate = get_i32(in, 86);
    p.InitialPremium = get_i32(in, 90);
    p.PremiumMode = get_i16(in, 94);
    p.PremiumModeText.load(in.subspan(96, 20));
    p.OptionBits = get_u16(in, 116);
    // The reserved bytes are carried along unchanged, so decoding and encoding a head does not
    // lose them.
    std::copy_n(in.begin() + 118, 14, p.Reserved118.begin());
}

std::array<std::uint8_t, PolicyIllustration::kSize>
encode_illustration(const PolicyIllustration& p) {
    std::array<std::uint8_t, PolicyIllustration::kSize> out{};
    std::span<std::uint8_t> b(out);
    encode_policy_head(p, b.first<PolicyIllustration::kHeadSize>());
    std::copy(p.HeaderExtra.begin(), p.HeaderExtra.end(), out.begin() + 132);
    // This field sits at the odd offset 135, right after the three extra bytes, and is written by
    // offset rather than through a struct.
    put_i16(b, 135, p.EndOfYearAge);
    encode_client(p.Client, b.subspan<kClientAt, ClientBlock::kSize>());
    for (std::size_t k = 0; k < kIllustrationYears; ++k) {
        encode_year_row(p.Years[k],
                        std::span<std::uint8_t, PolicyYearRow::kSize>(
                            b.subspan(kYearsAt + k * PolicyYearRow::kSize, PolicyYearRow::kSize)));
    }
    p.Directory.store(b.subspan(kDirectoryAt, 64));
    p.FileName.store(b.subspan(kFileNameAt, 13));
    // The order of this list is the order in the file: dividends start at 2490, loans at 2890 and
    // second withdrawals at 4890. The list in decode_illustration must match, or values would land
    // in the wrong arrays without an error.
    const YearValues* arrays[] = {&p.Dividends, &p.Loans,       &p.Values4,          &p.Repayments,
                                  &p.Values5,   &p.SecondLoans, &p.SecondWithdrawals};
    for (std::size_t a = 0; a < 7; ++a) {
        put_values(b, kDividendsAt + a * kArrayBytes, *arrays[a]);
    }
    return out;
}

PolicyIllustration
decode_illustration(std::span<const std::uint8_t, PolicyIllustration::kSize> in) {
    PolicyIllustration p;
    decode_policy_head(in.first<PolicyIllustration::kHeadSize>(), p);
    std::copy_n(in.begin() + 132, 3, p.HeaderExtra.begin());
    p.EndOfYearAge = get_i16(in, 135);
    p.Client = decode_client(in.subspan<kClientAt, ClientBlock::kSize>());
    for (std::size_t k = 0; k < kIllustrationYears; ++k) {
        // Row k starts at 213 + 22 * k, so the second row is at 235 and the last at 2391.
        p.Years[k] = decode_year_row(std::span<const std::uint8_t, PolicyYearRow::kSize>(
            in.subspan(kYearsAt + k * PolicyYearRow::kSize, PolicyYearRow::kSize)));
    }
    p.Directory.load(in.subspan(kDirectoryAt, 64));
    p.FileName.load(in.subspan(kFileNameAt, 13));
    YearValues* arrays[] = {&p.Dividends, &p.Loans,       &p.Values4,          &p.Repayments,
                            &p.Values5,   &p.SecondLoans, &p.SecondWithdrawals};
    for (std::size_t a = 0; a < 7; ++a) {
        get_values(in, kDividendsAt + a * kArrayBytes, *arrays[a]);
    }
    return p;
}

// The names are copied out by value before the assignment, because it overwrites them. This is the
// last step of a load, so `loaded` must already be complete.
void commit_keeping_names(PolicyIllustration& target, const PolicyIllustration& loaded) {
    const auto directory = target.Directory;
    const auto file_name = target.FileName;
    target = loaded;
    target.Directory = directory;
    target.FileName = file_name;
}

} // namespace qrv
