/*
 * Draws on the text screen through the installed port, one 16-bit cell at a time, attribute in the
 * high byte and character in the low. The port's cursor is the position the routines share: some
 * move it past the cells they touch, others step a local column and leave it alone. Screen edges
 * are not checked here and lines do not wrap; a position off the screen goes to the port as it is.
 * The string and number writers change the cursor shape while drawing and then put it back.
 */
#include "lib/bios/video.h"

#include "lib/bios/bios_port.h"

#include <cstring>
#include <string>

namespace qrv {

VideoState g_video_state;
int& g_mono = g_video_state.mono;
uint16_t& g_cursor_shape = g_video_state.cursor_shape;

namespace {

// The port is looked up at each use, so one installed between two calls takes effect at once.
bios::Port& P() {
    return bios::port();
}

uint16_t make_cell(uint8_t attr, uint8_t ch) {
    return static_cast<uint16_t>(attr << 8 | ch);
}

void cursor(int& row, int& col) {
    P().get_cursor(row, col);
}

// Applies f to the n cells from the cursor moving right, and leaves the cursor after them.
template <typename F>
void each_cell_moving(int n, F f) {
    int row = 0;
    int col = 0;
    cursor(row, col);
    for (int i = 0; i < n; ++i, ++col) {
        // f receives the whole old cell, which lets a caller replace one byte and keep the other.
        P().write_cell(row, col, f(P().read_cell(row, col)));
    }
    P().set_cursor(row, col);
}

} // namespace

void vid_ensure_text_mode() {
    const int mode = P().video_mode();
    // These are the 80-column text modes; a screen already in one of them is not set again, as
    // setting a mode would normally clear it.
    if (mode != 2 && mode != 3 && mode != 7) {
        P().set_video_mode(3);
    }
}

void scr_text_mode() {
    vid_ensure_text_mode();
}

void vid_set_cursor(int row, int col) {
    P().set_cursor(row, col);
}

uint16_t vid_get_cursor(int* row, int* col) {
    int r = 0;
    int c = 0;
    cursor(r, c);
    if (row) {
        *row = r;
    }
    if (col) {
        *col = c;
    }
    return P().cursor_shape();
}

uint16_t vid_set_cursor_shape(uint16_t shape) {
    const uint16_t previous = P().cursor_shape();
    P().set_cursor_shape(shape);
    return previous;
}

uint16_t vid_read_cell() {
    int r = 0;
    int c = 0;
    cursor(r, c);
    return P().read_cell(r, c);
}

void vid_write_char(uint8_t ch) {
    each_cell_moving(1, [ch](uint16_t cell) { return make_cell(cell >> 8, ch); });
}

void vid_write_char_attr(uint8_t attr, uint8_t ch) {
    vid_write_char_attr_n(attr, ch, 1);
}

void vid_write_char_attr_n(uint8_t attr, uint8_t ch, int n) {
    int r = 0;
    int c = 0;
    cursor(r, c);
    // The column is stepped locally, so the cursor stays on the first cell of the run.
    for (int i = 0; i < n; ++i) {
        P().write_cell(r, c + i, make_cell(attr, ch));
    }
}

void vid_repeat_char(uint8_t ch, int n) {
    int r = 0;
    int c = 0;
    cursor(r, c);
    for (int i = 0; i < n; ++i) {
        P().write_cell(r, c + i, make_cell(P().read_cell(r, c + i) >> 8, ch));
    }
}

void vid_write_spaces(int n) {
    vid_repeat_char(' ', n);
}

void vid_write_string(const char* text) {
    if (text == nullptr) {
        return;
    }
    const uint16_t shape = vid_set_cursor_shape(CURSOR_HIDDEN_WRITE);
    // Each byte fills a cell, control codes included: a newline is drawn as a character and does
    // not start a new row.
    for (const char* s = text; *s; ++s) {
        vid_write_char(static_cast<uint8_t>(*s));
    }
    vid_set_cursor_shape(shape);
}

void vid_highlight_cells(int n) {
    // 0x0800 is bit 3 of the attribute, the bright foreground bit: 0x1741 becomes 0x1F41.
    each_cell_moving(n, [](uint16_t cell) { return static_cast<uint16_t>(cell | 0x0800); });
}

void vid_unhighlight_cells(int n) {
    each_cell_moving(n, [](uint16_t cell) { return static_cast<uint16_t>(cell & ~0x0800); });
}

void vid_set_cells_attr(int n, uint8_t attr) {
    each_cell_moving(n, [attr](uint16_t cell) { return make_cell(attr, cell & 0xFF); });
}

void vid_cursor_right() {
    int r = 0;
    int c = 0;
    cursor(r, c);
    P().set_cursor(r, c + 1);
}

void vid_cursor_left() {
    int r = 0;
    int c = 0;
    cursor(r, c);
    P().set_cursor(r, c - 1);
}

void vid_scroll_window(int top, int left, int bottom, int right, uint8_t attr, int lines) {
    P().scroll(top, left, bottom, right, attr, lines);
}

void vid_clear_screen(uint8_t attr) {
    // A line count of 0 clears the window instead of moving it.
    vid_scroll_window(0, 0, 24, 79, attr, 0);
}

// The buffer needs height x width cells and is filled row by row; vid_restore_rect() must get the
// same size to put them back in place.
void vid_save_rect(uint16_t* buffer, int row, int col, int height, int width) {
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            *buffer++ = P().read_cell(row + r, col + c);
        }
    }
}

