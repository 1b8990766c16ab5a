/*
 * Runs a pop-up form of fifteen Y/N boxes that switch single bits of a caller's 32-bit page set.
 * scrshow_bind supplies that set; extras_screen_show_setup then opens the window, makes
 * g_scrshow_form the current form and hands control to form_run. The form's show and edit
 * functions read and write the bound set directly, so there is no separate save step. The form
 * that was current before is put back on the way out.
 */
#include "ace_out/screen_show_setup.h"

#include "ace_out/form_paging.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/form/field_editors.h"
#include "lib/form/form_field.h"
#include "lib/form/form_hint.h"
#include "lib/form/form_keys.h"
#include "lib/help/help_viewer.h"
#include "lib/menu/menus.h"
#include "lib/output/output_dest.h"
#include "lib/window/message_box.h"
#include "source/ace_plan/ace_help_topics.h"

namespace qrv {

namespace {

// Borrowed, not owned. While it is null the boxes show as N and edits are dropped.
std::uint32_t* g_pages = nullptr;
void (*g_help)() = nullptr;

// Each field's data is its bit number.
const std::int16_t kBits[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

int bit_of(void* data) {
    return data ? *static_cast<const std::int16_t*>(data) : 0;
}

// The box sits 32 columns right of its label, so page 9 at column 39 has its box at column 71. The
// const_cast only suits the field's untyped data pointer; bit_of reads the number and nothing here
// writes it.
FieldDef page(int n, const char* label, std::int16_t row, std::int16_t column, std::int16_t up,
              std::int16_t down, std::int16_t left, std::int16_t right, std::int16_t enter) {
    return form_field(scrshow_page_active, form_pos(row, column), form_pos(row, column + 32), 1,
                      const_cast<std::int16_t*>(&kBits[n]), label, scrshow_edit_page,
                      scrshow_show_page, scrshow_page_valid, {up, down, left, right, enter}, 33,
                      FLD_FILL_INACTIVE | FLD_REDRAW_SELF);
}

// The five closing numbers are the fields reached by up, down, left, right and Enter, so an entry
// cannot move without renumbering the links. Enter walks 0 to 14 and back to 0, while up and down
// stay in their own column: 7 goes down to 0, 14 down to 8.
FieldDef g_fields[15] = {
    page(0, "Business owner's dilemma.......", 2, 2, 7, 1, 14, 1, 1),
    page(1, "Taxes Considered...............", 3, 2, 0, 2, 0, 8, 2),
    page(2, "Tax Benefit 1 - deposits.......", 4, 2, 1, 3, 8, 9, 3),
    page(3, "Tax Benefit 1 - after tax costs", 5, 2, 2, 4, 9, 10, 4),
    page(4, "Tax Benefit 2 - accumulations..", 6, 2, 3, 5, 10, 11, 5),
    page(5, "Tax Benefit 3 - benefits.......", 7, 2, 4, 6, 11, 12, 6),
    page(6, "Retirement Choices.............", 8, 2, 5, 7, 12, 13, 7),
    page(7, "Forced Early Retirement........", 9, 2, 6, 0, 13, 14, 8),
    page(8, "Retirement Benefits............", 3, 39, 14, 9, 1, 2, 9),
    page(9, "Survivor's Benefit.............", 4, 39, 8, 10, 2, 3, 10),
    page(10, "Long-term care Benefits........", 5, 39, 9, 11, 3, 4, 11),
    page(11, "LTC and Disability Benefits....", 6, 39, 10, 12, 4, 5, 12),
    page(12, "Contributions..................", 7, 39, 11, 13, 5, 6, 13),
    page(13, "Pre-retirement Graph...........", 8, 39, 12, 14, 6, 7, 14),
    page(14, "Retirement Graph...............", 9, 39, 13, 8, 7, 0, 0),
};

} // namespace

FormDef g_scrshow_form{
    fld_always_true,
    scrshow_paint,
    scrshow_redraw,
    15,
    scrshow_keys,
    forms_before_field,
    forms_page_keys,
    form_key_ends_edit,
    g_fields,
    0xB0,
    "F1=Help          F2=Resources                                                ",
    "ESC=Exit                                                                     "};

Window g_scrshow_window{static_cast<std::uint8_t>(0x90),
                        3,
                        3,
                        12,
                        74,
                        &g_show_setup_colour,
                        lib_nop,
                        scrshow_keybar,
                        FRAME_DOUBLE};

void scrshow_bind(std::uint32_t* pages, void (*help)()) {
    g_pages = pages;
    g_help = help;
}

void scrshow_keybar() {
    scr_status_lines(g_scrshow_form.status1, g_scrshow_form.status2);
}

void scrshow_paint() {
    g_hint_mode = HINT_F10;
    win_title_bar("Screen Presentation Setup", 0, 0);
    out_show_destination(20);
}

int scrshow_redraw() {
    return g_field_changed;
}

int scrshow_page_active() {
    return 1;
}

int scrshow_page_valid(void*) {
    return 1;
}

void scrshow_show_page(void* data, int width) {
    std::int16_t value = g_pages && (*g_pages >> bit_of(data) & 1U) != 0 ? 1 : 0;
    fld_show_yn(&value, width);
}

// Edits a copy of the bit, then merges it back. With the set at 5, a yes on bit 1 gives 7 and a no
// on bit 0 gives 4; the other bits stay as they were.
int scrshow_edit_page(void* data, int width) {
    const int bit = bit_of(data);
    std::int16_t value = g_pages && (*g_pages >> bit & 1U) != 0 ? 1 : 0;
    const int changed = fld_edit_yn(&value, width);
    if (g_pages) {
        const std::uint32_t mask = 1U << bit;
        *g_pages = value != 0 ? (*g_pages | mask) : (*g_pages & ~mask);
    }
    return changed;
}

void scrshow_keys() {
    // Kept and put back at the end, so that a help page or notice box cannot alter whether the
    // field counts as changed.
    const int changed = g_field_changed;
    fld_hint_close();
    switch (g_last_key) {
    case 22:
        scr_notice_box();
        break;
    case '?':
    case KEY_F1:
        if (g_help) {
            g_help();
        }
        break;
    case KEY_F2:
        help::help_show(ace::kPlanHelpFile, ace::topic::kResources, ace::topic::kResources, -1);
        break;
    default:
        break;
    }
    g_field_changed = changed;
}

int extras_screen_show_setup() {
    const int hint = g_hint_mode;
    g_hint_mode = HINT_NONE;
    if (const int e = win_open(&g_scrshow_window); e != WIN_OK) {
        win_error(e);
    } else {
        FormPlace place;
        form_save_current(place);
        g_cur_form = &g_scrshow_form;
        g_cur_field = 0;
        form_run();
        form_restore_current(place);
        win_close();
        win_free(&g_scrshow_window);
        // Drops the key that closed this form, so the code that opened it does not act on it too.
        g_last_key = 0;
    }
    g_hint_mode = hint;
    return hint;
}

} // namespace qrv
