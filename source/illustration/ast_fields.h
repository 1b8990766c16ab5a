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

    bool valid() const { return pos_.has_value(); }
    bool at_end() const { return pos_ && *pos_ >= line_.size(); }
    void invalidate() { pos_.reset(); }

private:
    friend std::int32_t ill_ast_parse_long(AstFields& fields);
    friend std::int16_t ill_ast_parse_short(AstFields& fields);
    friend std::int32_t ill_ast_parse_decimal(AstFields& fields, int places);
    friend std::string ill_ast_parse_string(AstFields& fields, std::size_t size);
    // The digits of a number field; false when the field is invalid.
    bool scan_number(bool allow_point, std::string_view& sign_digits);
    std::string_view line_;
    std::optional<std::size_t> pos_ = 0;
};

// An optionally signed integer up to ',' or the line end; an empty field is 0.
std::int32_t ill_ast_parse_long(AstFields& fields);
// The low 16 bits of the value; values outside -32768..65535 are invalid.
std::int16_t ill_ast_parse_short(AstFields& fields);
// A decimal with `places` implied decimals, rounded half away from zero on the next digit.
std::int32_t ill_ast_parse_decimal(AstFields& fields, int places);
// At most size-1 characters of a plain or double-quoted text ("" in quotes stands for ").
std::string ill_ast_parse_string(AstFields& fields, std::size_t size);

} // namespace qrv
