/*
 * Shows one hint window at a time for field g_cur_field of g_cur_form and takes it down again. A
 * packed table is filtered into a list of texts, the list becomes screen items and a size, and the
 * opening step places the window and swaps the form's window back on top. The steps share
 * g_form_hint_state, whose open flag turns further opens into no-ops until the hint is closed.
 */
#include "lib/form/form_hint.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/form/form_engine.h"
#include "lib/window/message_box.h"

namespace qrv {

FormHintState g_form_hint_state;

// Tries below the label, then above, then beside it. For H 6, label_row 5 gives top 6, while
// label_row 18 fails the first test (24) and gives top 12, ending on row 17.
HintPlace fld_hint_place(int label_row, int label_col, int value_col, int width, int bar_width,
                         int H, int W, int shadow) {
    HintPlace p{};
    if (label_row + H < 22 || H <= label_row) {
        p.top = label_row + H < 22 ? label_row + 1 : label_row - H;
        // Aligns the right edge with the value's end plus shadow: value_col 30, width 10, shadow 2
        // and W 20 give right 41 and left 22.
        const int right = std::max(W - 1, value_col + width - 1 + shadow);
        p.left = std::min(right + 1 - W, 79 - W);
        return p;
    }
    p.left = label_col + bar_width + 1;
    if (p.left + W - 1 > 79) {
        p.left = label_col - W - 1;
    }
    // Centres the window on the label where it can: label_row 10 and H 14 start at top 8 and climb
    // to 3, where the label is H / 2 = 7 rows down.
    p.top = std::min(label_row, 22 - H);
    while (p.top > 1 && label_row - p.top < H / 2) {
        --p.top;
    }
    return p;
}

bool fld_hint_is_open() {
    return g_form_hint_state.open;
}

void fld_hint_open_auto(int height, int width, const ScreenItem* items, int suppress) {
    FormHintState& hint = g_form_hint_state;
    if (suppress != 0 || hint.open || g_cur_form == nullptr || g_cur_field < 0 ||
        g_cur_field >= g_cur_form->field_count) {
        return;
    }
    // Field positions are relative to the form's window, so its origin must be read before the
    // hint opens on top.
    const Window* top = win_top();
    const int origin_row = top ? top->top : 0;
    const int origin_col = top ? top->left : 0;
    const FieldDef& f = g_cur_form->fields[g_cur_field];

    hint.window.height = std::max(height, 1);
    hint.window.width = std::max(width, 1);
    const bool shadow = win_takes_shadow(hint.window);
    const int H = hint.window.height + 2;
    const int W = hint.window.width + 2;
    const HintPlace at =
        fld_hint_place(f.label_pos / 100 + origin_row, f.label_pos % 100 + origin_col,
                       f.value_pos % 100 + origin_col, f.width, f.bar_width, H, W, shadow ? 2 : 0);
    const int offset = shadow ? 0 : 1;
    // Kept on the screen, whatever the field's position.
    hint.window.top = std::clamp(at.top, 0, std::max(0, 25 - H)) + offset;
    hint.window.left = std::clamp(at.left, 0, std::max(0, 80 - W)) + offset;

    if (g_config.display_type == DISPLAY_COLOR) {
        hint.colour = g_config.colour_help_box;
    } else {
        const std::uint16_t c = g_config.colour_screen;
        // Swaps text and background colours and drops the two high attribute bits: 0x17 becomes
        // 0x71.
        hint.colour = static_cast<std::uint16_t>(((c & 7) << 4) | ((c >> 4) & 7));
    }

    int row = 0;
    int col = 0;
    vid_get_cursor(&row, &col);
    const std::uint16_t shape = vid_set_cursor_shape(CURSOR_HIDDEN);
    hint.window.colour = &hint.colour;
    // On failure the open flag stays false, so a later close does nothing.
    if (const int err = win_open(&hint.window); err != WIN_OK) {
        win_error(err);
        vid_set_cursor_shape(shape);
        vid_set_cursor(row, col);
        return;
    }
    hint.open = true;
    if (items != nullptr) {
        win_put_items(items);
    }
    win_swap_top();
    vid_set_cursor_shape(shape);
    vid_set_cursor(row, col);
}

void fld_hint_list(int count, const char* const* texts, int suppress) {
    if (g_fields_drawn == 0 || texts == nullptr) {
        return;
    }
    const int n = std::clamp(count, 0, kHintMaxLines);
    if (n == 0) {
        return;
    }
    std::vector<ScreenItem> items;
    int longest = 0;
    for (int i = 0; i < n; ++i) {
        const char* t = texts[i] ? texts[i] : "";
        // Column 1 and the width of longest + 2 leave a blank on each side.
        items.push_back({static_cast<std::int16_t>(i), 1, t});
        longest = std::max(longest, static_cast<int>(std::strlen(t)));
    }
    items.push_back({-1, 0, nullptr});
    fld_hint_open_auto(n, longest + 2, items.data(), suppress);
}

void fld_hint_table(const char* entries, int entry_width, const char* const* texts, int suppress) {
    if (g_fields_drawn == 0 || entries == nullptr || texts == nullptr || entry_width <= 0) {
        return;
    }
    std::vector<const char*> shown;
    for (int i = 0; shown.size() < kHintMaxLines; ++i) {
        const char first =
            entries[static_cast<std::size_t>(i) * static_cast<std::size_t>(entry_width)];
        if (first == 0) {
            break;
        }
        // The index counts skipped entries too: first bytes 'A', 1, 'C', 0 show texts[0] and
        // texts[2].
        if (first != 1) {
            shown.push_back(texts[i]);
        }
    }
    fld_hint_list(static_cast<int>(shown.size()), shown.data(), suppress);
}

void fld_hint_close() {
    FormHintState& hint = g_form_hint_state;
    if (!hint.open) {
        return;
    }
    // Undoes the swap made on opening, since win_close takes no window argument.
    if (win_top() != &hint.window) {
        win_swap_top();
    }
    if (win_top() == &hint.window) {
        win_close();
        win_free(&hint.window);
    }
    hint.open = false;
}

} // namespace qrv
