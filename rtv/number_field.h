// The whole-number field typed on the graphics screen (the post-retirement tax rate): the text
// shown while the agent types, and what each key does to it.
//
// The first digit typed replaces the shown value; later digits are appended (a lone "0" or blank
// is replaced), up to the field's width. Backspace and Del take off the last character. The keys
// that end the field are Tab, Enter, Esc, Shift-Tab, F1-F4, Home, Up, PgUp, Left, Right, End,
// Down and PgDn; every other key is refused (the caller beeps).
#pragma once

#include <cstdint>
#include <string>

#include "lib/bios/keyboard.h"

namespace qrv::rtv {

class NumberField {
public:
    enum class Answer { changed, refused, ends };

    NumberField(int value, int width);

    Answer key(qrv::KeyCode key);
    const std::string& text() const { return text_; }
    // The decimal value of the text (an empty text is 0).
    int value() const;
    bool changed() const { return value() != old_; }

    static bool ends_field(qrv::KeyCode key);

private:
    int old_;
    int width_;
    bool first_key_ = true;
    std::string text_;
};

} // namespace qrv::rtv
