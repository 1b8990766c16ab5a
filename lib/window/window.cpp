/*
 * Keeps a stack of text windows and the screen cells they cover. Opening a window reserves a save
 * buffer, copies the cells under its outer rectangle, draws it and pushes it; closing copies the
 * cells back, restores the cursor and pops it. The stack and the buffers live in g_window_state,
 * while the Window records belong to the callers and are linked by pointer and slot number, so a
 * record must stay in place while stacked. Windows must close in reverse order of opening, because
 * a buffer also holds parts of the windows below.
 */
#include "lib/window/window.h"

#include "lib/bios/bios_port.h"
#include "lib/bios/heap_budget.h"
#include "lib/bios/video.h"
#include "lib/window/screen_settings.h"

#include <array>
#include <memory>
#include <vector>

namespace qrv {

WindowState g_window_state;

// Gives the bytes of the buffers back to the heap budget before dropping them. Window records are
// not touched, so they may go on claiming to be open or to hold a buffer; is_open and buffer_of
// check such claims against the state.
void WindowState::reset() {
    for (SaveBuffer& b : buffers) {
        heap_give(b.cells.size() * sizeof(uint16_t));
    }
    *this = WindowState{};
}

namespace {

using SaveBuffer = WindowState::SaveBuffer;

// Looks at the character byte, so it says whether there is a frame to draw. frame_slot_set looks
// at the whole word, flag bits included.
bool has_frame(const Window& w) {
    return (w.frame.slot[FRAME_TL] & 0xFF) != 0;
}
bool frame_slot_set(const Window& w) {
    return w.frame.slot[FRAME_TL] != 0;
}

// The colour is read through the pointer at drawing time, so a changed setting shows at the next
// draw. A null pointer gives grey on black.
uint8_t colour_of(const Window& w) {
    return static_cast<uint8_t>(w.colour ? *w.colour : 0x07);
}

// Open and on the stack (a record whose state says open but that is not stacked was left behind
// by a stack that was forgotten, and counts as closed).
bool is_open(const Window& w) {
    if (!(w.state & WIN_OPEN)) {
        return false;
    }
    for (int i = 0; i < g_window_state.depth; ++i) {
        if (g_window_state.stack[static_cast<size_t>(i)] == &w) {
            return true;
        }
    }
    return false;
}

// An open window answers from the flag set when it was drawn, so a later change of display type
// does not alter its rectangles. For a closed one the answer is what the next draw would choose.
bool drawn_with_shadow(const Window& w) {
    return (w.state & WIN_OPEN) ? (w.state & WIN_SHADOWED) != 0 : win_takes_shadow(w);
}

// Slots count from 1, and 0 means none. An empty cell vector also yields null, which covers a
// record whose slot was dropped by a reset.
SaveBuffer* buffer_of(const Window& w) {
    if (!(w.state & WIN_HAS_BUFFER) || w.save_slot < 1 || w.save_slot > WIN_MAX_BUFFERS) {
        return nullptr;
    }
    SaveBuffer* b = &g_window_state.buffers[w.save_slot - 1u];
    return b->cells.empty() ? nullptr : b;
}

void release_buffer(Window& w) {
    if (SaveBuffer* b = buffer_of(w)) {
        heap_give(b->cells.size() * sizeof(uint16_t));
        b->cells = {};
    }
    w.state &= static_cast<uint8_t>(~WIN_HAS_BUFFER);
    w.save_slot = 0;
}

// Gives the window a buffer of the size of its outer rectangle now.
int ensure_buffer(Window& w) {
    const WinRect r = win_outer_rect(w);
    const size_t cells = static_cast<size_t>(std::max(r.height, 0) * std::max(r.width, 0));
    // At least one cell, because an empty vector marks a free slot.
    const size_t wanted = std::max<size_t>(cells, 1);
    SaveBuffer* b = buffer_of(w);
    // A buffer of the right size is used again without touching the heap budget. The rectangle is
    // still renewed, since the window may have moved.
    if (b && b->cells.size() == wanted) {
        b->rect = r;
        return WIN_OK;
    }
    if (!b) {
        for (size_t i = 0; i < g_window_state.buffers.size(); ++i) {
            if (g_window_state.buffers[i].cells.empty()) {
                b = &g_window_state.buffers[i];
                w.save_slot = static_cast<uint16_t>(i + 1);
                break;
            }
        }
        if (!b) {
            return WIN_ERR_FULL;
        }
    } else {
        // The old buffer goes back first, so its bytes count towards the new one.
        heap_give(b->cells.size() * sizeof(uint16_t));
        b->cells = {};
    }
    if (!heap_take(wanted * sizeof(uint16_t))) {
        // The slot's vector is empty here, so the slot is free again; the record must drop its
        // number too.
        w.state &= static_cast<uint8_t>(~WIN_HAS_BUFFER);
        w.save_slot = 0;
        return WIN_ERR_NOMEM;
    }
    b->cells.assign(wanted, bios::kBlankCell);
    b->rect = r;
    w.state |= WIN_HAS_BUFFER;
    return WIN_OK;
}

void put_cell(int row, int col, uint8_t attr, uint8_t ch) {
    bios::port().write_cell(row, col, static_cast<uint16_t>(attr << 8 | ch));
}

void set_attr(int row, int col, uint8_t attr) {
    const uint16_t cell = bios::port().read_cell(row, col);
    put_cell(row, col, attr, static_cast<uint8_t>(cell & 0xFF));
}

// Changes attributes and keeps the characters. For a rectangle of 3 x 10 at the origin it darkens
// columns 8 and 9 in rows 1 and 2, then columns 2 to 7 of row 2; the offset at the top and left
// makes it look like a cast shadow.
void draw_shadow(const WinRect& o) {
    const uint8_t attr = win_shadow_attr();
    const int last_row = o.top + o.height - 1;
    const int last_col = o.left + o.width - 1;
    for (int r = o.top + 1; r <= last_row; ++r) {
        set_attr(r, last_col - 1, attr);
        set_attr(r, last_col, attr);
    }
    for (int c = o.left + 2; c <= last_col - 2; ++c) {
        set_attr(last_row, c, attr);
    }
}

void draw_frame(const WinRect& o, const Frame& f, uint8_t attr) {
    // The low byte alone, so that flag bits in a slot do not reach the screen.
    auto ch = [&f](FrameSlot s) { return static_cast<uint8_t>(f.slot[s] & 0xFF); };
    const int bottom = o.top + o.height - 1;
    const int right = o.left + o.width - 1;
    for (int c = o.left + 1; c < right; ++c) {
        put_cell(o.top, c, attr, ch(FRAME_H));
        put_cell(bottom, c, attr, ch(FRAME_H));
    }
    for (int r = o.top + 1; r < bottom; ++r) {
        put_cell(r, o.left, attr, ch(FRAME_V));
        put_cell(r, right, attr, ch(FRAME_V));
    }
    put_cell(o.top, o.left, attr, ch(FRAME_TL));
    put_cell(o.top, right, attr, ch(FRAME_TR));
    put_cell(bottom, o.left, attr, ch(FRAME_BL));
    put_cell(bottom, right, attr, ch(FRAME_BR));
}

void draw(Window& w) {
    int row = 0;
    int col = 0;
    vid_get_cursor(&row, &col);
    // Packs row and column into one word, which close_top takes apart to put the cursor back.
    w.saved_cursor = static_cast<uint16_t>((row & 0xFF) << 8 | (col & 0xFF));
    vid_set_cursor_shape(CURSOR_HIDDEN);
    const bool shadow = win_takes_shadow(w);
    // Set before the rectangles are asked for, since a record with WIN_OPEN set answers from this
    // flag.
    w.state = static_cast<uint8_t>(shadow ? (w.state | WIN_SHADOWED) : (w.state & ~WIN_SHADOWED));
    const WinRect in = win_inner_rect(w);
    // Scrolling by 0 lines blanks the area in the window's colour, as in the BIOS call. The inner
    // rectangle is relative to the window, so its corner is added; the last row and column are
    // inclusive.
    vid_scroll_window(w.top + in.top, w.left + in.left, w.top + in.top + in.height - 1,
                      w.left + in.left + in.width - 1, colour_of(w), 0);
    const WinRect outer = win_outer_rect(w);
    if (shadow) {
        draw_shadow(outer);
    } else if (has_frame(w)) {
        draw_frame(outer, w.frame, colour_of(w));
    }
}

void write_back(const SaveBuffer& b) {
    const uint16_t shape = vid_set_cursor_shape(CURSOR_HIDDEN);
    vid_restore_rect(b.cells.data(), b.rect.top, b.rect.left, b.rect.height, b.rect.width);
    vid_set_cursor_shape(shape);
}

int close_top(bool restore) {
    if (g_window_state.depth == 0) {
        return 1;
    }
    Window& w = *g_window_state.stack[static_cast<size_t>(g_window_state.depth - 1)];
    if (const SaveBuffer* b = buffer_of(w)) {
        if (restore) {
            write_back(*b);
        }
        // An ordinary close releases the buffer of a bit 7 window. Other windows keep theirs for
        // the next open, until win_free.
        if (restore && (w.type & WIN_OUTSIDE_BORDER)) {
            release_buffer(w);
        }
    }
    w.state &= static_cast<uint8_t>(~WIN_OPEN);
    vid_set_cursor(w.saved_cursor >> 8, w.saved_cursor & 0xFF);
    // Popped before the hook runs, so the hook finds its own window on top.
    win_pop();
    if (g_window_state.depth > 0) {
        if (WinHook hook = g_window_state.stack[static_cast<size_t>(g_window_state.depth - 1)]
                               ->on_reactivate) {
            hook();
        }
    }
    return 0;
}

} // namespace

const char* win_error_text(int code) {
    switch (code) {
    case WIN_OK:
        return "";
    case WIN_ERR_EMPTY:
        return "Window stack is empty.";
    case WIN_ERR_NOMEM:
        return "Not enough memory to allocate window.";
    case WIN_ERR_OPEN:
        return "Window already open.";
    case WIN_ERR_NULL:
        return "Null window pointer.";
    case WIN_ERR_FULL:
        return "DOS unable to free memory.";
    default:
        return "Unknown window error";
    }
}

// The limits leave room for the shadow on an 80 x 25 screen: 78 + 2 columns and 24 + 1 rows. A
// window with an outside border also needs the shadow bit in its frame.
bool win_takes_shadow(const Window& w) {
    return scr_display_type() == DISPLAY_COLOR && w.width <= 78 && w.height <= 24 &&
           frame_slot_set(w) &&
           (!(w.type & WIN_OUTSIDE_BORDER) || (w.frame.slot[FRAME_TL] & FRAME_SHADOW_BIT));
}

// The area in screen coordinates that must be saved. Without an outside border it is the window
// itself, because frame or shadow lies within it.
WinRect win_outer_rect(const Window& w) {
    WinRect r{w.top, w.left, w.height, w.width};
    if (!(w.type & WIN_OUTSIDE_BORDER)) {
        return r;
    }
    if (drawn_with_shadow(w)) {
        r.height += 1;
        r.width += 2;
    } else if (has_frame(w)) {
        r = {w.top - 1, w.left - 1, w.height + 2, w.width + 2};
    }
    return r;
}

// Relative to the window's corner. A 5 x 20 window with its border inside leaves 3 x 18 from 1, 1
// with a frame, and 4 x 18 from 0, 0 with a shadow.
WinRect win_inner_rect(const Window& w) {
    if (w.type & WIN_OUTSIDE_BORDER) {
        return {0, 0, w.height, w.width};
    }
    if (drawn_with_shadow(w)) {
        return {0, 0, w.height - 1, w.width - 2};
    }
    if (has_frame(w)) {
        return {1, 1, w.height - 2, w.width - 2};
    }
    return {0, 0, w.height, w.width};
}

// Reserves the buffer ahead of time. A later win_open then needs no memory, as long as the outer
// size stays the same.
int win_alloc_save(Window* w) {
    if (!w) {
        return WIN_ERR_NULL;
    }
    if (is_open(*w)) {
        return WIN_ERR_OPEN;
    }
    return ensure_buffer(*w);
}

int win_open(Window* w) {
    if (!w) {
        return WIN_ERR_NULL;
    }
    if (g_window_state.depth >= WIN_MAX_DEPTH) {
        return WIN_ERR_FULL;
    }
    if (is_open(*w)) {
        return WIN_ERR_OPEN;
    }
    // Clears what a forgotten stack left behind; a stale WIN_OPEN would make the outer rectangle
    // follow the old shadow flag.
    w->state &= static_cast<uint8_t>(~(WIN_OPEN | WIN_ON_TOP));
    if (const int err = ensure_buffer(*w); err != WIN_OK) {
        return err;
    }
    // Not null here: ensure_buffer succeeded, and a buffer has at least one cell.
    SaveBuffer& b = *buffer_of(*w);
    int row = 0;
    int col = 0;
    vid_get_cursor(&row, &col);
    vid_set_cursor_shape(CURSOR_HIDDEN);
    // Must come before draw, which overwrites these cells. The cursor is set back afterwards so
    // that draw records the caller's position.
    vid_save_rect(b.cells.data(), b.rect.top, b.rect.left, b.rect.height, b.rect.width);
    vid_set_cursor(row, col);
    draw(*w);
    // win_push refuses a window that is not open, so the flag comes first. The hook runs after the
    // push and can write to the window as the top one.
    w->state |= WIN_OPEN;
    const int err = win_push(w);
    if (w->on_open) {
        w->on_open();
    }
    return err;
}

// Paints without saving what lies beneath and without stacking, so win_close cannot undo it.
int win_draw(Window* w) {
    if (!w) {
        return WIN_ERR_NULL;
    }
    if (is_open(*w)) {
        return WIN_ERR_OPEN;
    }
    draw(*w);
    return WIN_OK;
}

int win_close() {
    return close_top(true);
}

int win_close_keep() {
    return close_top(false);
}

int win_free(Window* w) {
    if (!w) {
        return WIN_ERR_NULL;
    }
    if (is_open(*w)) {
        return WIN_ERR_OPEN;
    }
    release_buffer(*w);
    return WIN_OK;
}

int win_push(Window* w) {
    if (g_window_state.depth >= WIN_MAX_DEPTH) {
        return WIN_ERR_FULL;
    }
    if (!w) {
        return WIN_ERR_NULL;
    }
    if (!(w->state & WIN_OPEN) && w->type != WIN_TYPE_BACKDROP) {
        return WIN_ERR_OPEN;
    }
    if (g_window_state.depth > 0) {
        g_window_state.stack[static_cast<size_t>(g_window_state.depth - 1)]->state &=
            static_cast<uint8_t>(~WIN_ON_TOP);
    }
    w->state |= WIN_ON_TOP;
    g_window_state.stack[static_cast<size_t>(g_window_state.depth++)] = w;
    return WIN_OK;
}

// Changes the stack and the WIN_ON_TOP flags; the screen and WIN_OPEN stay as they are.
int win_pop() {
    if (g_window_state.depth == 0) {
        return WIN_ERR_EMPTY;
    }
    g_window_state.stack[static_cast<size_t>(--g_window_state.depth)]->state &=
        static_cast<uint8_t>(~WIN_ON_TOP);
    if (g_window_state.depth > 0) {
        g_window_state.stack[static_cast<size_t>(g_window_state.depth - 1)]->state |= WIN_ON_TOP;
    }
    return WIN_OK;
}

bool win_is_open(const Window* w) {
    return w && is_open(*w);
}

Window* win_top() {
    return g_window_state.depth > 0
               ? g_window_state.stack[static_cast<size_t>(g_window_state.depth - 1)]
               : nullptr;
}

int win_depth() {
    return g_window_state.depth;
}

void win_swap_top() {
    if (g_window_state.depth < 3) {
        return;
    }
    // References to the stack slots, so after the swap a is the new top window. Nothing is
    // redrawn.
    Window*& a = g_window_state.stack[static_cast<size_t>(g_window_state.depth - 1)];
    Window*& b = g_window_state.stack[static_cast<size_t>(g_window_state.depth - 2)];
    std::swap(a, b);
    b->state &= static_cast<uint8_t>(~WIN_ON_TOP);
    a->state |= WIN_ON_TOP;
}

int win_buffers_in_use() {
    int n = 0;
    for (const auto& b : g_window_state.buffers) {
        n += b.cells.empty() ? 0 : 1;
    }
    return n;
}

} // namespace qrv