void vid_restore_rect(const uint16_t* buffer, int row, int col, int height, int width) {
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            P().write_cell(row + r, col + c, *buffer++);
        }
    }
}

void vid_write_number(const char* last, int length, int decimals_wanted, int decimals_present,
                      int zero_fill) {
    if (last == nullptr || length <= 0) {
        return;
    }
    const char* first = last - (length - 1);
    // Built right to left.
    std::string out;
    // out is in reverse order, so the fill zeros go in first to end up rightmost: 12.5 with 2
    // decimals wanted and 1 present is built as 05.21 and shows as 12.50.
    if (zero_fill && decimals_wanted > decimals_present) {
        out.append(static_cast<size_t>(decimals_wanted - decimals_present), '0');
    }
    const bool has_point = std::memchr(first, '.', static_cast<size_t>(length)) != nullptr;
    // Without a point, grouping starts at the last character; otherwise the decimals are copied
    // unchanged until the point has been passed.
    bool in_integer = !has_point;
    int digits = 0;
    for (const char* s = last; s >= first; --s) {
        const char ch = *s;
        if (!in_integer) {
            out += ch;
            in_integer = ch == '.';
            continue;
        }
        if (ch >= '0' && ch <= '9') {
            // The comma is added only when a further digit follows a full group, so -123 gets none
            // before its minus sign, while -123456 becomes -123,456.
            if (digits > 0 && digits % 3 == 0) {
                out += ',';
            }
            ++digits;
        }
        out += ch;
    }
    int row = 0;
    int col = 0;
    const uint16_t shape = vid_get_cursor(&row, &col);
    P().set_cursor_shape(CURSOR_HIDDEN_WRITE);
    for (size_t i = 0; i < out.size(); ++i) {
        // The position is set for every character because vid_write_char() moves the cursor right
        // while the number grows to the left.
        P().set_cursor(row, col - static_cast<int>(i));
        vid_write_char(static_cast<uint8_t>(out[i]));
    }
    P().set_cursor(row, col);
    P().set_cursor_shape(shape);
}

// Exchanges the blocks byte by byte, so it needs no buffer of size n; blocks that partly overlap
// would not come out as a plain exchange.
void mem_swap(void* a, void* b, unsigned n) {
    auto* x = static_cast<unsigned char*>(a);
    auto* y = static_cast<unsigned char*>(b);
    for (unsigned i = 0; i < n; ++i) {
        const unsigned char t = x[i];
        x[i] = y[i];
        y[i] = t;
    }
}

void dev_set_raw_mode(int /*handle*/) {}

void lib_nop() {}

} // namespace qrv
