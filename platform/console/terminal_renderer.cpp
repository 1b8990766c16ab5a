/*
 * Compares the wanted screen with a copy of what was last drawn and appends the escape sequences
 * and glyphs that bring the terminal up to date. render() chooses between a message and the cells;
 * each cell goes through put_cell(), which moves the cursor and changes the style only where the
 * tracked state differs. That tracking holds only while the appended bytes reach the terminal
 * complete and in order. The cursor is handled last, since drawing cells moves it.
 */
#include "platform/console/terminal_renderer.h"

#include <cstdio>

#include "platform/video/cp437.h"

namespace qrv::console {

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to ANSI order (black,
// red, green, yellow, blue, magenta, cyan, white).
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void append_number(std::string& out, int n) {
    out += std::to_string(n);
}

} // namespace

// In colour, attribute 0x1E gives foreground 6, which maps to 3 plus 8 for bright, so 11, and
// background 1, which maps to 4. In monochrome both colours stay -1, so the terminal's own colours
// are used and only the flags speak.
TerminalRenderer::Style TerminalRenderer::style_for(std::uint8_t attr, bool monochrome) {
    Style s;
    s.blink = (attr & 0x80) != 0;
    if (!monochrome) {
        s.fg = kPcToAnsi[attr & 7] + ((attr & 8) ? 8 : 0);
        s.bg = kPcToAnsi[(attr >> 4) & 7];
        return s;
    }
    const int fg = attr & 7;
    const int bg = (attr >> 4) & 7;
    // Black on black shows nothing whatever the bright and blink bits say, so such attributes all
    // get one and the same style.
    if (fg == 0 && bg == 0) {
        s.hidden = true;
        s.blink = false;
        return s;
    }
    s.bold = (attr & 8) != 0;
    if (fg == 0 && bg == 7) {
        s.reverse = true;
    } else if (fg == 1 && bg == 0) {
        // Only foreground 1 on background 0 is underlined; 0x09 is therefore bold and underlined.
        s.underline = true;
    }
    return s;
}

// Starts from a new renderer, whose style is the reset state. An attribute that equals that state,
// such as 0x07 in monochrome, gives an empty string.
std::string TerminalRenderer::sgr_for(std::uint8_t attr, bool monochrome) {
    TerminalRenderer r;
    std::string out;
    r.set_style(style_for(attr, monochrome), out);
    return out;
}

void TerminalRenderer::set_style(const Style& s, std::string& out) {
    if (s == style_) {
        return;
    }
    std::string params;
    auto add = [&](int n) {
        if (!params.empty()) {
            params.push_back(';');
        }
        append_number(params, n);
    };
    const Style& o = style_;
    // Flags are only ever added one by one; dropping one, or going back to a default colour, takes
    // a full reset. The base is then empty, so everything still wanted is sent again: from bold
    // and underline to underline alone gives "0;4".
    const bool reset = (o.bold && !s.bold) || (o.underline && !s.underline) ||
                       (o.reverse && !s.reverse) || (o.blink && !s.blink) ||
                       (o.hidden && !s.hidden) || (o.fg >= 0 && s.fg < 0) ||
                       (o.bg >= 0 && s.bg < 0);
    const Style base = reset ? Style{} : o;
    if (reset) {
        add(0);
    }
    if (s.bold && !base.bold) {
        add(1);
    }
    if (s.underline && !base.underline) {
        add(4);
    }
    if (s.blink && !base.blink) {
        add(5);
    }
    if (s.reverse && !base.reverse) {
        add(7);
    }
    if (s.fg >= 0 && s.fg != base.fg) {
        // Colour 3 becomes 33 and colour 11 becomes 93.
        add(s.fg < 8 ? 30 + s.fg : 90 + s.fg - 8);
    }
    if (s.bg >= 0 && s.bg != base.bg) {
        add(40 + s.bg);
    }
    // The list is empty when plain text turns hidden. The bare "m" is then a reset, which fits, as
    // a hidden style has no other flags or colours.
    out += "\x1b[";
    out += params;
    out += 'm';
    style_ = s;
}

// Takes screen coordinates, adds the origin and sends positions counted from 1. With origin 3,10,
// row 10 and column 20 become "14;31H". The column is left out when it is the terminal's first.
void TerminalRenderer::move_to(int row, int col, std::string& out) {
    const int tr = origin_row_ + row;
    const int tc = origin_col_ + col;
    if (tr == cur_row_ && tc == cur_col_) {
        return;
    }
    out += "\x1b[";
    append_number(out, tr + 1);
    if (tc > 0) {
        out.push_back(';');
        append_number(out, tc + 1);
    }
    out.push_back('H');
    cur_row_ = tr;
    cur_col_ = tc;
}

void TerminalRenderer::put_cell(int row, int col, video::Cell c, bool monochrome,
                                std::string& out) {
    move_to(row, col, out);
    const Style s = style_for(video::cell_attr(c), monochrome);
    set_style(s, out);
    if (s.hidden) {
        out.push_back(' ');
    } else {
        video::append_utf8(out, video::cp437_to_unicode(video::cell_char(c)));
    }
    // The cell itself is kept, not its style, so render() can compare it directly with the video
    // cells.
    shown_[static_cast<std::size_t>(row * video::kTextCols + col)] = c;
    // With autowrap off the cursor stays in the last column; elsewhere it moved one right.
    if (cur_col_ + 1 >= size_.cols) {
        // Marking the position unknown forces a full move before the next cell. This happens only
        // when the screen reaches the terminal's right edge, as at 80 columns.
        cur_row_ = cur_col_ = -1;
    } else {
        ++cur_col_;
    }
}

// Autowrap goes off because a character in the bottom right corner could otherwise scroll the
// screen.
std::string TerminalRenderer::enter_sequence() const {
    return features_.enter_alt_screen + "\x1b[?7l\x1b[0m\x1b[2J";
}

std::string TerminalRenderer::leave_sequence() const {
    std::string s = "\x1b[0m";
    if (features_.cursor_style) {
        s += "\x1b[0 q";
    }
    s += features_.show_cursor;
    s += "\x1b[?7h";
    s += features_.leave_alt_screen;
    return s;
}

void TerminalRenderer::render_message(const std::string& text, TerminalGeometry size,
                                      std::string& out) {
    if (!valid_ && size_.rows == size.rows && size_.cols == size.cols && message_ == text) {
        return; // the same message is up already
    }
    out += "\x1b[0m\x1b[2J\x1b[H";
    out += features_.hide_cursor;
    // Wrapped by hand at the terminal's width, since autowrap is off.
    int col = 0;
    // Rows count from 1 here. Each byte is taken as one column, so the text must be plain ASCII.
    // At 40 columns the 41st character starts row 2.
    int row = 1;
    for (char ch : text) {
        if (col >= size.cols) {
            ++row;
            col = 0;
            out += "\x1b[" + std::to_string(row) + "H";
        }
        out.push_back(ch);
        ++col;
    }
    style_ = Style{};
    cur_row_ = cur_col_ = -1;
    cursor_visible_ = 0;
    // The screen is no longer on the terminal, so the next frame with cells must be a full one.
    valid_ = false;
    size_ = size;
    message_ = text;
}

void TerminalRenderer::render(const video::Video& video, TerminalGeometry size, std::string& out) {
    if (!video.text_mode()) {
        char buf[128];
        std::snprintf(buf, sizeof buf,
                      "Video mode %02Xh is a graphics mode, which a terminal cannot show. Run "
                      "the program with QRV_DISPLAY=window.",
                      video.mode());
        render_message(buf, size, out);
        return;
    }
    if (size.rows < video::kTextRows || size.cols < video::kTextCols) {
        render_message("This screen needs a terminal of 80 columns and 25 lines; this one has " +
                           std::to_string(size.cols) + " columns and " + std::to_string(size.rows) +
                           " lines.",
                       size, out);
        return;
    }
    const bool monochrome = video.mode() == video::kModeText80Mono || !features_.colour;
    const bool full =
        !valid_ || size.rows != size_.rows || size.cols != size_.cols || monochrome != monochrome_;
    if (full) {
        size_ = size;
        monochrome_ = monochrome;
        // A 31 by 100 terminal gives origin 3,10. An odd spare row or column falls to the bottom
        // or right.
        origin_row_ = (size.rows - video::kTextRows) / 2;
        origin_col_ = (size.cols - video::kTextCols) / 2;
        out += "\x1b[0m\x1b[2J";
        // Has to match the reset just sent, or set_style() would leave out codes that are needed.
        style_ = Style{};
        cur_row_ = cur_col_ = -1;
        cursor_style_ = -1;
        cursor_visible_ = -1; // unknown: set again below
        message_.clear();
    }
    const video::TextScreen& text = video.text();
    const auto& cells = text.cells();
    for (int row = 0; row < video::kTextRows; ++row) {
        for (int col = 0; col < video::kTextCols; ++col) {
            const auto i = static_cast<std::size_t>(row * video::kTextCols + col);
            if (!full && cells[i] == shown_[i]) {
                continue;
            }
            // A short run of unchanged cells in the current style costs less to write again than
            // a cursor move over it.
            if (!full && cur_row_ == origin_row_ + row && cur_col_ >= origin_col_) {
                // After drawing column 10 the cursor is at 11. If column 13 is next to change, the
                // gap is 2, and two characters are shorter than any move.
                const int from = cur_col_ - origin_col_;
                const int gap = col - from;
                bool cheap = gap > 0 && gap <= 3;
                for (int k = from; cheap && k < col; ++k) {
                    const video::Cell g =
                        cells[static_cast<std::size_t>(row * video::kTextCols + k)];
                    // Printable ASCII is one byte in UTF-8, and an equal style needs no SGR, so
                    // each cell of the gap costs exactly one byte. The whole gap is checked before
                    // any of it is written.
                    cheap = style_for(video::cell_attr(g), monochrome) == style_ &&
                            video::cell_char(g) >= 0x20 && video::cell_char(g) < 0x7F;
                }
                for (int k = from; cheap && k < col; ++k) {
                    put_cell(row, k, cells[static_cast<std::size_t>(row * video::kTextCols + k)],
                             monochrome, out);
                }
            }
            put_cell(row, col, cells[i], monochrome, out);
        }
    }
    valid_ = true;
    render_cursor(text, out);
}

void TerminalRenderer::render_cursor(const video::TextScreen& text, std::string& out) {
    const bool on_page = text.cursor_row() >= 0 && text.cursor_row() < video::kTextRows &&
                         text.cursor_col() >= 0 && text.cursor_col() < video::kTextCols;
    const bool visible = text.cursor_visible() && on_page;
    if (!visible) {
        // An unknown state (-1) also sends the hide sequence.
        if (cursor_visible_ != 0) {
            out += features_.hide_cursor;
            cursor_visible_ = 0;
        }
        return;
    }
    if (features_.cursor_style) {
        // A shape filling at least half the character cell shows as a block, a thinner one as
        // an underline; both blink, as the adapter's cursor does.
        const int start = (text.cursor_shape() >> 8) & 0x1F;
        const int end = text.cursor_shape() & 0x1F;
        const int cell_lines = monochrome_ ? 14 : 8;
        // On 8 lines, shape 0x0607 covers 2 lines, and 4 < 8 gives the underline (3). Shape 0x0105
        // covers 5, and 10 >= 8 gives the block (1). A start below the end line's number is needed
        // for a tall shape; a reversed range counts as thin.
        const int style = (end - start + 1) * 2 >= cell_lines ? 1 : 3;
        if (style != cursor_style_) {
            out += "\x1b[" + std::to_string(style) + " q";
            cursor_style_ = style;
        }
    }
    // The move comes before showing, so the cursor does not appear at the place last drawn.
    move_to(text.cursor_row(), text.cursor_col(), out);
    if (cursor_visible_ != 1) {
        out += features_.show_cursor;
        cursor_visible_ = 1;
    }
}

} // namespace qrv::console
