// .ADT: a life illustration as text, one header line with the policy and the insured, then one
// line per policy year. Nothing in the suite writes it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "source/illustration/load_result.h"
#include "source/illustration/policy_illustration.h"

namespace qrv {

enum class AdtYearLine {
    Complete,       // all six values were present
    MissingBenefit, // the sixth value (death benefit) was missing
    OutOfRange,     // a value does not fit a whole-dollar amount
};

// Parses one year line of policy year `year` (1..100). Column mode 0: the second value is the
// withdrawals; otherwise it is the dividend. Only a Complete line stores anything.
AdtYearLine ill_adt_year_line(std::int16_t year, std::int32_t column_mode, std::string_view line,
                              PolicyYearRow& row, std::int32_t& dividend, std::int32_t& loan);

LoadResult ill_parse_adt(std::span<const std::uint8_t> file, PolicyIllustration& ill,
                         Messages messages);
LoadResult ill_read_adt(std::string_view path, PolicyIllustration& ill, Messages messages);

} // namespace qrv
