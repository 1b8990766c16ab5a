/*
 * Gives typed access to a disability illustration kept as one byte image, and fills that image
 * from the named blocks of an .ASD file. Loading runs from the path to the file's bytes, then
 * through a block search for each name, and ends with the copied blocks in a scratch record that
 * replaces the caller's only on success. The accessors read fixed offsets of the same image, so
 * they show whatever the last load or setter left there.
 */
#include "source/old_asd/disability_illustration.h"

#include <algorithm>

#include "source/illustration/byte_io.h"
#include "source/illustration/host_files.h"

namespace qrv {

// Stops at the first zero byte or after width - 1 characters, so a field without a terminator
// cannot run into its neighbour. The width must be at least 1.
std::string DisabilityIllustration::text(std::size_t at, std::size_t width) const {
    std::string s;
    for (std::size_t i = 0; i < width - 1 && bytes[at + i] != 0; ++i) {
        s.push_back(static_cast<char>(bytes[at + i]));
    }
    return s;
}

void DisabilityIllustration::set_text(std::size_t at, std::size_t width, std::string_view s) {
    // The whole field is cleared first, so a shorter text leaves nothing of the old one behind and
    // the last byte stays 0.
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), width, 0);
    const std::size_t n = std::min(s.size(), width - 1);
    for (std::size_t i = 0; i < n; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(s[i]);
    }
}

std::int16_t DisabilityIllustration::issue_age() const {
    return get_i16(bytes, 194);
}
std::int32_t DisabilityIllustration::life_face_amount() const {
    return get_i32(bytes, 215);
}
std::int32_t DisabilityIllustration::first_year_premium() const {
    return get_i32(bytes, 239);
}
// k counts from 0 in steps of four bytes and is not checked here; the loader fills 400 bytes, so
// it should stay below 100.
std::int32_t DisabilityIllustration::dividend(std::size_t k) const {
    return get_i32(bytes, kDividendsAt + 4 * k);
}
std::int32_t DisabilityIllustration::loan(std::size_t k) const {
    return get_i32(bytes, kLoansAt + 4 * k);
}

DisabilityBlock DisabilityIllustration::block() const {
    const std::span<const std::uint8_t> b = std::span(bytes).subspan(kBlockAt);
    DisabilityBlock d;
    d.Version = get_i16(b, 0);
    d.BenefitToAge = get_i16(b, 2);
    d.WaitingDays = get_i16(b, 4);
    d.BenefitPeriodAge = get_i16(b, 6);
    d.MonthlyBenefit = get_i32(b, 8);
    d.AnnualPremiumCents = get_i32(b, 12);
    std::copy_n(b.begin() + 16, 34, d.Further.begin());
    return d;
}

// Uses the same offsets as block(), so the two must change together.
void DisabilityIllustration::set_block(const DisabilityBlock& d) {
    const std::span<std::uint8_t> b = std::span(bytes).subspan(kBlockAt);
    put_i16(b, 0, d.Version);
    put_i16(b, 2, d.BenefitToAge);
    put_i16(b, 4, d.WaitingDays);
    put_i16(b, 6, d.BenefitPeriodAge);
    put_i32(b, 8, d.MonthlyBenefit);
    put_i32(b, 12, d.AnnualPremiumCents);
    std::copy(d.Further.begin(), d.Further.end(), b.begin() + 16);
}

OldBlockRead ill_read_old_asd_block(std::span<const std::uint8_t> file, std::string_view name,
                                    std::span<std::uint8_t> target, std::size_t& read) {
    read = 0;
    std::size_t pos = 0;
    // pos cannot pass the end, since each body length is checked before it is added; the unsigned
    // subtraction therefore does not wrap.
    while (file.size() - pos >= OldAsdBlockHeader::kSize) {
        ByteReader r(file, pos);
        OldAsdBlockHeader header;
        r.bytes(header.Name);
        header.BodyLength = r.i32();
        bool match = true;
        for (std::size_t i = 0; i < header.Name.size(); ++i) {
            // The wanted name is padded with zeros and compared over the full field, so a name
            // that merely begins the same does not match.
            const std::uint8_t want = i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0;
            match = match && header.Name[i] == want;
        }
        pos += OldAsdBlockHeader::kSize;
        const std::int32_t length = header.BodyLength;
        // The sign is tested before the cast, which would turn a negative length into a huge one.
        // Skipped blocks are checked too, so damage ahead of the wanted block is reported.
        if (length < 0 || static_cast<std::size_t>(length) > file.size() - pos) {
            return OldBlockRead::Damaged;
        }
        const auto body = static_cast<std::size_t>(length);
        if (match) {
            const std::size_t n = std::min(body, target.size());
            std::fill_n(target.begin(), n, 0);
            std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(pos), n, target.begin());
            read = n;
            return OldBlockRead::Read;
        }
        pos += body;
    }
    // Leftover bytes too few for a header mean damage; a file that ends exactly behind a block, or
    // is empty, just lacks the name.
    return pos == file.size() ? OldBlockRead::Absent : OldBlockRead::Damaged;
}

