/*
 * Runs forms page by page: an outer loop prepares and paints the current form, and an inner loop
 * moves through its fields until Esc or an exit flag. For each active field the inner loop calls
 * the edit handler, the form's hooks and the validation, then follows the field's link for the key
 * left in g_last_key. Drawing always goes through g_cur_form and g_cur_field, which is why range
 * drawing moves the current field and puts it back. Hooks steer the engine through the same shared
 * state, by changing the current form, the last key or the exit flags.
 */
#include "lib/form/form_engine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "lib/bios/timer.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/menu/menus.h"
#include "lib/window/window.h"
#include "lib/window/window_text.h"

namespace qrv {

// The names below are references into this one object, so hooks and engine see each other's
// changes at once.
FormEngineState g_form_state;
FormDef*& g_cur_form = g_form_state.cur_form;
int& g_cur_field = g_form_state.cur_field;
std::uint16_t& g_form_exit = g_form_state.form_exit;
int& g_hint_mode = g_form_state.hint_mode;
int& g_field_changed = g_form_state.field_changed;
int& g_edit_row = g_form_state.edit_row;
int& g_edit_col = g_form_state.edit_col;
int& g_fields_drawn = g_form_state.fields_drawn;

namespace {

constexpr int kHintRow = 0;
constexpr int kHintCol = 54;

// Positions are packed as row * 100 + column: 512 is row 5, column 12. Columns therefore have to
// stay below 100.
int row_of(std::int16_t pos) {
    return pos / 100;
}
int col_of(std::int16_t pos) {
    return pos % 100;
}

bool colour_display() {
    return g_config.display_type == DISPLAY_COLOR;
}

// The page hint is limited to the backdrop, so a form in a popup window does not write over its
// top row.
bool plain_base_window() {
    const Window* top = win_top();
    return top != nullptr && top->type == WIN_TYPE_BACKDROP;
}

// Moves the cursor as a side effect; callers must position it again before writing. The attribute
// is the high byte of the cell.
std::uint8_t attr_at(int row, int col) {
    win_goto(row, col);
    return static_cast<std::uint8_t>(vid_read_cell() >> 8);
}

void set_attr(int row, int col, int n, std::uint8_t attr) {
    if (n > 0) {
        win_goto(row, col);
        vid_set_cells_attr(n, attr);
    }
}

void put_repeat(int row, int col, char ch, int n) {
    win_goto(row, col);
    for (int i = 0; i < n; ++i) {
        win_put_char(ch);
    }
}

bool validation_off() {
    return config_text(g_config.prepared_for) == kFormTestKeyword;
}

// The field a link names; a link outside the table leads to field 0.
int link(const FormDef& form, int index) {
    return index >= 0 && index < form.field_count ? index : 0;
}

void show_page_hint() {
    const std::uint8_t colour = colour_display() ? 0x1F : 0x70;
    // Swaps foreground and background, drops the intensity bit and sets bit 7: 0x1F becomes 0xF1
    // and 0x70 becomes 0x87.
    const auto attr = static_cast<std::uint8_t>(((colour >> 4) + ((colour & 7) << 4)) | 0x80);
    win_goto(kHintRow, kHintCol);
    vid_write_char_attr_n(attr, ' ', kFormHintCells);
    win_goto(kHintRow, kHintCol + 1);
    win_puts(g_hint_mode == HINT_F10 ? "Press F10 for Output" : "Press PgDn for next page");
}

void highlight(const FieldDef& f, bool on) {
    const int label_row = row_of(f.label_pos);
    if (colour_display()) {
        const int row = row_of(f.value_pos);
        const int col = col_of(f.value_pos);
        // The background is taken from the label's row at the value's column. On background 1 the
        // value becomes 0x1E when current and 0x1F when not.
        const std::uint8_t b = attr_at(label_row, col) >> 4;
        set_attr(row, col, f.width, static_cast<std::uint8_t>(b * 16 + (on ? 0x0E : 0x0F)));
    } else {
        win_goto(label_row, col_of(f.label_pos));
        if (on) {
            vid_highlight_cells(f.bar_width);
        } else {
            vid_unhighlight_cells(f.bar_width);
        }
    }
}

// g_cur_field must already be the index of `f`, because the value is drawn by form_draw_current.
void draw_field(const FormDef& form, const FieldDef& f) {
    const int lrow = row_of(f.label_pos);
    const int lcol = col_of(f.label_pos);
    const int vrow = row_of(f.value_pos);
    const int vcol = col_of(f.value_pos);
    if (!f.active()) {
        if (colour_display()) {
            const std::uint8_t found = attr_at(lrow, lcol);
            // The mask drops bit 7, so the comparisons see just the background colour.
            const int bg = (found >> 4) & 0x07;
            std::uint8_t attr = found;
            if (std::getenv("COLOR") != nullptr) {
                attr = bg == 2 ? 0x27 : 0x7F;
            } else if (bg == 1) {
                attr = 0x13;
            }
            set_attr(lrow, lcol, f.bar_width, attr);
        }
        // Covers the whole bar, so a field that has just become inactive leaves no label or value
        // behind.
        put_repeat(lrow, lcol,
                   (f.flags & FLD_FILL_INACTIVE) ? static_cast<char>(form.fill_char) : ' ',
                   f.bar_width);
        return;
    }
    const char* label = f.label ? f.label : "";
    const int label_len = static_cast<int>(std::strlen(label));
    win_goto(lrow, lcol);
    win_puts(label);
    // Blanks the gap up to the value: a 10-character label at column 5 with the value at 20 gets
    // five blanks from 15.
    if (vrow == lrow && lcol + label_len < vcol) {
        put_repeat(lrow, lcol + label_len, ' ', vcol - lcol - label_len);
    }
    if (colour_display()) {
        const std::uint8_t found = attr_at(lrow, lcol);
        const int b = found >> 4;
        const int fg = found & 0x0F;
        // Background 7 keeps its foreground; background 1 gives the label 0x1B, and others get
        // foreground 0x0F.
        const int label_attr = b == 1 ? b * 16 + 0x0B : b == 7 ? b * 16 + fg : b * 16 + 0x0F;
        set_attr(lrow, lcol, label_len, static_cast<std::uint8_t>(label_attr));
        if (f.width != 0) {
            // One cell more on each side of the value takes its colour too.
            set_attr(vrow, vcol - 1, f.width + 2,
                     static_cast<std::uint8_t>(b == 7 ? b * 16 + fg : b * 16 + 0x0F));
        }
    }
    form_draw_current();
    // Blank what is left of the value area, of the label and of the bar.
    int row = 0;
    int col = 0;
    win_get_cursor(&row, &col);
    // Blanking starts where the display handler left the cursor, and is skipped if it ended on
    // another row. For a label at 5 of length 10, a bar of 30 and a value at 20 of width 8, the
    // end is the largest of 28, 15 and 35.
    if (row == vrow) {
        int end = vcol + f.width;
        if (lrow == vrow) {
            end = std::max({end, lcol + label_len, lcol + static_cast<int>(f.bar_width)});
        }
        if (col < end) {
            put_repeat(row, col, ' ', end - col);
        }
    }
}

} // namespace

int fld_always_true() {
    return 1;
}
int fld_always_false() {
    return 0;
}
int fld_always_true_data(void*) {
    return 1;
}

void form_draw_current() {
    if (g_cur_form == nullptr || g_cur_field < 0 || g_cur_field >= g_cur_form->field_count) {
        return;
    }
    const FieldDef& f = g_cur_form->fields[g_cur_field];
    const int row = row_of(f.value_pos);
    const int col = col_of(f.value_pos);
    // Cleared first, so a shorter new value leaves no characters of the old one.
    put_repeat(row, col, ' ', f.width);
    win_goto(row, col);
    if (f.display) {
        f.display(f.data, f.width);
    }
}

void form_draw_range(int first, int last) {
    if (g_cur_form == nullptr) {
        return;
    }
    const int saved_field = g_cur_field;
    const int saved_drawn = g_fields_drawn;
    const std::uint16_t shape = vid_set_cursor_shape(CURSOR_HIDDEN);
    // Stays 0 while the display handlers run, and gets its former value back afterwards.
    g_fields_drawn = 0;
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(g_cur_form->field_count) - 1);
    for (int i = first; i <= last; ++i) {
        g_cur_field = i;
        draw_field(*g_cur_form, g_cur_form->fields[i]);
    }
    // The field loop may be in the middle of a field when it asks for a redraw, so its place has
    // to survive.
    g_cur_field = saved_field;
    g_fields_drawn = saved_drawn;
    vid_set_cursor_shape(shape);
}

