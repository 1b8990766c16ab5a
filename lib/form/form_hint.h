// Hint windows: small framed windows that field handlers open beside the field being edited, to
// list the choices or explain a value. One hint window is open at a time; the form window stays
// on top, so the field loop goes on while the hint is shown.
#pragma once

#include <cstdint>

#include "lib/window/window.h"
#include "lib/window/window_text.h"

namespace qrv {

inline constexpr int kHintMaxLines = 25;

// The hint window's state: its colour (the help-box colour on colour displays, the screen colour
// reversed otherwise), its record and whether it is open.
struct FormHintState {
    std::uint16_t colour = 0;
    Window window{WIN_OUTSIDE_BORDER, 0, 0, 1, 1, nullptr, nullptr, nullptr, FRAME_SINGLE_SHADOW};
    bool open = false;

    // The state at program start (no hint open); test fixtures call it before each case.
    void reset() { *this = FormHintState{}; }
};
extern FormHintState g_form_hint_state;

// Opens a hint window of the given interior size beside the current field and writes the items
// into it. Does nothing when `suppress` is non-zero or a hint window is already open.
void fld_hint_open_auto(int height, int width, const ScreenItem* items, int suppress);
// Lists up to 25 texts (nothing while the form's fields are not on screen).
void fld_hint_list(int count, const char* const* texts, int suppress);
// Lists the text of each entry of a packed table (fixed-width entries, ended by an entry whose
// first byte is 0) whose first byte is not 1, in table order, up to 25.
void fld_hint_table(const char* entries, int entry_width, const char* const* texts, int suppress);
void fld_hint_close();
bool fld_hint_is_open();

// Where a hint window of outer size H x W goes for a field, in screen coordinates (the top-left
// corner of its outer rectangle). `shadow` is the width the window's shadow adds on the right.
struct HintPlace {
    int top;
    int left;
};
HintPlace fld_hint_place(int label_row, int label_col, int value_col, int width, int bar_width,
                         int H, int W, int shadow);

} // namespace qrv
