/*
 * Turns loosely formatted text and floating-point results into bounded values for its callers.
 * Values that cannot be represented come back as an empty optional, while text without a number
 * reads as 0. QuotedTokens is the one helper with state: its position moves forward only, and the
 * first failed search ends it for good.
 */
#include "source/illustration/text_utils.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace qrv {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr double kMin32 = static_cast<double>(std::numeric_limits<std::int32_t>::min());
// Checked against the 32-bit range below.
constexpr double kMax32 = static_cast<double>(std::numeric_limits<std::int32_t>::max());

} // namespace

std::optional<std::int32_t> round_in_range(double x) {
    // NaN compares false with both limits below and would reach the integer cast, which is
    // undefined for it.
    if (std::isnan(x)) {
        return std::nullopt;
    }
    const double r = num_round_whole(x);
    // Tested after rounding, because rounding can carry a value over a limit. A double holds both
    // limits exactly.
    if (r < kMin32 || r > kMax32) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(r);
}

std::string_view trim_space(std::string_view s) {
    while (!s.empty() && is_space(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && is_space(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::optional<std::string> QuotedTokens::next(std::size_t max) {
    if (ended_) {
        return std::nullopt;
    }
    const std::size_t open = text_.find('"', pos_);
    const std::size_t close = open == std::string_view::npos ? open : text_.find('"', open + 1);
    // An opening quote without a partner also ends the sequence, and rest() is then empty.
    if (close == std::string_view::npos) {
        ended_ = true;
        pos_ = text_.size();
        return std::nullopt;
    }
    pos_ = close + 1;
    // Only the returned copy is cut; pos_ already lies behind the closing quote.
    const std::string_view token = text_.substr(open + 1, close - open - 1);
    return std::string(token.substr(0, max));
}

double leading_decimal(std::string_view s) {
    // strtod needs a terminated text; the copy also bounds it.
    const std::string copy(s.substr(0, 64));
    std::size_t i = 0;
    while (i < copy.size() && is_space(copy[i])) {
        ++i;
    }
    // Only plain decimal notation: no hexadecimal, infinity or NaN spellings.
    std::size_t j = i;
    if (j < copy.size() && (copy[j] == '+' || copy[j] == '-')) {
        ++j;
    }
    // A lone point gets through here, and strtod reads it as 0.
    if (j >= copy.size() || !((copy[j] >= '0' && copy[j] <= '9') || copy[j] == '.') ||
        (copy[j] == '0' && j + 1 < copy.size() && (copy[j + 1] == 'x' || copy[j + 1] == 'X'))) {
        return 0.0;
    }
    return std::strtod(copy.c_str() + i, nullptr);
}

std::optional<std::int32_t> leading_integer(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && is_space(s[i])) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        // The bound of 2147483648 lets the smallest negative value through and stops long digit
        // runs before the 64-bit value can overflow. The same number without a minus sign is
        // refused further down.
        if (value > std::int64_t{1} << 31) {
            return std::nullopt;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace qrv

namespace qrv {
bool ends_with_ignore_case(std::string_view path, std::string_view ending) {
    if (path.size() < ending.size()) {
        return false;
    }
    const std::string_view tail = path.substr(path.size() - ending.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        // toupper is undefined for negative char values, so bytes above 127 are made unsigned
        // first.
        const auto a = static_cast<unsigned char>(tail[i]);
        const auto b = static_cast<unsigned char>(ending[i]);
        if (std::toupper(a) != std::toupper(b)) {
            return false;
        }
    }
    return true;
}
} // namespace qrv
