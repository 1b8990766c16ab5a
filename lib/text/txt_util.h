// Rounding of computed amounts, minimum and maximum, the quoted-token reader and trimming.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qrv {

// x + 0.5000001 for x >= 0, x - 0.5000001 for x < 0, truncated toward zero: the suite's rounding
// of amounts, before any range check.
double num_round_whole(double x);
// num_round_whole as a 32-bit value. Values beyond the 32-bit range saturate; NaN gives 0.
std::int32_t num_round_long(double x);

inline std::int16_t int_min(std::int16_t a, std::int16_t b) {
    return a < b ? a : b;
}
inline std::int16_t int_max(std::int16_t a, std::int16_t b) {
    return a > b ? a : b;
}
inline std::int32_t lng_min(std::int32_t a, std::int32_t b) {
    return a < b ? a : b;
}
inline std::int32_t lng_max(std::int32_t a, std::int32_t b) {
    return a > b ? a : b;
}

// The next token enclosed in double quotes. `text` starts a new scan; null continues after the
// token the previous call returned. When `buf` is given and n > 0 its first n + 1 bytes are
// zeroed, and at most n characters of the token are copied (the rest are skipped). Returns the
// position just after the closing quote, or null when there is no further token (an unclosed
// quote gives no token).
const char* txt_next_quoted(char* buf, const char* text, std::size_t n);

// "Month D, YYYY" (a month outside 1-12 is taken as the nearest one): the printed date.
std::string txt_long_date(int year, int month, int day);

// Removes leading and trailing characters whose code, as a signed byte, is at most 32: blanks,
// control characters and the codes 128-255.
void txt_trim(char* text);
void txt_trim(std::string& text);
// Removes trailing / leading white space (blank, tab, LF, VT, FF, CR).
void txt_trim_right(char* text);
void txt_trim_right(std::string& text);
void txt_trim_left(char* text);
void txt_trim_left(std::string& text);

// Two texts equal without regard to letter case (ASCII).
bool txt_equal_nocase(std::string_view a, std::string_view b);

} // namespace qrv