OldBlockRead ill_read_old_asd_ilx(std::span<const std::uint8_t> file, DisabilityIllustration& d) {
    std::span<std::uint8_t> all(d.bytes);
    std::size_t read = 0;
    OldBlockRead r = ill_read_old_asd_block(
        file, "ILXFILE",
        all.subspan(DisabilityIllustration::kImageAt, DisabilityIllustration::kImageCapacity),
        read);
    if (r != OldBlockRead::Read) {
        return r;
    }
    // An ILXFILE block with an empty body counts as absent.
    if (read == 0) {
        return OldBlockRead::Absent;
    }
    r = ill_read_old_asd_block(file, "ILXLOAN", all.subspan(DisabilityIllustration::kLoansAt, 400),
                               read);
    // Loans and dividends are optional: only damage fails the load, a missing block does not.
    if (r == OldBlockRead::Damaged) {
        return r;
    }
    r = ill_read_old_asd_block(file, "ILXDIVI",
                               all.subspan(DisabilityIllustration::kDividendsAt, 400), read);
    return r == OldBlockRead::Damaged ? r : OldBlockRead::Read;
}

OldBlockRead ill_read_old_asd_disabil(std::span<const std::uint8_t> file, DisabilityIllustration& d,
                                      std::size_t& read) {
    return ill_read_old_asd_block(file, "DISABIL",
                                  std::span<std::uint8_t>(d.bytes).subspan(
                                      DisabilityIllustration::kBlockAt, DisabilityBlock::kSize),
                                  read);
}

LoadResult ill_parse_disability(std::span<const std::uint8_t> file, DisabilityIllustration& d) {
    // All reading goes into a copy, so a failure at either step leaves d unchanged.
    DisabilityIllustration scratch = d;
    scratch.set_file_name("");
    const OldBlockRead ilx = ill_read_old_asd_ilx(file, scratch);
    if (ilx != OldBlockRead::Read) {
        return LoadResult::fail(ilx == OldBlockRead::Damaged ? LoadStatus::Damaged
                                                             : LoadStatus::Missing);
    }
    std::size_t read = 0;
    const OldBlockRead disabil = ill_read_old_asd_disabil(file, scratch, read);
    // This block is required, and an empty one is reported as Missing.
    if (disabil != OldBlockRead::Read || read == 0) {
        return LoadResult::fail(disabil == OldBlockRead::Damaged ? LoadStatus::Damaged
                                                                 : LoadStatus::Missing);
    }
    d = scratch;
    return LoadResult::ok();
}

LoadResult ill_load_disability(std::string_view path, DisabilityIllustration& d) {
    return parse_file_at(
        path, [&](std::span<const std::uint8_t> bytes) { return ill_parse_disability(bytes, d); });
}

LoadResult ill_load_disability_named(DisabilityIllustration& d) {
    const std::string directory = d.directory().substr(0, 63);
    // The name field may also hold the name with its extension; the base name is used.
    std::string name = d.file_name();
    // Without a point find gives npos, and the minimum with 8 covers that as well: "2B3C4D5E.ILX"
    // and "2B3C4D5E" both load "2B3C4D5E.ASD". No separator is added, so the directory has to end
    // with its own.
    name = name.substr(0, std::min<std::size_t>(name.find('.'), 8));
    // Saved before the load, because a successful one replaces the whole record, name included.
    const std::string kept = d.file_name();
    const LoadResult r = ill_load_disability(directory + name + ".ASD", d);
    // The record goes on naming the file it was loaded from.
    d.set_file_name(kept);
    return r;
}

} // namespace qrv
