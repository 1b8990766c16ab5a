/*
 * Turns one line into numbers and texts, field by field. The number parsers share scan_number,
 * which checks the characters, cuts out the field and moves the position past its comma; they then
 * take off the sign and build the value in 64 bits. A range error found after that clears the
 * position again, so the whole line counts as invalid, and the 0 returned with it means nothing
 * until valid() is asked.
 */
#include "source/illustration/ast_fields.h"

#include <limits>

namespace qrv {

bool AstFields::scan_number(bool allow_point, std::string_view& field) {
    if (!pos_ || *pos_ >= line_.size()) {
        pos_.reset();
        return false;
    }
    std::size_t i = *pos_;
    const std::size_t start = i;
    if (line_[i] == '+' || line_[i] == '-') {
        ++i;
    }
    bool point = false;
    for (; i < line_.size() && line_[i] != ','; ++i) {
        const char c = line_[i];
        if (c == '.' && allow_point && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') {
            pos_.reset();
            return false;
        }
    }
    // The field keeps its sign and point but not the comma, and may be empty.
    field = line_.substr(start, i - start);
    // At the line end the position equals the line length, which the next call takes as no field:
    // "1," gives 1 and then an invalid field, not an empty one.
    pos_ = i < line_.size() ? i + 1 : i;
    return true;
}

namespace {

// Takes the sign off a number field; true when it was '-'.
bool take_sign(std::string_view& f) {
    const bool negative = !f.empty() && f[0] == '-';
    if (!f.empty() && (f[0] == '+' || f[0] == '-')) {
        f.remove_prefix(1);
    }
    return negative;
}

} // namespace

std::int32_t ill_ast_parse_long(AstFields& fields) {
    std::string_view f;
    if (!fields.scan_number(false, f)) {
        return 0;
    }
    const bool negative = take_sign(f);
    std::int64_t v = 0;
    for (const char c : f) {
        v = v * 10 + (c - '0');
        // Checked at each digit, so a long run of digits cannot overflow 64 bits. 2^31 itself has
        // to pass here, as it is valid once negated.
        if (v > (std::int64_t{1} << 31)) {
            fields.pos_.reset();
            return 0;
        }
    }
    v = negative ? -v : v;
    if (v > std::numeric_limits<std::int32_t>::max()) {
        fields.pos_.reset();
        return 0;
    }
    return static_cast<std::int32_t>(v);
}

std::int16_t ill_ast_parse_short(AstFields& fields) {
    const std::int32_t v = ill_ast_parse_long(fields);
    // The returned 0 may be a real value, so failure is read from the position.
    if (!fields.pos_) {
        return 0;
    }
    if (v < -32768 || v > 65535) {
        fields.pos_.reset();
        return 0;
    }
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF));
}

std::int32_t ill_ast_parse_decimal(AstFields& fields, int places) {
    std::string_view f;
    if (!fields.scan_number(true, f)) {
        return 0;
    }
    const bool negative = take_sign(f);
    std::int64_t v = 0;
    bool after_point = false;
    int decimals = 0;
    bool round_up = false;
    bool rounded = false;
    for (const char c : f) {
        if (c == '.') {
            after_point = true;
            continue;
        }
        if (after_point) {
            // Later digits are still walked over but change nothing: 2.349 with 1 place gives 23,
            // as the 4 decides and the 9 is ignored.
            if (decimals == places) {
                if (!rounded) {
                    round_up = c >= '5';
                    rounded = true;
                }
                continue;
            }
            ++decimals;
        }
        v = v * 10 + (c - '0');
        // Far above the 32-bit range, yet low enough that scaling by up to six places below stays
        // within 64 bits.
        if (v > (std::int64_t{1} << 40)) {
            fields.pos_.reset();
            return 0;
        }
    }
    for (; decimals < places; ++decimals) {
        v *= 10;
    }
    if (round_up) {
        ++v;
    }
    // Negated after rounding, which makes halves go away from zero: -0.5 with no places becomes 0,
    // then 1, then -1.
    v = negative ? -v : v;
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
        fields.pos_.reset();
        return 0;
    }
    return static_cast<std::int32_t>(v);
}

std::string ill_ast_parse_string(AstFields& fields, std::size_t size) {
    std::string out;
    if (!fields.pos_ || *fields.pos_ >= fields.line_.size()) {
        fields.pos_.reset();
        return out;
    }
    const std::size_t keep = size > 0 ? size - 1 : 0;
    // Characters beyond the limit are dropped while the scan goes on, so the next field still
    // starts in the right place.
    const auto add = [&](char c) {
        if (out.size() < keep) {
            out.push_back(c);
        }
    };
    std::size_t i = *fields.pos_;
    if (fields.line_[i] == '"') {
        ++i;
        for (;;) {
            if (i >= fields.line_.size()) {
                fields.pos_.reset(); // no closing quote
                return {};
            }
            if (fields.line_[i] == '"') {
                if (i + 1 < fields.line_.size() && fields.line_[i + 1] == '"') {
                    add('"');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            add(fields.line_[i]);
            ++i;
        }
        if (i < fields.line_.size() && fields.line_[i] != ',') {
            fields.pos_.reset();
            return {};
        }
    } else {
        for (; i < fields.line_.size() && fields.line_[i] != ','; ++i) {
            add(fields.line_[i]);
        }
    }
    fields.pos_ = i < fields.line_.size() ? i + 1 : i;
    // A NUL inside the text ends it, as in the stored field.
    if (const auto nul = out.find('\0'); nul != std::string::npos) {
        out.resize(nul);
    }
    return out;
}

} // namespace qrv
