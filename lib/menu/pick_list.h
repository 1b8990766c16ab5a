#pragma once
// The scrolling list engine every choice goes through: a PickList record with a draw callback and
// a key callback that answers with a ListAction.

#include <cstdint>
#include <functional>

#include "lib/menu/menu_state.h"

namespace qrv {

// The answer of a list's key callback.
inline constexpr int LIST_NAVIGATE = 0;        // navigate by g_last_key (1 does the same)
inline constexpr int LIST_HANDLED = 2;         // nothing more
inline constexpr int LIST_LEAVE = 4;           // leave the list
inline constexpr int LIST_REDRAW = 8;          // redraw the visible items
inline constexpr int LIST_LEAVE_KEEP_BAR = 16; // leave and keep the bar highlighted
inline constexpr int LIST_COUNT_CHANGED = 32;  // re-read the count, redraw; a count of 0 leaves
inline constexpr int LIST_REDRAW_NAVIGATE = 64;

using ListAction = int;
// Draws item index at the cursor (the engine has put the cursor at the item's place).
using ListDraw = std::function<void(void* items, int index)>;
// Reads the key itself (into g_last_key) and may change g_list_sel.
using ListKey = std::function<ListAction(void* items, int index)>;

struct PickList {
    uint16_t count = 0;
    uint8_t rows = 0;
    uint8_t bar_width = 0; // 0: page mode (no bar; the selection is the top item)
    uint8_t top_row = 0;   // of the first item, inside the top window
    uint8_t column = 0;
    void* items = nullptr;
    ListDraw draw;
    ListKey key;
};

// Runs the list from start; returns the final selection.
int list_run(PickList* list, int start);
// list_run in which Up and Down skip null items (null entries of the items array of pointers).
int list_run_sparse(PickList* list, int start);

// The attribute of the highlight bar for a window attribute: foreground and background exchanged,
// intensity and blink cleared; 0x70 on a monochrome adapter unless the attribute is 0x70.
uint8_t list_highlight_attr(uint8_t normal);

} // namespace qrv
