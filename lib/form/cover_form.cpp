/*
 * Edits the cover page lines and the personalization text through a form whose fields point
 * straight into g_config. cover_edit keeps the caller's hooks, saves the current form's place,
 * runs this form and puts the place back. The form definition carries the paint and field
 * functions, which reach the caller through the stored hooks.
 */
#include "lib/form/cover_form.h"

#include "lib/bios/timer.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/form/field_editors.h"
#include "lib/form/form_field.h"
#include "lib/form/form_keys.h"
#include "lib/window/message_box.h"
#include "lib/window/window_text.h"

namespace qrv {
namespace {

// The hooks of the running cover_edit, set on each entry.
CoverHooks s_hooks;

void before_field() {
    if (s_hooks.before_field) {
        s_hooks.before_field();
    }
}

FieldDef line(int n, const char* label, std::int16_t up, std::int16_t down) {
    return form_field(fld_always_true, form_pos(12 + n, 17), form_pos(12 + n, 19), 45,
                      g_config.cover[static_cast<std::size_t>(n - 1)].data(), label,
                      fld_edit_string, fld_show_text, fld_always_true_data,
                      {up, down, up, down, down}, 47, FLD_FILL_INACTIVE | FLD_REDRAW_SELF);
}

// The form's field table, built once (the engine takes it through a non-const pointer).
FieldDef s_cover_fields[7] = {
    {fld_always_true, 5 * 100 + 17, 5 * 100 + 30, 30, g_config.personalization.data(),
     "Personalize:", fld_edit_string, fld_show_text, fld_always_true_data, 6, 1, 6, 1, 1, 43, 0},
    line(1, "1:", 0, 2),
    line(2, "2:", 1, 3),
    line(3, "3:", 2, 4),
    line(4, "4:", 3, 5),
    line(5, "5:", 4, 6),
    line(6, "6:", 5, 0),
};

} // namespace

FormDef g_cover_form{
    fld_always_true,   cover_paint,  fld_always_false, 7,
    cover_after_field, before_field, lib_nop,          form_key_ends_edit,
    s_cover_fields,    0xB0,         "F1=Help",        "Esc=Exit Agent Information"};

void cover_paint() {
    win_title_bar("Edit Cover Page Information", 1, 1);
    win_goto(2, 17);
    // The 48 cells match the heading's length: 7 line characters, 34 of text and 7 more.
    vid_set_cells_attr(48, g_config.display_type == DISPLAY_COLOR ? 0x71 : 0x70);
    win_goto(2, 17);
    win_puts(std::string(7, '\xC4') + " Agent Information for Cover Page " +
             std::string(7, '\xC4'));
    win_goto(9, 17);
    win_puts("Enter up to six lines of information exactly as");
    win_goto(10, 17);
    win_puts("it should appear on the cover page.");
}

void cover_after_field() {
    if (g_last_key == KEY_F1) {
        if (s_hooks.help) {
            s_hooks.help();
        }
    } else if (!form_key_ends_edit(g_last_key)) {
        // Keys that end the edit pass silently; any other key except F1 gets a beep.
        err_beep();
    }
}

void cover_edit(const CoverHooks& hooks) {
    s_hooks = hooks;
    // With no current form, or a field index out of range, there is no label to repaint.
    if (g_cur_form != nullptr && g_cur_field >= 0 && g_cur_field < g_cur_form->field_count) {
        const FieldDef& f = g_cur_form->fields[g_cur_field];
        // A position packs row and column as row * 100 + column, so 517 is row 5, column 17.
        win_goto(f.label_pos / 100, f.label_pos % 100);
        vid_set_cells_attr(f.bar_width, static_cast<std::uint8_t>(g_config.colour_screen));
    }
    g_hint_mode = HINT_NONE;
    FormPlace saved{};
    // Must come before g_cur_form is replaced, or the caller's place would be lost.
    form_save_current(saved);
    if (s_hooks.redraw_base) {
        s_hooks.redraw_base();
    }
    g_cur_form = &g_cover_form;
    g_last_key = 0;
    form_run();
    form_restore_current(saved);
    // Cleared so that the caller does not take the key that ended this form for one of its own.
    g_last_key = 0;
}

} // namespace qrv
