// Disability income illustrations in the old block layout (11-byte block headers; blocks
// ILXFILE, ILXLOAN, ILXDIVI and DISABIL). The record keeps its stored layout of 3364 bytes, since
// the ILXFILE body may run over the dividend and loan areas behind it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "source/illustration/load_result.h"

namespace qrv {

struct DisabilityBlock {
    static constexpr std::size_t kSize = 50;
    std::int16_t Version = 0;
    std::int16_t BenefitToAge = 0;
    std::int16_t WaitingDays = 0;
    std::int16_t BenefitPeriodAge = 0;
    std::int32_t MonthlyBenefit = 0;
    std::int32_t AnnualPremiumCents = 0;
    std::array<std::uint8_t, 34> Further{};
    bool operator==(const DisabilityBlock&) const = default;
};

class DisabilityIllustration {
public:
    static constexpr std::size_t kSize = 3364;
    static constexpr std::size_t kDirectoryAt = 0;
    static constexpr std::size_t kFileNameAt = 64;
    static constexpr std::size_t kImageAt = 77;
    static constexpr std::size_t kImageCapacity = 3237;
    static constexpr std::size_t kDividendsAt = 2514;
    static constexpr std::size_t kLoansAt = 2914;
    static constexpr std::size_t kBlockAt = 3314;

    std::array<std::uint8_t, kSize> bytes{};

    std::string directory() const { return text(kDirectoryAt, 64); }
    void set_directory(std::string_view d) { set_text(kDirectoryAt, 64, d); }
    std::string file_name() const { return text(kFileNameAt, 13); }
    void set_file_name(std::string_view n) { set_text(kFileNameAt, 13, n); }

    // The insured and the life policy of the ILXFILE image.
    std::string insured_name() const { return text(158, 36); }
    std::int16_t issue_age() const;
    std::string sex() const { return text(196, 8); }
    std::string risk_class() const { return text(204, 11); }
    std::int32_t life_face_amount() const;
    std::int32_t first_year_premium() const;
    std::int32_t dividend(std::size_t year_index) const;
    std::int32_t loan(std::size_t year_index) const;

    DisabilityBlock block() const;
    void set_block(const DisabilityBlock& b);

    bool operator==(const DisabilityIllustration&) const = default;

private:
    std::string text(std::size_t at, std::size_t width) const;
    void set_text(std::size_t at, std::size_t width, std::string_view s);
};

// An 11-byte-header block file held in memory.
enum class OldBlockRead { Read, Absent, Damaged };

// The 11 bytes in front of each block: its 7-byte name (not terminated) and the body's length.
struct OldAsdBlockHeader {
    static constexpr std::size_t kSize = 11;
    std::array<std::uint8_t, 7> Name{};
    std::int32_t BodyLength = 0;
};

// Searches the whole file (from its start) for the block; when found, zeroes
// min(capacity, body length) bytes of `target` and reads that many. `read` gets the count.
OldBlockRead ill_read_old_asd_block(std::span<const std::uint8_t> file, std::string_view name,
                                    std::span<std::uint8_t> target, std::size_t& read);

// ILXFILE into the image area, then ILXLOAN and ILXDIVI when present. Read only when ILXFILE is
// present and not empty.
OldBlockRead ill_read_old_asd_ilx(std::span<const std::uint8_t> file, DisabilityIllustration& d);
OldBlockRead ill_read_old_asd_disabil(std::span<const std::uint8_t> file, DisabilityIllustration& d,
                                      std::size_t& read);

// On success the record holds the file's blocks, its file name cleared and its directory kept;
// on failure (no ILXFILE, no DISABIL, a damaged file) the record is unchanged.
LoadResult ill_parse_disability(std::span<const std::uint8_t> file, DisabilityIllustration& d);
LoadResult ill_load_disability(std::string_view path, DisabilityIllustration& d);
inline LoadResult ill_load_disability_file(std::string_view path, DisabilityIllustration& d) {
    return ill_load_disability(path, d);
}
// The file named by the record's directory and file name: directory + name + ".ASD" (at most 63
// and 8 characters; a name given with its extension counts without it). The record keeps its
// file name.
LoadResult ill_load_disability_named(DisabilityIllustration& d);

} // namespace qrv
