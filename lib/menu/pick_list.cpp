/*
 * Runs a scrolling pick list in the top window and returns the index it ended on. Each turn of
 * ListRun::run() fits the top item to the selection, paints what changed and hands the current
 * index to the key function; the answer then ends the list, redraws it or passes g_last_key to
 * navigate(). A key function must therefore store its key in g_last_key before it asks for
 * navigation.
 */
#include "lib/menu/pick_list.h"

#include "lib/bios/keyboard.h"
#include "lib/bios/timer.h"
#include "lib/bios/video.h"
#include "lib/trap/scope_exit.h"
#include "lib/window/window.h"
#include "lib/window/window_text.h"

#include <algorithm>

namespace qrv {

// Swaps text and background colour and drops the bright and blink bits: 0x17 becomes 0x71, and
// 0x1E becomes 0x61. On a mono display the bar is 0x70, or 0x07 where the normal colour is already
// 0x70.
uint8_t list_highlight_attr(uint8_t normal) {
    if (g_mono) {
        return normal == 0x70 ? 0x07 : 0x70;
    }
    return static_cast<uint8_t>((normal & 0x07) << 4 | (normal >> 4 & 0x07));
}

namespace {

// One running list: its record, selection, top item and the row the bar stands on.
class ListRun {
public:
    ListRun(PickList& list, int start, bool sparse) : l_(list), n_(start), sparse_(sparse) {}

    int run();

private:
    int count() const { return l_.count; }
    int rows() const { return std::max<int>(l_.rows, 1); }
    bool bar() const { return l_.bar_width != 0; }
    bool fits() const { return count() <= rows(); }
    // Reads items as an array of pointers, so only sparse lists are checked; a plain list may pass
    // another kind of record, as the bar menu does.
    bool is_null(int i) const {
        return sparse_ && l_.items && static_cast<void* const*>(l_.items)[i] == nullptr;
    }

    void place_top();
    void paint(bool redraw, int prev_top);
    void set_bar(int screen_row, uint8_t attr) const;
    void goto_item(int screen_row) const { win_goto(l_.top_row + screen_row, l_.column); }
    // The default navigation by g_last_key; false when the list is to be left.
    bool navigate();
    bool step(int delta);
    void sparse_step(int delta);

