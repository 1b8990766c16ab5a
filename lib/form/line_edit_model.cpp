/*
 * Decides which keys stay in an edit and applies those keys to a bounded line of text. The model
 * changes only its own text and position and reports the result, leaving sound and drawing to its
 * caller.
 */
#include "lib/form/line_edit_model.h"

#include <algorithm>

namespace qrv {

int form_key_ends_edit(KeyCode key) {
    if (key == KEY_BS) {
        return 0;
    }
    // The gaps at 143 and 173 let Shift+Tab and Alt+X end the edit.
    if ((key >= 32 && key <= 142) || (key >= 144 && key <= 172) || (key >= 174 && key <= 178)) {
        return 0;
    }
    return 1;
}

LineEditModel::LineEditModel(std::string text, int length, int position)
    : length_(std::max(length, 1)), position_(std::clamp(position, 0, std::max(length, 1) - 1)) {
    if (static_cast<int>(text.size()) > length_) {
        text.resize(static_cast<std::size_t>(length_));
    }
    // The original is copied after the cut, so shortening an overlong text does not count as a
    // change.
    text_ = std::move(text);
    original_ = text_;
}

LineEditModel::Outcome LineEditModel::apply(KeyCode key) {
    const bool first = first_key_;
    first_key_ = false;
    const int size = static_cast<int>(text_.size());
    if (key == KEY_DEL && position_ < size) {
        text_.erase(static_cast<std::size_t>(position_), 1);
        return Outcome::Applied;
    }
    if (kbd_is_delete(key)) { // Backspace, or Del at the end of the text
        if (text_.empty() || position_ == 0) {
            return Outcome::Beep;
        }
        --position_;
        text_.erase(static_cast<std::size_t>(position_), 1);
        return Outcome::Applied;
    }
    // A character typed as the very first key at position 0 replaces the whole text. On the last
    // column the old character is dropped: with length 5, X turns ABCDE into ABCDX.
    if ((position_ == 0 && first) || position_ == length_ - 1) {
        text_.resize(std::min(text_.size(), static_cast<std::size_t>(position_)));
    }
    if (position_ < static_cast<int>(text_.size())) {
        text_[static_cast<std::size_t>(position_)] = static_cast<char>(key);
    } else {
        text_.push_back(static_cast<char>(key));
    }
    ++position_;
    if (position_ == length_) {
        --position_; // the cursor stays on the last column
    }
    return Outcome::Applied;
}

} // namespace qrv
