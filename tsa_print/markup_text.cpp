/*
 * Lays out marked-up text line by line and hands each finished line to a TextTarget.
 * lay_draw_text_on reads a code group at the front of the text, then lets lay_next_line cut off
 * one line, and repeats with the rest until nothing is left. The two share the rule that a "|"
 * ends a line but stays in the rest, where the next round finds it as the start of a group. Widths
 * are measured in the slot that is current at that moment, so a slot change takes effect from the
 * next line.
 */
#include "tsa_print/markup_text.h"

namespace qrv::tsaxprnt {

namespace {

bool is_punctuation(char c) {
    // The cast keeps bytes above 127 from turning negative where char is signed; they count as
    // word characters here.
    const auto u = static_cast<unsigned char>(c);
    return u > 32 && u < 127 && !(u >= '0' && u <= '9') && !(u >= 'A' && u <= 'Z') &&
           !(u >= 'a' && u <= 'z');
}

} // namespace

std::string_view lay_next_line(std::string& out, std::string_view text, int width,
                               const WidthFn& measure) {
    out.clear();
    if (text.empty()) {
        return text;
    }
    // True while the scan is inside a word. The first blank after a word is the possible break;
    // further blanks and punctuation do not start a new word. In "a - b" the break is thus the
    // blank before the dash, and "- b" moves to the next line together.
    bool in_word = true;
    std::size_t last_break = std::string_view::npos;
    std::size_t i = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r' || c == '|') {
            break;
        }
        if (c == ' ') {
            if (in_word) {
                // The whole prefix is measured, not the sum of its words. When it is too wide,
                // last_break still points to the end of the previous word, which did fit.
                if (measure(text.substr(0, i)) > width) {
                    overflow = true;
                    break;
                }
                last_break = i;
                in_word = false;
            }
        } else if (!in_word && !is_punctuation(c)) {
            in_word = true;
        }
    }
    if (!overflow && measure(text.substr(0, i)) <= width) {
        out.assign(text.substr(0, i));
        // One line-end character is consumed, so "\r\n" yields the line and then an empty one. A
        // "|" is left in place for the caller.
        if (i < text.size() && (text[i] == '\n' || text[i] == '\r')) {
            ++i;
        }
        return text.substr(i);
    }
    // With a width of 5 and one unit per character, "ab cd ef" breaks at index 5: "ab cd" goes out
    // and "ef" remains. Just the one blank at the break is dropped.
    if (last_break != std::string_view::npos) {
        out.assign(text.substr(0, last_break));
        return text.substr(last_break + 1);
    }
    // One word wider than the box: cut inside it, keeping at least one character so that the
    // text always gets shorter.
    std::size_t n = i;
    while (n > 1 && measure(text.substr(0, n)) > width) {
        --n;
    }
    n = std::max<std::size_t>(n, 1);
    out.assign(text.substr(0, n));
    return text.substr(n);
}

DrawTextResult lay_draw_text_on(TextTarget& target, int x, int y, int width, int colour,
                                std::string_view text, int offset_pt) {
    DrawTextResult result;
    // The target works in decipoints, the caller in points.
    const int x_dp = (x + offset_pt) * 10;
    int y_dp = y * 10;
    const int w_dp = width * 10;
    Align align = Align::centre;
    target.select_slot(kSlotS, w_dp);
    const WidthFn measure = [&target](std::string_view s) { return target.string_width(s); };
    std::string line;
    while (!text.empty()) {
        if (text.front() == '|') {
            // An unclosed group swallows the rest of the text as codes, and nothing more is drawn.
            // For "|<T|" the end is at 3 and the group is the two characters "<T"; letters without
            // a meaning are ignored.
            std::size_t end = text.find('|', 1);
            const std::string_view group =
                text.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
            for (char c : group) {
                switch (c) {
                case '<':
                    align = Align::left;
                    break;
                case '=':
                    align = Align::centre;
                    break;
                case '>':
                    align = Align::right;
                    break;
                case 'T':
                    target.select_slot(kSlotT, w_dp);
                    break;
                case 'X':
                    target.select_slot(kSlotX, w_dp);
                    break;
                case 'S':
                    target.select_slot(kSlotS, w_dp);
                    break;
                default:
                    break;
                }
            }
            text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
            if (text.empty()) {
                break;
            }
        }
        text = lay_next_line(line, text, target.wrap_width(), measure);
        if (!line.empty()) {
            const int rc =
                target.add_line(x_dp, y_dp, w_dp, align, static_cast<std::uint8_t>(colour), line);
            // The first error is kept, and the following lines are still laid out so that y_pt
            // stays right.
            if (rc != 0 && result.error == 0) {
                result.error = rc;
            }
            y_dp += target.line_height_pt() * 10;
        } else {
            // An empty line moves down by the point size, not by the line height.
            y_dp += target.point_size() * 10;
        }
    }
    result.y_pt = (y_dp + 9) / 10;
    return result;
}

} // namespace qrv::tsaxprnt