void form_draw_all() {
    if (g_cur_form != nullptr) {
        form_draw_range(0, g_cur_form->field_count - 1);
    }
}

void form_hint_save() {
    int col = kHintCol;
    for (std::uint16_t& cell : g_form_state.hint_cells) {
        win_goto(kHintRow, col++);
        cell = vid_read_cell();
    }
}

void form_hint_restore() {
    int col = kHintCol;
    for (const std::uint16_t cell : g_form_state.hint_cells) {
        win_goto(kHintRow, col++);
        vid_write_char_attr(static_cast<std::uint8_t>(cell >> 8),
                            static_cast<std::uint8_t>(cell & 0xFF));
    }
}

void form_clear_page() {
    win_clear_rect(1, 1, 18, 78, 0);
    form_hint_restore();
}

// Keeps just the form and field; the last key, exit flags and edit position are not part of the
// place.
void form_save_current(FormPlace& place) {
    place.form = g_cur_form;
    place.field = g_cur_field;
}

void form_restore_current(const FormPlace& place) {
    g_cur_form = place.form;
    g_cur_field = place.field;
}

void form_fields() {
    FormDef* form = g_cur_form;
    if (form == nullptr || form->field_count == 0 || form->fields == nullptr) {
        // A form without fields counts as left with Esc, which also stops form_run.
        g_last_key = KEY_ESC;
        return;
    }
    if (plain_base_window() && g_hint_mode != HINT_NONE) {
        form_hint_save();
    }
    // Clears an old Esc that would stop the loop at once, and makes leading inactive fields pass
    // on through their Enter links.
    g_last_key = KEY_ENTER;
    g_cur_field = 0;
    g_form_exit = 0;
    bool first_turn = true;
    bool failed = false;
    bool hint_shown = false;
    int skipped = 0;
    int previous = 0;
    int walk = 0; // steps since the last editable field

    while (g_last_key != KEY_ESC && g_form_exit == 0) {
        // Links and hooks may leave an index outside the table, so it is checked on every turn.
        g_cur_field = link(*form, g_cur_field);
        const FieldDef& f = form->fields[g_cur_field];

        // The hint appears when Enter has led round to field 0 again, not on the first visit or
        // when field 0 is repeated after a failed validation.
        if (g_hint_mode != HINT_NONE && !first_turn && g_cur_field == 0 &&
            g_last_key == KEY_ENTER && !failed && plain_base_window()) {
            show_page_hint();
            hint_shown = true;
        }

        if (f.active() && f.edit != nullptr) {
            skipped = 0;
            walk = 0;
            highlight(f, true);
            if (form->before_field) {
                // Runs before the edit position is set, so the hook may move the cursor freely.
                form->before_field();
            }
            g_edit_row = row_of(f.value_pos);
            g_edit_col = col_of(f.value_pos);
            win_goto(g_edit_row, g_edit_col);
            g_field_changed = 0;
            f.edit(f.data, f.width);
            if (failed) {
                // The rejected value is already stored, so accepting it unchanged on the second
                // try would otherwise look like no change to the hooks.
                g_field_changed = 1;
            }
            failed = false;
            highlight(f, false);
            if (g_last_key == KEY_F10 && g_hint_mode == HINT_F10 && hint_shown) {
                form_hint_restore();
            }
            if (form->after_field) {
                form->after_field();
            }
            // after_field has run by now, so it can set the flag that skips validation.
            if (!(g_form_exit & FORM_EXIT_SKIP_VALIDATE) && !validation_off() && f.validate &&
                !f.validate(f.data)) {
                err_beep();
                failed = true;
                continue; // the same field again, unless the key was Esc
            }
            const std::uint16_t shape = vid_set_cursor_shape(CURSOR_HIDDEN);
            // The redraw hook is called even on Esc; just the drawing that it asks for is left
            // out.
            if (!(g_form_exit & FORM_EXIT_SKIP_REDRAW) && form->redraw && form->redraw() &&
                g_last_key != KEY_ESC) {
                if (f.flags & FLD_REDRAW_SELF) {
                    form_draw_current();
                } else {
                    form_draw_all();
                }
            }
            vid_set_cursor_shape(shape);
        } else {
            if (f.flags & FLD_FILL_INACTIVE) {
                put_repeat(row_of(f.label_pos), col_of(f.label_pos),
                           static_cast<char>(form->fill_char), f.bar_width);
            }
            // After more turns than there are fields, the key that keeps landing on inactive
            // fields is replaced by PgDn, which goes to the key hook.
            if (skipped++ > form->field_count) {
                g_last_key = KEY_PGDN;
            }
            // A link back to the same inactive field would stand still, so the walk goes on along
            // the Enter links.
            if (g_last_key == 0 || g_cur_field == previous) {
                g_last_key = KEY_ENTER;
                skipped = 0;
            }
            // `skipped` can be reset while walking, but this count returns to 0 just at an
            // editable field, so the walk is sure to end.
            if (++walk > kFormWalkLimit) {
                // No editable field can be reached: hand on PgDn once; when the key hook does
                // not leave the page with it, leave the form.
                g_last_key = KEY_PGDN;
                if (form->key) {
                    form->key();
                }
                if (g_form_exit == 0 && g_cur_form == form) {
                    g_last_key = KEY_ESC;
                }
                break;
            }
        }

        first_turn = false;
        previous = g_cur_field;
        switch (g_last_key) {
        // The editor has used up its key, so the same field is edited again.
        case 0:
            break;
        case KEY_ENTER:
        case KEY_TAB:
            g_cur_field = f.next_enter;
            break;
        case KEY_UP:
            g_cur_field = f.next_up;
            break;
        case KEY_DOWN:
            g_cur_field = f.next_down;
            break;
        case KEY_LEFT:
            g_cur_field = f.next_left;
            break;
        case KEY_RIGHT:
            g_cur_field = f.next_right;
            break;
        case KEY_SHIFT_TAB:
            // Goes back in table order instead of by a link, and stops at field 0.
            g_cur_field = std::max(g_cur_field - 1, 0);
            break;
        default:
            if (form->key) {
                form->key();
            }
            break;
        }
    }
}