    PickList& l_;
    int n_;
    bool sparse_;
    int top_ = 0;
    int bar_row_ = -1; // screen row (from the first visible row) the bar is on, -1 for none
    uint8_t normal_ = 0x07;
    uint8_t highlight_ = 0x70;
};

// Scrolls only as far as the bar needs: with 5 rows, top 0 and selection 7, the top becomes 3 and
// the bar stands on the last row. Without a bar the selection is the top item itself, held to the
// last full page: 20 items in 5 rows stop at 15.
void ListRun::place_top() {
    if (bar()) {
        top_ = std::max(n_ - rows() + 1, std::min(n_, top_));
    } else {
        top_ = std::min(n_, std::max(0, count() - rows()));
        n_ = top_;
    }
    top_ = std::max(top_, 0);
}

void ListRun::set_bar(int screen_row, uint8_t attr) const {
    if (screen_row < 0 || screen_row >= rows() || !bar()) {
        return;
    }
    goto_item(screen_row);
    vid_set_cells_attr(l_.bar_width, attr);
}

void ListRun::paint(bool redraw, int prev_top) {
    const Window* w = win_top();
    normal_ = static_cast<uint8_t>(w && w->colour ? *w->colour : 0x07);
    highlight_ = list_highlight_attr(normal_);
    const int sel_row = n_ - top_;
    if (redraw || sel_row != bar_row_ || top_ != prev_top) {
        // The old row is reset first, so the highlight survives when both are the same row.
        set_bar(bar_row_, normal_);
        set_bar(sel_row, highlight_);
        bar_row_ = bar() ? sel_row : -1;
    }
    if (redraw || top_ != prev_top) {
        win_goto(l_.top_row, 1);
        win_put_char(top_ > 0 ? 24 : ' ');
        win_goto(l_.top_row + rows() - 1, 1);
        win_put_char(top_ + rows() < count() ? 25 : ' ');
        for (int i = 0; i < rows(); ++i) {
            goto_item(i);
            if (top_ + i < count()) {
                if (l_.draw) {
                    l_.draw(l_.items, top_ + i);
                }
            } else {
                vid_write_spaces(l_.bar_width);
            }
        }
    }
}

bool ListRun::step(int delta) {
    // Without a bar a step scrolls, so it ends once the last page shows. Wrapping round needs both
    // a bar and a list that fits.
    const int d = bar() ? 1 : rows();
    if (delta < 0) {
        if (n_ > 0) {
            --n_;
            return true;
        }
        if (fits() && bar()) {
            n_ = count() - 1;
            return true;
        }
        return false;
    }
    if (n_ < count() - d) {
        ++n_;
        return true;
    }
    if (fits() && bar()) {
        n_ = 0;
        return true;
    }
    return false;
}

void ListRun::sparse_step(int delta) {
    const int from = n_;
    const int from_top = top_;
    // In a plain list the first successful step returns. In a sparse one null items are stepped
    // over, and the limit ends the search when there are only nulls.
    for (int tries = 0; tries < count(); ++tries) {
        if (!step(delta)) {
            break;
        }
        if (!is_null(n_)) {
            return;
        }
    }
    // No item to land on (or one full turn without one): stay where the step started.
    n_ = from;
    top_ = from_top;
    err_beep();
}

bool ListRun::navigate() {
    const int key = g_last_key;
    switch (key) {
    case KEY_ESC:
        return false;
    case KEY_HOME:
        if (n_ > 0) {
            n_ = 0;
        } else {
            err_beep();
        }
        return true;
    case KEY_UP:
    case KEY_DOWN:
        sparse_step(key == KEY_UP ? -1 : 1);
        return true;
    case KEY_PGUP:
        if (fits()) {
            return false;
        }
        // Top and selection move together, so the bar keeps its row where it can: with 5 rows, top
        // 6 and selection 9 become 1 and 4.
        top_ = std::max(top_ - rows(), 0);
        if (n_ >= rows()) {
            n_ -= rows();
        } else if (n_ > 0) {
            n_ = 0;
        } else {
            err_beep();
        }
        return true;
    case KEY_PGDN:
        if (fits()) {
            return false;
        }
        if (n_ < count() - rows()) {
            n_ += rows();
            // The top stops at the last full page: with 12 items in 5 rows, selection 6 and top 3
            // become 11 and 7.
            top_ = std::min(top_ + rows(), count() - rows());
        } else if (n_ < count() - 1 && bar()) {
            n_ = count() - 1;
            top_ = count() - rows();
        } else {
            err_beep();
        }
        return true;
    case KEY_END:
        if (n_ < count() - (bar() ? 1 : rows())) {
            // Without a bar, place_top() pulls this back to the first item of the last page.
            n_ = count() - 1;
            top_ = std::max(count() - rows(), 0);
        } else {
            err_beep();
        }
        return true;
    default:
        err_beep();
        return true;
    }
}

int ListRun::run() {
    if (count() == 0) {
        return n_;
    }
    n_ = std::clamp(n_, 0, count() - 1);
    bool redraw = true;
    int prev_top = -1;
    int action = LIST_NAVIGATE;
    for (;;) {
        place_top();
        paint(redraw, prev_top);
        prev_top = top_;
        goto_item(n_ - top_);
        // The key function sees the selection here and may change it; a changed value is clamped
        // to the list and forces a full redraw.
        g_list_sel = n_;
        action = l_.key ? l_.key(l_.items, n_) : LIST_LEAVE;
        const int chosen = std::clamp(g_list_sel, 0, count() - 1);
        redraw = chosen != n_;
        n_ = chosen;
        bool stay = true;
        switch (action) {
        case 0:
        case 1:
            stay = navigate();
            break;
        case LIST_REDRAW_NAVIGATE:
            redraw = true;
            stay = navigate();
            break;
        case LIST_LEAVE:
        case LIST_LEAVE_KEEP_BAR:
            stay = false;
            break;
        case LIST_REDRAW:
            redraw = true;
            break;
        case LIST_COUNT_CHANGED:
            if (count() == 0) {
                return 0;
            }
            n_ = std::min(n_, count() - 1);
            redraw = true;
            break;
        default: // LIST_HANDLED and unknown answers
            break;
        }
        if (!stay) {
            break;
        }
    }
    // A key function that has closed its window answers LIST_LEAVE_KEEP_BAR, as the list's rows
    // are then no longer there to recolour.
    if (action != LIST_LEAVE_KEEP_BAR) {
        set_bar(bar_row_, normal_);
    }
    return n_;
}

int run_list(PickList* list, int start, bool sparse) {
    if (!list) {
        return start;
    }
    // Restores the outer list's selection on return, so a key function can run another list.
    // Callers must take the answer from the return value, not from g_list_sel.
    const ScopeExit keep([saved = g_list_sel] { g_list_sel = saved; });
    vid_set_cursor_shape(CURSOR_HIDDEN);
    return ListRun(*list, start, sparse).run();
}

} // namespace

int list_run(PickList* list, int start) {
    return run_list(list, start, false);
}

int list_run_sparse(PickList* list, int start) {
    return run_list(list, start, true);
}

} // namespace qrv
