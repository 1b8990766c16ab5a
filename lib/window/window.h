#pragma once
// Windows: static records that give a rectangle, a colour, a frame and two hooks. Opening a window
// saves the cells it covers, draws it and pushes it on the window stack; closing the top window
// puts the saved cells back and re-activates the window below. Text output is positioned relative
// to the top window.
//
// Geometry is signed. Nothing a window draws, and no text written through these routines, lands
// outside the screen or outside the area the window saved.

#include <array>
#include <cstdint>
#include <vector>

namespace qrv {

// Type bit 7: the position and size give the interior, the border lies outside it.
inline constexpr uint8_t WIN_OUTSIDE_BORDER = 0x80;
inline constexpr uint8_t WIN_TYPE_BACKDROP = 0;
inline constexpr uint8_t WIN_TYPE_MESSAGE = 8;

// State bits.
inline constexpr uint8_t WIN_HAS_BUFFER = 0x01;
inline constexpr uint8_t WIN_OPEN = 0x02;
inline constexpr uint8_t WIN_ON_TOP = 0x04;
inline constexpr uint8_t WIN_SHADOWED = 0x08;

// Frame slots: top-left, top-right, bottom-left, bottom-right, vertical, horizontal; character
// in the low byte. Bit 0 of the high byte of the first slot lets a type-bit-7 window take a
// shadow.
enum FrameSlot { FRAME_TL, FRAME_TR, FRAME_BL, FRAME_BR, FRAME_V, FRAME_H };
inline constexpr uint16_t FRAME_SHADOW_BIT = 0x0100;

struct Frame {
    uint16_t slot[6];
};
inline constexpr Frame FRAME_NONE{{0, 0, 0, 0, 0, 0}};
inline constexpr Frame FRAME_DOUBLE{{0xC9, 0xBB, 0xC8, 0xBC, 0xBA, 0xCD}};
inline constexpr Frame FRAME_SINGLE{{0xDA, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4}};
inline constexpr Frame FRAME_SINGLE_SHADOW{{0xDA | FRAME_SHADOW_BIT, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4}};

using WinHook = void (*)();

struct Window {
    uint8_t type = 0;
    int left = 0;
    int top = 0;
    int height = 0;
    int width = 0;
    const uint16_t* colour = nullptr; // the attribute, normally a configuration colour slot
    WinHook on_open = nullptr;        // after the window is drawn and pushed
    WinHook on_reactivate = nullptr;  // when it becomes the top again
    Frame frame = FRAME_NONE;
    uint16_t save_slot = 0; // 1-based save buffer number, 0 for none
    uint8_t state = 0;
    uint16_t saved_cursor = 0; // row << 8 | column when the window was drawn
};

// Window error codes.
inline constexpr int WIN_OK = 0;
inline constexpr int WIN_ERR_EMPTY = 1;
inline constexpr int WIN_ERR_NOMEM = 2;
inline constexpr int WIN_ERR_OPEN = 4;
inline constexpr int WIN_ERR_NULL = 5;
inline constexpr int WIN_ERR_FULL = 6;

inline constexpr int WIN_MAX_DEPTH = 20;
inline constexpr int WIN_MAX_BUFFERS = 21;

// The text of a window error code ("" for 0).
const char* win_error_text(int code);

// A rectangle in screen coordinates.
struct WinRect {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    bool contains(int row, int col) const {
        return row >= top && row < top + height && col >= left && col < left + width;
    }
};

// The window stack's state: the open windows from the bottom up, the save buffers (their cells
// are taken from the heap budget) and the shadow attribute once it has been looked up.
struct WindowState {
    struct SaveBuffer {
        std::vector<uint16_t> cells; // empty: the slot is free
        WinRect rect;                // the rectangle the cells were saved from
    };
    std::array<SaveBuffer, WIN_MAX_BUFFERS> buffers;
    std::array<Window*, WIN_MAX_DEPTH> stack{};
    int depth = 0;
    int shadow_attr = -1; // -1 until the first shadow is drawn

    // The state at program start: no window on the stack, every save buffer given back to the
    // heap budget, the shadow attribute looked up again. The screen and the window records are
    // not touched. Test fixtures call it before and after each case.
    void reset();
};
extern WindowState g_window_state;

// Whether the window gets a shadow instead of its frame on the current display.
bool win_takes_shadow(const Window& w);
// The rectangle the window covers (with border and shadow) when drawn now.
WinRect win_outer_rect(const Window& w);
// The part inside the border as the window was drawn (or would be drawn now when it is not open),
// in coordinates relative to the window (the win_goto origin).
WinRect win_inner_rect(const Window& w);

int win_open(Window* w);
// Allocates the window's save buffer without opening it (the message box keeps one from start-up
// so that it can open when memory is short).
int win_alloc_save(Window* w);
int win_close();
int win_close_keep();
int win_free(Window* w);
int win_draw(Window* w);
int win_push(Window* w);
int win_pop();
Window* win_top();
// True when the window is open (and so on the stack).
bool win_is_open(const Window* w);
int win_depth();
void win_swap_top();

// Number of save buffers in use (for tests).
int win_buffers_in_use();

} // namespace qrv
