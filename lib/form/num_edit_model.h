// The numeric editor's state: digits are entered right-aligned like a calculator. The text is a
// plain number (an optional leading '-', digits, and for fixed-point values a '.' and D
// decimals); the field shows it with thousands commas, ending on the field's last column.
#pragma once

#include <cstdint>
#include <string>

#include "lib/form/form_keys.h"

namespace qrv {

class NumEditModel {
public:
    // `max_magnitude` bounds the value the text may reach (in units of the last decimal): a digit
    // that would take it further is refused like a digit beyond the length limit.
    NumEditModel(std::string text, int width, std::int64_t max_magnitude);

    enum class Outcome { Applied, Beep, Ignored };
    // Applies an accepted key: a digit, '.', Backspace or Del; key 0 is ignored.
    Outcome apply(KeyCode key);

    const std::string& text() const { return text_; }
    int decimals() const { return decimals_; }
    int length_limit() const { return limit_; }
    // 0 outside the decimal part, else the decimal being typed (1..D).
    int decimal_position() const { return k_; }
    // Cursor column counted back from the field's last column.
    int cursor_from_right() const;
    bool changed() const { return text_ != original_; }

    // The text's value in units of the last decimal: the sign applies to the whole value; missing
    // decimals count as 0; an empty integer part is 0.
    static std::int64_t value_of(const std::string& text, int decimals);

private:
    std::size_t integer_end() const;  // index of '.' or the text's end
    std::string cleared_text() const; // the text a first typed key starts from
    bool fits(const std::string& candidate) const;

    std::string text_;
    std::string original_;
    int decimals_;
    int limit_;
    std::int64_t max_magnitude_;
    int k_ = 0;
    bool first_key_ = true;
};

} // namespace qrv
