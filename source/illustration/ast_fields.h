// The field parsers of the text block files: comma-separated fields in one line. A parser
// starts at a position and yields the position after the field (a comma ending the field is
// consumed, the line end is not), or marks the line invalid; once invalid, later fields are
// invalid too. No parser skips blanks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qrv {

class AstFields {
public:
    explicit AstFields(std::string_view line) : line_(line) {}

    std::int32_t parse_long();
    // The low 16 bits of the value; values outside -32768..65535 are invalid.
    std::int16_t parse_short();
    // A decimal with `places` implied decimals, rounded half away from zero on the next digit.
    std::int32_t parse_decimal(int places);
    // At most size-1 characters of a plain or double-quoted text ("" in quotes stands for ").
    std::string parse_string(std::size_t size);

    bool valid() const { return pos_.has_value(); }
    bool at_end() const { return pos_ && *pos_ >= line_.size(); }
    void invalidate() { pos_.reset(); }

private:
    // The digits of a number field; false when the field is invalid.
    bool scan_number(bool allow_point, std::string_view& sign_digits);
    std::string_view line_;
    std::optional<std::size_t> pos_ = 0;
};

} // namespace qrv
