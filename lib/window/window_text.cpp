/*
 * Translates window-relative positions to screen positions and writes text at the video cursor.
 * Text output passes through win_put_char, which clips against the top window's outer rectangle,
 * while win_clear_rect clips its own corners. The shared state is the window stack and the cursor,
 * so a caller places the cursor with win_goto before writing, and each routine looks up the top
 * window anew.
 */
#include "lib/window/window_text.h"

#include "lib/bios/video.h"
#include "lib/window/screen_settings.h"

#include <algorithm>
#include <cstring>

namespace qrv {

namespace {

// Only the low byte of the first slot counts: FRAME_SHADOW_BIT alone (0x0100) does not make a
// frame.
bool framed(const Window& w) {
    return (w.frame.slot[FRAME_TL] & 0xFF) != 0;
}

// Reads through the pointer at each call, so a changed colour slot takes effect at the next use; a
// null pointer gives 0x07.
uint8_t colour_of(const Window& w) {
    return static_cast<uint8_t>(w.colour ? *w.colour : 0x07);
}

} // namespace

int win_goto(int row, int col) {
    const Window* w = win_top();
    if (!w) {
        return 1;
    }
    vid_set_cursor(row + w->top, col + w->left);
    return 0;
}

int win_get_cursor(int* row, int* col) {
    const Window* w = win_top();
    if (!w) {
        return 1;
    }
    int r = 0;
    int c = 0;
    vid_get_cursor(&r, &c);
    if (row) {
        *row = r - w->top;
    }
    if (col) {
        *col = c - w->left;
    }
    return 0;
}

void win_put_char(char ch) {
    const Window* w = win_top();
    int row = 0;
    int col = 0;
    vid_get_cursor(&row, &col);
    if (!w || win_outer_rect(*w).contains(row, col)) {
        vid_write_char(static_cast<uint8_t>(ch));
    } else {
        // The cursor still advances, so clipped text keeps its columns: in a window covering
        // columns 10 to 19, a text started at column 8 shows from its third character.
        vid_set_cursor(row, col + 1);
    }
}

void win_puts(std::string_view text) {
    for (char ch : text) {
        win_put_char(ch);
    }
}

int win_vprintf(std::string_view format, std::span<const FmtArg> args) {
    return txt_vformat([](char ch) { win_put_char(ch); }, format, args);
}

void win_put_inside(int row, int col, std::string_view text) {
    const Window* w = win_top();
    if (!w) {
        return;
    }
    const WinRect in = win_inner_rect(*w);
    // Columns left up to the inner right edge: left 1, width 10 and col 4 give 7. The cut is
    // needed here because win_put_char would let the text run over the frame. A negative room is
    // clamped to an empty text.
    const int room = in.left + in.width - col;
    win_goto(row, col);
    win_puts(
        text.substr(0, static_cast<size_t>(std::clamp(room, 0, static_cast<int>(text.size())))));
}

void win_put_items(const ScreenItem* items) {
    if (!items) {
        return;
    }
    for (const ScreenItem* it = items; it->row >= 0; ++it) {
        win_goto(it->row, it->col);
        // An item with a null text only moves the cursor.
        if (it->text) {
            win_puts(it->text);
        }
    }
}

int win_put_wrapped(const char* text) {
    const Window* w = win_top();
    if (!w || !text || !*text) {
        return 0;
    }
    const int usable = w->width - (scr_display_type() == DISPLAY_COLOR ? 3 : 2);
    const WinRect inner = win_inner_rect(*w);
    const int last_row = inner.top + inner.height - 1;
    int row = 0;
    int col = 0;
    win_get_cursor(&row, &col);
    const int length = static_cast<int>(std::strlen(text));
    int start = 0;
    bool first = true;
    while (start < length && row <= last_row) {
        // A first line that starts beyond column 1 loses the columns before it: usable 20 and col
        // 5 give 16. The minimum of 1 makes each pass consume text, so the loop ends in a very
        // narrow window too.
        const int room = std::max(1, usable - (first && col > 1 ? col - 1 : 0));
        const int remaining = length - start;
        if (remaining <= room) {
            win_puts(std::string_view(text + start, static_cast<size_t>(remaining)));
            break;
        }
        // The character at start + room is the first that does not fit: a blank or hyphen there
        // or before it (after the line's first character) ends the line.
        int cut = -1;
        // Since remaining > room, text[start + room] exists. With "one two" and room 5 the search
        // goes back from 'w' to the blank at 3, writes "one" and continues at 4.
        for (int i = start + room; i > start; --i) {
            if (text[i] == ' ' || text[i] == '-') {
                cut = i;
                break;
            }
        }
        if (cut >= 0) {
            win_puts(std::string_view(text + start, static_cast<size_t>(cut - start)));
            start = cut + 1;
        } else {
            win_puts(std::string_view(text + start, static_cast<size_t>(room)));
            start += room;
        }
        first = false;
        vid_cursor_next_line();
        // The row read back is what stops the loop after last_row; col no longer matters once
        // first is false.
        win_get_cursor(&row, &col);
    }
    return 1;
}

void win_clear() {
    const Window* w = win_top();
    if (!w) {
        return;
    }
    const WinRect in = win_inner_rect(*w);
    // The corners are inclusive, hence the - 1.
    win_clear_rect(in.top, in.left, in.top + in.height - 1, in.left + in.width - 1, 0);
}

int win_clear_rect(int top, int left, int bottom, int right, int lines) {
    const Window* w = win_top();
    if (!w) {
        return 1;
    }
    const WinRect o = win_outer_rect(*w);
    // Corners become screen coordinates first and are then limited to the covered area, so a
    // rectangle that is too large is trimmed rather than refused.
    const int t = std::max(top + w->top, o.top);
    const int l = std::max(left + w->left, o.left);
    const int b = std::min(bottom + w->top, o.top + o.height - 1);
    const int r = std::min(right + w->left, o.left + o.width - 1);
    vid_scroll_window(t, l, b, r, colour_of(*w), lines);
    return 0;
}

int vid_cursor_next_line() {
    const Window* w = win_top();
    if (!w) {
        return 1;
    }
    int row = 0;
    win_get_cursor(&row, nullptr);
    win_goto(row + 1, framed(*w) ? 1 : 0);
    return 0;
}

} // namespace qrv
