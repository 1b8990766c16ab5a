// Long-term-care illustrations: the record (236 bytes, stored inside the case record), the
// LTCARE block in its binary and text forms, and the loader chosen by extension.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "source/illustration/asd_blocks.h"
#include "source/illustration/fixed_text.h"
#include "source/illustration/load_result.h"
#include "source/illustration/policy_blocks.h"
#include "source/illustration/policy_illustration.h"
#include "source/illustration/text_lines.h"

namespace qrv {

struct LtcBlock {
    static constexpr std::size_t kSize = 136;
    std::int16_t Version = 0;
    FixedText<74> PlanName;
    std::int16_t Field76 = 0;
    std::int32_t DailyBenefit = 0;
    std::int32_t MaximumBenefit = 0;
    std::int16_t WaitingDays = 0;
    FixedText<20> Text88;
    std::int16_t PremiumMode = 0;
    std::int32_t PremiumCents = 0;
    std::int16_t Options = 0;
    std::int32_t Field116 = 0;
    std::array<std::uint8_t, 16> Reserved120{};

    // Payments a year: PremiumMode when it is 1, 2, 4 or 12; any other mode counts as one
    // (annual) payment, in the list, the plan calculation and the printed pages alike.
    std::int16_t payments_per_year() const {
        return PremiumMode == 2 || PremiumMode == 4 || PremiumMode == 12 ? PremiumMode : 1;
    }
    // Payments a year x PremiumCents, in cents (64 bits: the product of two stored values).
    std::int64_t annual_premium_cents() const {
        return static_cast<std::int64_t>(payments_per_year()) * PremiumCents;
    }
    bool operator==(const LtcBlock&) const = default;
};

struct LtcIllustration {
    static constexpr std::size_t kSize = 236;
    std::array<std::uint8_t, 12> Reserved0{};
    ClientBlock Client;
    std::array<std::uint8_t, 12> Reserved88{};
    LtcBlock Block;
    bool operator==(const LtcIllustration&) const = default;
};

void encode_ltc_block(const LtcBlock& b, std::span<std::uint8_t, LtcBlock::kSize> out);
LtcBlock decode_ltc_block(std::span<const std::uint8_t, LtcBlock::kSize> in);
std::array<std::uint8_t, LtcIllustration::kSize> encode_ltc(const LtcIllustration& l);
LtcIllustration decode_ltc(std::span<const std::uint8_t, LtcIllustration::kSize> in);

bool ltc_read_binary_block(ByteStream& s, LtcBlock& block, bool search, AsdBlockHeader* header);
LoadResult ltc_read_text_block(TextLines& lines, LtcBlock& block, bool search, Messages messages);
// The text reader's end line ("END LTCARE", as the block readers' end test sees it) and its
// message routine: a failed load that shows `notice` unless messages are silent.
bool ltc_is_end_line(std::string_view line);
LoadResult ltc_message(LoadStatus status, Messages messages, Notice notice);

// On success `ltc` holds the client and the plan; on any failure it is unchanged.
LoadResult ltc_parse_file(std::span<const std::uint8_t> file, LtcIllustration& ltc, BlockForm form,
                          Messages messages);
LoadResult ltc_read_file(std::string_view path, LtcIllustration& ltc, BlockForm form,
                         Messages messages);
// ".ASD" binary, ".AST" text (last four characters, ignoring case); others load nothing.
LoadResult ltc_load_by_extension(std::string_view path, LtcIllustration& ltc, Messages messages);

} // namespace qrv
