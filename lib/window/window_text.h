#pragma once
// Text output relative to the top window. Every character goes through win_put_char, which writes
// only inside the area the top window covers (its frame included) and otherwise just moves the
// cursor on; with no window open the screen's edges are the only limit.

#include "lib/text/txt_format.h"
#include "lib/window/window.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace qrv {

// A text placement; lists of them end with a negative row.
struct ScreenItem {
    int16_t row;
    int16_t col;
    const char* text;
};

// Cursor to row + the top window's top row, column + its left column. 1 when no window is open.
int win_goto(int row, int col);
// The cursor relative to the top window. 1 when no window is open.
int win_get_cursor(int* row, int* col);

// Writes one character at the cursor (keeping the cell's attribute) and moves right.
void win_put_char(char ch);
// Writes a text with win_put_char.
void win_puts(std::string_view text);
// Formatted output at the cursor through the library formatter.
int win_vprintf(std::string_view format, std::span<const FmtArg> args);
template <typename... Args>
int win_printf(std::string_view format, Args&&... args) {
    const FmtArg list[] = {FmtArg(std::forward<Args>(args))..., FmtArg(0)};
    return win_vprintf(format, std::span<const FmtArg>(list, sizeof...(Args)));
}

// Writes the text at row, col of the top window, cut where it would leave the window's inside.
void win_put_inside(int row, int col, std::string_view text);

// Writes each text at its position relative to the top window.
void win_put_items(const ScreenItem* items);

// Word-wrapped output from the cursor: a line that does not fit is broken at its last blank or
// hyphen (not written), or cut when it has none; each further line starts on the next row of the
// window; output stops at the window's last row. 0 for an empty text or no window, else 1.
int win_put_wrapped(const char* text);

// Clears the inside of the top window as it was drawn (inside the frame, or left of and above
// the shadow).
void win_clear();
// Scrolls the rectangle (relative to the top window) up (lines > 0), down (< 0) or clears it (0)
// with the window's colour, inside the area the window covers. 1 when no window is open.
int win_clear_rect(int top, int left, int bottom, int right, int lines);

// Cursor to the start of the next line of the top window: column 1 when it has a frame, else 0.
// 1 when no window is open.
int vid_cursor_next_line();

} // namespace qrv
