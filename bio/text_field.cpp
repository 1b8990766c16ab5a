/*
 * Edits a string inside a fixed rectangle of wrapped lines, drawing through a device. The edit
 * loop shows the cursor, reads a key, hides the cursor, offers the key to an optional hook and
 * then moves the cursor or changes the text. Layout, cursor and drawing share a table of line
 * starts with one entry more than the lines that fit, so line n_ means "past the visible field".
 * Wrapping may put soft break characters into the text itself, so offsets shift under the cursor
 * and are carried across a wrap as character counts. The table must be laid out before lines or
 * cursor are drawn.
 */
#include "bio/text_field.h"

#include "bio/bio_document.h"

#include <algorithm>

namespace qrv::bio {

// desc.text must point to a string, since it is dereferenced here. A rectangle 98 rows high with
// 14-row lines gives 7 lines; one 30 rows high gives 2 and the spare 2 rows are halved, so the
// first line starts 1 row down.
TextField::TextField(const TextFieldDesc& desc, FieldDevice& device)
    : desc_(desc), text_(*desc.text), dev_(device) {
    h_ = std::max(dev_.line_height(), 1);
    const int height = desc_.rect.bottom - desc_.rect.top;
    n_ = std::clamp(height / h_, 1, 50);
    top_ = desc_.rect.top + std::max(height - n_ * h_, 0) / 2;
    w_ = desc_.rect.right - desc_.rect.left;
    starts_.assign(static_cast<std::size_t>(n_) + 1, 0);
    cursor_ = 0;
}

void TextField::layout(bool draw) {
    starts_ = textfield_layout_lines(text_, n_, w_,
                                     [this](std::string_view s) { return dev_.text_width(s); });
    if (draw) {
        for (int i = 0; i < n_; ++i) {
            draw_line(i);
        }
    }
}

int TextField::line_of(std::size_t c) const {
    if (c < text_.size()) {
        for (int i = 0; i < n_; ++i) {
            if (starts_[i + 1] > c) {
                return i;
            }
        }
        return n_;
    }
    int line = n_;
    for (int i = 0; i < n_; ++i) {
        if (starts_[i + 1] >= c) {
            line = i;
            break;
        }
    }
    if (line < n_ && c > 0 && starts_[line] < c && is_line_end(text_[c - 1])) {
        ++line; // right behind a line end: the next line
    }
    return line;
}

std::size_t TextField::line_end(int line) const {
    return starts_[line] + line_text(text_, starts_[line]).size();
}

// Negative for 'C' or 'R' when the line is wider than the field; draw_line then has no left margin
// to fill.
int TextField::align_offset(std::string_view line) const {
    const int tw = dev_.text_width(line);
    switch (desc_.alignment) {
    case 'C':
        return (w_ - tw) / 2;
    case 'R':
        return w_ - tw;
    default:
        return 0;
    }
}

int TextField::x_at(int line, std::size_t c) const {
    const std::size_t start = starts_[line];
    const std::string_view all(text_);
    return dev_.text_width(all.substr(start, c - start)) + align_offset(line_text(text_, start));
}

int TextField::cursor_x() const {
    const int line = line_of(cursor_);
    return line < n_ ? x_at(line, cursor_) : 0;
}

// Margin, text and remainder are painted side by side, so the row needs no clearing beforehand.
// Fill corners are inclusive, hence the -1.
void TextField::draw_line(int i) {
    const int left = desc_.rect.left;
    const int y = top_ + i * h_;
    const std::string_view s = line_text(text_, starts_[i]);
    const int o = align_offset(s);
    if (o > 0) {
        dev_.fill(left, y, left + o - 1, y + h_ - 1, desc_.background);
    }
    if (!s.empty()) {
        dev_.text(left + o, y, s, desc_.text_colour, desc_.background);
    }
    const int end = left + o + dev_.text_width(s);
    if (end <= left + w_) {
        dev_.fill(end, y, left + w_, y + h_ - 1, desc_.background);
    }
}

// Hiding redraws at the present cursor_, so it has to happen before the cursor or the text
// changes; edit() keeps that order.
void TextField::draw_cursor(bool shown) {
    const int line = line_of(cursor_);
    if (line >= n_) {
        return;
    }
    const int x = desc_.rect.left + x_at(line, cursor_);
    const int y = top_ + line * h_;
    const bool on_end = cursor_ >= text_.size() || is_line_end(text_[cursor_]);
    if (on_end) {
        dev_.fill(x, y, x + 1, y + h_ - 1, shown ? desc_.text_colour : desc_.background);
        return;
    }
    const std::string_view ch = std::string_view(text_).substr(cursor_, 1);
    if (shown) {
        dev_.text(x, y, ch, desc_.background, desc_.text_colour);
    } else {
        dev_.text(x, y, ch, desc_.text_colour, desc_.background);
    }
}

std::size_t TextField::characters() const {
    return text_.size() -
           static_cast<std::size_t>(std::count(text_.begin(), text_.end(), kSoftInWord));
}

std::size_t TextField::chars_before(std::size_t offset) const {
    const auto end = text_.begin() + static_cast<std::ptrdiff_t>(std::min(offset, text_.size()));
    return static_cast<std::size_t>(end - text_.begin()) -
           static_cast<std::size_t>(std::count(text_.begin(), end, kSoftInWord));
}

// Reverses chars_before, also stepping over soft breaks behind the last counted character. With a
// soft break between "ab" and "cd", a count of 2 gives offset 3, the 'c' on the next line, not the
// break at 2.
std::size_t TextField::offset_of_chars(std::size_t count) const {
    std::size_t seen = 0;
    std::size_t i = 0;
    while (i < text_.size() && (seen < count || text_[i] == kSoftInWord)) {
        if (text_[i] != kSoftInWord) {
            ++seen;
        }
        ++i;
    }
    return i;
}

// Wraps and redraws from line first, whose start must still be valid. expected holds the old
// starts shifted by the edit alone; once two lines in a row end where it says, the rest cannot
// have changed and their starts are copied without redrawing.
void TextField::rewrap(int first, std::vector<std::size_t> expected) {
    const std::size_t logical_cursor = chars_before(cursor_);
    const WidthFn measure = [this](std::string_view s) { return dev_.text_width(s); };
    std::size_t pos = starts_[first];
    int same = 0;
    int i = first;
    for (; i < n_; ++i) {
        starts_[i] = pos;
        const std::size_t before = text_.size();
        pos = textfield_wrap_line(text_, pos, w_, measure);
        const auto grown =
            static_cast<std::ptrdiff_t>(text_.size()) - static_cast<std::ptrdiff_t>(before);
        if (grown != 0) {
            // A soft break came or went: everything behind it moved.
            for (std::size_t j = static_cast<std::size_t>(i) + 1; j < expected.size(); ++j) {
                expected[j] =
                    static_cast<std::size_t>(static_cast<std::ptrdiff_t>(expected[j]) + grown);
            }
            // The matches counted so far were made before the text changed length, so two new ones
            // are needed.
            same = 0;
        }
        starts_[i + 1] = pos;
        draw_line(i);
        if (i > first && pos == expected[i + 1]) {
            if (++same == 2) {
                break;
            }
        } else if (i > first) {
            same = 0;
        }
    }
    if (i < n_) {
        for (int j = i + 1; j <= n_; ++j) {
            starts_[j] = expected[j];
        }
    }
    cursor_ = offset_of_chars(logical_cursor);
}

// Refused if the cursor would land past the last visible line; text and cursor are then put back.
// Text behind the cursor may still be pushed out of view and stays in the string.
bool TextField::insert(char c) {
    const std::string saved_text = text_;
    const std::size_t saved_cursor = cursor_;
    const auto max = static_cast<std::size_t>(std::max(desc_.max_length, 0));
    const bool full = characters() >= max;
    if (full) {
        // Full: the last character gives way, unless the cursor stands behind it.
        std::size_t last = text_.size();
        while (last > 0 && text_[last - 1] == kSoftInWord) {
            --last;
        }
        if (last == 0 || cursor_ >= last) {
            return false;
        }
        text_.erase(last - 1, 1);
    }
    const int line = line_of(cursor_);
    std::vector<std::size_t> expected = starts_;
    for (auto& s : expected) {
        // A line starting exactly at the cursor keeps its start, because the new character becomes
        // its first.
        if (s > cursor_) {
            ++s;
        }
    }
    text_.insert(cursor_, 1, c);
    ++cursor_;
    if (full) {
        const std::size_t logical = chars_before(cursor_);
        // Dropping the last character changed the text's end too, so the shifted starts don't
        // apply and the whole field is laid out.
        layout(true);
        cursor_ = offset_of_chars(logical);
    } else {
        // Starts one line above the edit, as a changed word may now fit at the end of that line.
        rewrap(std::max(std::min(line, n_ - 1) - 1, 0), std::move(expected));
    }
    if (line_of(cursor_) >= n_) {
        text_ = saved_text;
        cursor_ = saved_cursor;
        layout(true);
        return false;
    }
    return true;
}

bool TextField::erase_at_cursor() {
    std::size_t at = cursor_;
    while (at < text_.size() && text_[at] == kSoftInWord) {
        ++at;
    }
    if (at >= text_.size()) {
        return false;
    }
    const int line = line_of(cursor_);
    // Soft breaks between the cursor and the character go with it, so one key press removes one
    // real character.
    text_.erase(cursor_, at + 1 - cursor_);
    const std::size_t removed = at + 1 - cursor_;
    std::vector<std::size_t> expected = starts_;
    for (auto& s : expected) {
        if (s > cursor_) {
            // With the cursor at 4 on a soft break, 2 characters go: a start at 9 becomes 7, and
            // one at 5, inside the removed part, becomes 4.
            s = s >= cursor_ + removed ? s - removed : cursor_;
        }
    }
    rewrap(std::max(std::min(line, n_ - 1) - 1, 0), std::move(expected));
    return true;
}

bool TextField::move_vertical(int delta) {
    const int line = line_of(cursor_);
    int last = line_of(text_.size());
    last = std::min(last, n_ - 1);
    const int target = line + delta;
    if (line >= n_ || target < 0 || target > last) {
        return false;
    }
    const int x = x_at(line, cursor_);
    const std::size_t end = line_end(target);
    std::size_t q = starts_[target];
    // Stops at the first position at or right of the old x, or at the end of a shorter line. The x
    // includes alignment, so centred lines match by what is seen.
    while (q < end && x_at(target, q) < x) {
        ++q;
    }
    cursor_ = q;
    return true;
}

bool TextField::handle_key(int key) {
    if ((key >= 32 && key <= 126) || key == kKeyEnter) {
        return insert(static_cast<char>(key));
    }
    switch (key) {
    case kKeyBackspace:
        if (cursor_ == 0) {
            return false;
        }
        // Left skips soft breaks, so the erase that follows starts on the real character before
        // the cursor.
        handle_key(kKeyLeft);
        return erase_at_cursor();
    case kKeyDel:
        return erase_at_cursor();
    case kKeyLeft:
        if (cursor_ == 0) {
            return false;
        }
        --cursor_;
        while (cursor_ > 0 && text_[cursor_] == kSoftInWord) {
            --cursor_;
        }
        return true;
    case kKeyRight: {
        if (cursor_ >= text_.size()) {
            return false;
        }
        std::size_t c = cursor_ + 1;
        while (c < text_.size() && text_[c] == kSoftInWord) {
            ++c;
        }
        if (line_of(c) >= n_) {
            return false; // never into text past the last visible line
        }
        cursor_ = c;
        return true;
    }
    case kKeyUp:
        return move_vertical(-1);
    case kKeyDown:
        return move_vertical(1);
    case kKeyHome: {
        const int line = line_of(cursor_);
        if (line < n_) {
            cursor_ = starts_[line];
        }
        return true;
    }
    case kKeyEnd: {
        const int line = line_of(cursor_);
        if (line < n_ && cursor_ < text_.size() && !is_line_end(text_[cursor_])) {
            cursor_ = line_end(line);
        }
        return true;
    }
    default:
        return false;
    }
}

int TextField::edit() {
    layout(true);
    cursor_ = 0;
    for (;;) {
        draw_cursor(true);
        int key = dev_.get_key();
        draw_cursor(false);
        // The hook sees Esc as well, before the field does. An answer of -1 ends editing with that
        // key, 1 means the key is used up, and other answers let the field handle it.
        if (desc_.key_hook) {
            const int answer = desc_.key_hook(key);
            if (answer == -1) {
                return key;
            }
            if (answer == 1) {
                continue;
            }
        }
        if (key == kKeyEsc) {
            return kKeyEsc;
        }
        if (!handle_key(key)) {
            dev_.beep();
        }
    }
}

} // namespace qrv::bio
