/*
 * Edits a number held as plain text, without commas, in two phases: k_ 0 means digits enter before
 * the point, and 1 or more names the decimal being overwritten. A digit is tried on a copy, which
 * replaces the text only if its value stays within the maximum, so a refused digit leaves the
 * state as it was. The first key decides whether the old number is replaced or edited.
 */
#include "lib/form/num_edit_model.h"

#include <cctype>

namespace qrv {

NumEditModel::NumEditModel(std::string text, int width, std::int64_t max_magnitude)
    : text_(std::move(text)), max_magnitude_(max_magnitude) {
    original_ = text_;
    // The decimal count is fixed here from the starting text. The limit below leaves room for
    // commas: width 10 with 2 decimals gives 10 + (3 - 10) / 4 = 9, as 123456.78 needs 10 cells
    // once shown as 123,456.78.
    const std::size_t point = text_.find('.');
    decimals_ = point == std::string::npos ? 0 : static_cast<int>(text_.size() - point - 1);
    // The characters that fit in the field once commas are added.
    limit_ = width + ((decimals_ > 0 ? 1 : 0) + decimals_ - width) / 4;
}

std::size_t NumEditModel::integer_end() const {
    const std::size_t point = text_.find('.');
    return point == std::string::npos ? text_.size() : point;
}

std::string NumEditModel::cleared_text() const {
    return decimals_ == 0 ? std::string()
                          : "." + std::string(static_cast<std::size_t>(decimals_), '0');
}

// Works in units of the last decimal: -12.5 with 2 decimals gives -1250. The sign is kept apart
// until the end, so -0.50 still yields -50.
std::int64_t NumEditModel::value_of(const std::string& text, int decimals) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    std::int64_t value = 0;
    constexpr std::int64_t kCap = std::int64_t{1} << 52; // far beyond any field, never overflows
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Past the cap further digits are ignored, which leaves the value large instead of letting
        // it overflow.
        value = value < kCap ? value * 10 + (text[i] - '0') : value;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
    }
    for (int d = 0; d < decimals; ++d) {
        int digit = 0;
        if (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            digit = text[i++] - '0';
        }
        value = value < kCap ? value * 10 + digit : value;
    }
    return negative ? -value : value;
}

bool NumEditModel::fits(const std::string& candidate) const {
    const std::int64_t v = value_of(candidate, decimals_);
    return (v < 0 ? -v : v) <= max_magnitude_;
}

NumEditModel::Outcome NumEditModel::apply(KeyCode key) {
    if (key == 0) {
        return Outcome::Ignored;
    }
    const bool digit = key >= '0' && key <= '9';
    if (k_ == 0) {
        if (digit) {
            // A first digit starts afresh: 7 typed over 12.34 goes into .00 and gives 7.00, and a
            // following 5 gives 75.00.
            std::string candidate = first_key_ ? cleared_text() : text_;
            if (!first_key_ && static_cast<int>(text_.size()) >= limit_) {
                return Outcome::Beep;
            }
            const std::size_t end =
                candidate.find('.') == std::string::npos ? candidate.size() : candidate.find('.');
            // A lone 0 is replaced, so typing 0 and then 5 gives 5 and not 05.
            if (end == 1 && candidate[0] == '0') {
                candidate[0] = static_cast<char>(key);
            } else {
                candidate.insert(end, 1, static_cast<char>(key));
            }
            if (!fits(candidate)) {
                return Outcome::Beep;
            }
            first_key_ = false;
            text_ = candidate;
            return Outcome::Applied;
        }
        // Unlike a digit, a first Backspace keeps the old number and removes its last integer
        // digit. A minus sign is never removed.
        if (kbd_is_delete(key)) {
            first_key_ = false;
            const std::size_t end = integer_end();
            if (end == 0 || !std::isdigit(static_cast<unsigned char>(text_[end - 1]))) {
                return Outcome::Beep;
            }
            text_.erase(end - 1, 1);
            return Outcome::Applied;
        }
        if (key == '.' && decimals_ > 0) {
            if (first_key_) {
                text_ = cleared_text();
            }
            first_key_ = false;
            k_ = 1;
            return Outcome::Applied;
        }
        return Outcome::Beep;
    }

    // In the decimal part: decimal k_ (1-based) sits at point + k_.
    first_key_ = false;
    const std::size_t at = integer_end() + static_cast<std::size_t>(k_);
    if (text_.size() <= at) {
        text_.resize(at + 1, '0');
    }
    if (digit) {
        std::string candidate = text_;
        candidate[at] = static_cast<char>(key);
        if (!fits(candidate)) {
            return Outcome::Beep;
        }
        text_ = candidate;
        // On the last decimal k_ stays put, so more digits overwrite it: 7.00 becomes 7.50, then
        // 7.59, and a further 2 gives 7.52.
        if (k_ < decimals_) {
            ++k_;
        }
        return Outcome::Applied;
    }
    if (kbd_is_delete(key)) {
        // The decimal is zeroed, not erased, to keep their count fixed. From decimal 1, k_ drops
        // to 0 and typing returns to the integer part.
        text_[at] = '0';
        --k_;
        return Outcome::Applied;
    }
    return Outcome::Beep; // a second point
}

// With 2 decimals the cursor is 3 columns from the right in the integer part, then 1 and 0 on the
// decimals; 2 is the point itself.
int NumEditModel::cursor_from_right() const {
    if (decimals_ == 0) {
        return 0;
    }
    if (k_ == 0) {
        return decimals_ + 1; // the last integer digit, before the point
    }
    return decimals_ - k_;
}

} // namespace qrv
