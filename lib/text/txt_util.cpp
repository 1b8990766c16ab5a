/*
 * Small number and text helpers: rounding, the printed date, a scan for quoted tokens, trimming
 * and a caseless comparison. The token scan keeps its position in one static pointer, so a single
 * scan runs at a time and its text must stay alive until the scan ends. The public trims differ
 * only in the predicate and the sides they hand to two shared templates, one for std::string and
 * one for C texts edited in place.
 */
#include "lib/text/txt_util.h"

#include "lib/text/txt_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace qrv {

double num_round_whole(double x) {
    // The extra 0.0000001 lifts amounts just short of a half: 2.4999999 becomes 3.0 and gives 3,
    // while 2.4999998 becomes 2.9999999 and gives 2.
    return std::trunc(x >= 0 ? x + 0.5000001 : x - 0.5000001);
}

std::int32_t num_round_long(double x) {
    // NaN would fail both range comparisons below and reach the cast, which is undefined for it.
    if (std::isnan(x))
        return 0;
    const double t = num_round_whole(x);
    // The limits are tested on the double, because casting a value outside the 32-bit range is
    // undefined.
    if (t >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (t <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(t);
}

std::string txt_long_date(int year, int month, int day) {
    static constexpr std::array<const char*, 12> kMonths = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    // Keeps the table index within 0 to 11: month 0 gives January, month 13 gives December.
    const int m = std::clamp(month, 1, 12);
    return txt_format("%s %d, %d", kMonths[static_cast<std::size_t>(m - 1)], day, year);
}

const char* txt_next_quoted(char* buf, const char* text, std::size_t n) {
    static const char* s_next = nullptr;
    const char* p = text ? text : s_next;
    // The buffer must hold n + 1 bytes. Zeroing them all up front supplies the terminator,
    // whatever number of characters is copied later.
    if (buf && n > 0)
        std::memset(buf, 0, n + 1);
    // Cleared before the search, so that a scan which fails leaves nothing to continue from.
    s_next = nullptr;
    if (!p)
        return nullptr;
    p = std::strchr(p, '"');
    if (!p)
        return nullptr;
    ++p;
    std::size_t copied = 0;
    // The loop runs on to the closing quote even when the buffer is full; stopping at n would make
    // the next call take that closing quote for an opening one.
    for (; *p != '"'; ++p) {
        if (*p == '\0') {
            // An unclosed token is no token: the buffer is left empty, not half-filled.
            if (buf && n > 0)
                std::memset(buf, 0, n + 1);
            return nullptr;
        }
        if (buf && copied < n)
            buf[copied++] = *p;
    }
    s_next = p + 1;
    return s_next;
}

namespace {

bool is_trim_char(char c) {
    // Bytes from 0x80 up turn negative here, so 0xB0 counts as -80 and is trimmed.
    return static_cast<signed char>(c) <= 32;
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <typename Pred>
void trim_string(std::string& s, Pred pred, bool left, bool right) {
    if (right) {
        std::size_t end = s.size();
        while (end > 0 && pred(s[end - 1]))
            --end;
        s.resize(end);
    }
    if (left) {
        std::size_t start = 0;
        while (start < s.size() && pred(s[start]))
            ++start;
        s.erase(0, start);
    }
}

template <typename Pred>
void trim_c(char* text, Pred pred, bool left, bool right) {
    if (!text)
        return;
    std::size_t len = std::strlen(text);
    // Each step moves the terminator too, so len stays the true length for the left side.
    if (right)
        while (len > 0 && pred(text[len - 1]))
            text[--len] = '\0';
    if (left) {
        std::size_t start = 0;
        while (start < len && pred(text[start]))
            ++start;
        // Source and destination overlap, hence memmove; the extra byte carries the terminator
        // along.
        std::memmove(text, text + start, len - start + 1);
    }
}

} // namespace

void txt_trim(char* text) {
    trim_c(text, is_trim_char, true, true);
}
void txt_trim(std::string& text) {
    trim_string(text, is_trim_char, true, true);
}
void txt_trim_right(char* text) {
    trim_c(text, is_space, false, true);
}
void txt_trim_right(std::string& text) {
    trim_string(text, is_space, false, true);
}
void txt_trim_left(char* text) {
    trim_c(text, is_space, true, false);
}
void txt_trim_left(std::string& text) {
    trim_string(text, is_space, true, false);
}

bool txt_equal_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // toupper is undefined for negative values other than EOF, which a plain char above 127
        // can be.
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace qrv
