/*
 * Breaks a text into lines of a given pixel width, keeping the breaks inside the string itself as
 * single marker bytes. The layout function walks down the visible lines and hands each start to
 * the wrapper, which scans word by word, measures through the caller's function and returns the
 * next start. Edits happen at or after the start of the line being wrapped, so starts already
 * recorded stay valid.
 */
#include "bio/text_layout.h"

#include "bio/bio_document.h"

#include <cctype>

namespace qrv::bio {

bool is_line_end(char c) {
    return c == kHardBreak || c == kSoftSpace || c == kSoftInWord;
}

namespace {

// The standard classification of the C locale; bytes above 127 are word characters.
bool is_space(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 128 && std::isspace(u) != 0;
}
bool is_punct(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 128 && std::ispunct(u) != 0;
}

} // namespace

std::string_view line_text(std::string_view text, std::size_t start) {
    std::size_t end = start;
    while (end < text.size() && !is_line_end(text[end])) {
        ++end;
    }
    return text.substr(start, end - start);
}

std::size_t textfield_wrap_line(std::string& text, std::size_t start, int width,
                                const WidthFn& measure) {
    // Visible lines below the end of the text all get the text's length as their start.
    if (start >= text.size()) {
        return start;
    }
    auto width_of = [&](std::size_t a, std::size_t b) {
        return measure(std::string_view(text).substr(a, b - a));
    };
    std::size_t p = start;
    int state = 0;
    bool have_break = false;
    std::size_t brk = 0;
    int w = 0;
    bool at_hard_break = false;
    for (;;) {
        if (p >= text.size()) {
            w = width_of(start, p);
            break;
        }
        char c = text[p];
        if (c == kSoftInWord) {
            // A run already too wide keeps this old mark, which the wrap of a following line
            // meets; otherwise the mark goes and the word it split is scanned as one again.
            if (p > start + 1) {
                w = width_of(start, p - 1);
                if (w > width) {
                    p = p - 1;
                    break;
                }
            }
            text.erase(p, 1);
            continue;
        }
        if (c == kSoftSpace) {
            text[p] = ' ';
            c = ' ';
        }
        if (c == kHardBreak) {
            w = width_of(start, p);
            ++p;
            at_hard_break = true;
            break;
        }
        if (state == 0) {
            if (is_space(c)) {
                ++p;
                continue;
            }
            state = 1;
        }
        if (state == 1) {
            if (is_punct(c)) {
                ++p;
                continue;
            }
            state = 2;
        }
        if (state == 2) {
            if (!is_space(c) && !is_punct(c)) {
                ++p;
                continue;
            }
            state = 3;
        }
        // state 3: punctuation after the word, then the measure at the next character.
        if (is_punct(c)) {
            ++p;
            continue;
        }
        // Measured without the character at p, so a space that becomes the break takes no width.
        w = width_of(start, p);
        if (w > width) {
            break;
        }
        have_break = true;
        brk = p;
        state = 0;
    }
    if (w <= width) {
        return p;
    }
    // At 10 pixels a character and a width of 80, "hello big world" fits up to offset 5 (50) but
    // not 9 (90): the space at 5 becomes the soft break and the next line starts at 6.
    if (have_break) {
        if (text[brk] == ' ') {
            text[brk] = kSoftSpace;
        } else {
            text.insert(brk, 1, kSoftInWord);
        }
        return brk + 1;
    }
    // One word wider than the field: split it before the first character that does not fit
    // (at least one character stays on the line, so the layout always moves on).
    if (at_hard_break) {
        // p stands past the hard break here; stepping back keeps the new mark in front of it.
        --p;
    }
    while (p > start + 1 && width_of(start, p) > width) {
        --p;
    }
    text.insert(p, 1, kSoftInWord);
    return p + 1;
}

std::vector<std::size_t> textfield_layout_lines(std::string& text, int lines, int width,
                                                const WidthFn& measure) {
    std::vector<std::size_t> starts(static_cast<std::size_t>(lines) + 1, 0);
    std::size_t pos = 0;
    for (int i = 0; i < lines; ++i) {
        starts[i] = pos;
        pos = textfield_wrap_line(text, pos, width, measure);
    }
    starts[lines] = pos;
    return starts;
}

} // namespace qrv::bio
