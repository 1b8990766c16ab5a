/*
 * Applies one key at a time to the text of a numeric field and works out the number it stands for.
 * The constructor turns the starting value into text, key() edits that text, and value() reads it
 * back without keeping a separate number, so changed() compares results, not keystrokes.
 */
#include "rtv/number_field.h"

namespace qrv::rtv {

using namespace qrv;

NumberField::NumberField(int value, int width)
    : old_(value), width_(width), text_(std::to_string(value)) {}

bool NumberField::ends_field(KeyCode key) {
    switch (key) {
    case KEY_TAB:
    case KEY_ENTER:
    case KEY_ESC:
    case KEY_SHIFT_TAB:
    case KEY_F1:
    case KEY_F2:
    case KEY_F3:
    case KEY_F4:
    case KEY_HOME:
    case KEY_UP:
    case KEY_PGUP:
    case KEY_LEFT:
    case KEY_RIGHT:
    case KEY_END:
    case KEY_DOWN:
    case KEY_PGDN:
        return true;
    default:
        return false;
    }
}

NumberField::Answer NumberField::key(KeyCode key) {
    if (key == KEY_BS || key == KEY_DEL) {
        if (!text_.empty()) {
            text_.pop_back();
        }
        return Answer::changed;
    }
    if (key >= '0' && key <= '9') {
        // Backspace leaves first_key_ set: with 28 shown, Backspace and then 5 gives "5", not
        // "25".
        if (first_key_) {
            text_.assign(1, static_cast<char>(key));
            first_key_ = false;
            return Answer::changed;
        }
        if (text_ == "0" || text_ == " ") {
            text_.assign(1, static_cast<char>(key));
            return Answer::changed;
        }
        // A full field keeps its text and refuses the digit.
        if (static_cast<int>(text_.size()) >= width_) {
            return Answer::refused;
        }
        text_.push_back(static_cast<char>(key));
        return Answer::changed;
    }
    return ends_field(key) ? Answer::ends : Answer::refused;
}

int NumberField::value() const {
    // The text is the shown value (which may carry a sign) or the digits typed since.
    long v = 0;
    std::size_t i = 0;
    const bool negative = !text_.empty() && text_[0] == '-';
    if (negative) {
        i = 1;
    }
    for (; i < text_.size(); ++i) {
        const char c = text_[i];
        if (c < '0' || c > '9') {
            break;
        }
        // "28" goes 0 x 10 + 2 = 2, then 2 x 10 + 8 = 28.
        v = v * 10 + (c - '0');
    }
    return static_cast<int>(negative ? -v : v);
}

} // namespace qrv::rtv
