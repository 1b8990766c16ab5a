// Rounding and text helpers the readers and the ledger share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lib/text/txt_util.h"

namespace qrv {

// num_round_long (the suite's rounding, lib/text), but a value outside the 32-bit range (or a
// NaN) gives no result.
std::optional<std::int32_t> round_in_range(double x);

// Removes leading and trailing white space (blank, tab, LF, VT, FF, CR).
std::string_view trim_space(std::string_view s);

// Reads successive tokens enclosed in double quotes from a text, each call continuing after the
// previous closing quote. A token longer than `max` characters is cut to `max`.
class QuotedTokens {
public:
    explicit QuotedTokens(std::string_view text) : text_(text) {}
    std::optional<std::string> next(std::size_t max);
    // The text behind the last closing quote.
    std::string_view rest() const { return text_.substr(pos_); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    bool ended_ = false;
};

// A C-style leading decimal (as atof, without locale): leading white space, optional sign,
// digits, optional fraction and exponent; no digits at all reads as 0.
double leading_decimal(std::string_view s);

// A C-style leading integer (as atol): leading white space, optional sign, digits; none reads as
// 0. A value outside the 32-bit range gives no result.
std::optional<std::int32_t> leading_integer(std::string_view s);

} // namespace qrv

namespace qrv {
// True when the last characters of `path` equal `ending`, ignoring case.
bool ends_with_ignore_case(std::string_view path, std::string_view ending);
} // namespace qrv