// Needs g_cur_form set and g_last_key other than Esc, or no page is shown at all.
void form_run() {
    vid_set_cursor_shape(g_mono ? 0x0309 : 0x0105);
    int unavailable_turns = 0;
    while (g_last_key != KEY_ESC && g_cur_form != nullptr) {
        FormDef* form = g_cur_form;
        // For an unavailable page the key hook runs with the key that led here, so that it can
        // move on in the same direction.
        if (form->cont && !form->cont()) {
            if (form->key) {
                form->key();
            }
            // An unavailable page whose key hook never moves on would hold the user forever.
            if (g_cur_form == form && ++unavailable_turns > kFormWalkLimit) {
                g_last_key = KEY_ESC;
            }
            continue;
        }
        unavailable_turns = 0;
        g_fields_drawn = 0;
        win_clear();
        if (form->status1 != nullptr) {
            scr_status_lines(form->status1, form->status2 ? form->status2 : "");
        }
        if (form->paint) {
            // Must come before the fields, which take their background colours from the cells
            // already on the screen.
            form->paint();
        }
        form_draw_all();
        g_fields_drawn = 1;
        form_fields();
        // Same test as for saving the hint cells in form_fields, since the clearing also writes
        // those cells back.
        if (plain_base_window() && g_hint_mode != HINT_NONE) {
            form_clear_page();
        }
    }
    win_clear();
}

} // namespace qrv
