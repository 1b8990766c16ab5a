// The line editor's state: a text of at most `length` characters edited at a position that only
// moves forward as characters are typed and back on Backspace. There is no cursor movement
// inside the text; keys that would move end the edit instead.
#pragma once

#include <string>

#include "lib/form/form_keys.h"

namespace qrv {

class LineEditModel {
public:
    LineEditModel(std::string text, int length, int position = 0);

    enum class Outcome { Applied, Beep };
    // Applies an accepted key (a character, Backspace or Del).
    Outcome apply(KeyCode key);

    const std::string& text() const { return text_; }
    int position() const { return position_; }
    int length() const { return length_; }
    bool changed() const { return text_ != original_; }

private:
    std::string text_;
    std::string original_;
    int length_;
    int position_;
    bool first_key_ = true;
};

} // namespace qrv
