#pragma once
// Cell, cursor and scroll services of the text screen (rows 0-24, columns 0-79). A cell is
// attribute << 8 | character. Positions are signed: whatever falls outside the screen is not
// written, and reads there give a blank cell.

#include <cstdint>

namespace qrv {

struct VideoState {
    int mono = 0;                   // 1 on a monochrome adapter
    uint16_t cursor_shape = 0x0607; // the normal cursor shape

    // The state at program start; test fixtures call it before each case.
    void reset() { *this = VideoState{}; }
};
extern VideoState g_video_state;
extern int& g_mono;
extern uint16_t& g_cursor_shape;

inline constexpr uint16_t CURSOR_HIDDEN = 0x2000;
inline constexpr uint16_t CURSOR_HIDDEN_WRITE = 0x2800;

// Keeps video modes 2, 3 and 7; any other mode is replaced by mode 3 (80x25 colour text).
void vid_ensure_text_mode();
void scr_text_mode();

void vid_set_cursor(int row, int col);
// Returns the cursor shape; row and col receive the position (either may be null).
uint16_t vid_get_cursor(int* row, int* col);
// Returns the previous shape.
uint16_t vid_set_cursor_shape(uint16_t shape);

uint16_t vid_read_cell();
// Writes the character keeping the cell's attribute and moves one column right.
void vid_write_char(uint8_t ch);
// Writes character and attribute at the cursor; the cursor stays.
void vid_write_char_attr(uint8_t attr, uint8_t ch);
void vid_write_char_attr_n(uint8_t attr, uint8_t ch, int n);
// Writes n copies keeping the attributes; the cursor stays.
void vid_repeat_char(uint8_t ch, int n);
void vid_write_spaces(int n);
// Writes the text with vid_write_char, the cursor hidden meanwhile.
void vid_write_string(const char* text);
void vid_highlight_cells(int n);
void vid_unhighlight_cells(int n);
void vid_set_cells_attr(int n, uint8_t attr);
void vid_cursor_right();
void vid_cursor_left();
void vid_scroll_window(int top, int left, int bottom, int right, uint8_t attr, int lines);
void vid_clear_screen(uint8_t attr);
// Reads the rectangle's cells row by row into buffer (height x width cells).
void vid_save_rect(uint16_t* buffer, int row, int col, int height, int width);
void vid_restore_rect(const uint16_t* buffer, int row, int col, int height, int width);

// Writes a number text right to left so that its last character lands at the cursor: first
// (wanted - present) '0' characters when zero_fill is set and more decimals are wanted than the
// text has, then the text from its last character to its first, with a ',' before every third
// digit of the integer part (never before a leading '-'). The cursor is hidden meanwhile and put
// back where it was.
void vid_write_number(const char* last, int length, int decimals_wanted, int decimals_present,
                      int zero_fill);

// Exchanges n bytes of two buffers.
void mem_swap(void* a, void* b, unsigned n);
// Puts a character device handle into raw mode. The host's devices pass every byte unchanged
// already, so there is nothing to switch; the call stays for the callers that make it.
void dev_set_raw_mode(int handle);
// The do-nothing hook of tables.
void lib_nop();

} // namespace qrv
