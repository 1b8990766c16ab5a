/*
 * Runs the form on which the user ticks the report's pages, sets cover, page numbers and title,
 * and starts the output. The fields edit g_case directly, except the page boxes, which go through
 * report_page_ticked and report_set_page by bit number. report_keys first turns the output
 * shortcuts into F10 with a changed destination, then offers the key to the handler shared with
 * other forms, and last handles the form's own keys. Starting output passes on the destination
 * that was configured before the shortcut.
 */
#include "ace_out/report_form.h"

#include <array>
#include <cstring>
#include <string>

#include "ace_out/form_paging.h"
#include "ace_out/setup_form.h"
#include "lib/bios/keyboard.h"
#include "lib/config/client_config.h"
#include "lib/form/field_editors.h"
#include "lib/form/form_field.h"
#include "lib/form/form_hint.h"
#include "lib/form/form_keys.h"
#include "lib/output/output_dest.h"
#include "lib/text/txt_format.h"
#include "lib/window/message_box.h"
#include "lib/window/window_text.h"
#include "source/ace_plan/ace_help_topics.h"
#include "source/ace_plan/plan_case.h"
#include "source/ace_plan/plan_defaults.h"
#include "source/ace_plan/plan_dialogs.h"
#include "source/ace_plan/report_options.h"
#include "source/ace_plan/report_run.h"

namespace qrv::ace {

using namespace qrv;

namespace {

std::function<void()> g_start_show;

// Control codes follow the alphabet: O is letter 15, P is 16 and S is 19.
constexpr KeyCode kCtrlO = 15;
constexpr KeyCode kCtrlP = 16;
constexpr KeyCode kCtrlS = 19;
constexpr KeyCode kAltF10 = 241;

// Each page box's data is its bit of PrintedPages.
const std::int16_t kBits[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

FieldDef page(int bit, const char* label, int row, int column, int value_column, std::int16_t up,
              std::int16_t down, std::int16_t left, std::int16_t right, std::int16_t enter,
              int bar) {
    // The field's data pointer leads to a bit number, not to a value. The const_cast only fits the
    // pointer type: the page handlers read the number and edit a local copy.
    return form_field(report_page_active, form_pos(row, column), form_pos(row, value_column), 1,
                      const_cast<std::int16_t*>(&kBits[bit]), label, report_edit_page,
                      report_show_page, report_page_valid, {up, down, left, right, enter}, bar,
                      FLD_FILL_INACTIVE | FLD_REDRAW_SELF);
}

// The five numbers after each validator are indexes into this array, for up, down, left, right and
// Enter. Enter runs down the left column, from field 6 to 7 at the top of the right one, and from
// 15 back to 0. Inserting or moving a field means renumbering these links; page bit n sits at
// index n + 1.
FieldDef g_fields[16] = {
    {fld_always_true, 604, 629, 8, &g_case.CoverType, "Cover Page..............",
     report_edit_cover_type, report_show_cover_type, fld_always_true_data, 15, 1, 15, 7, 1, 33,
     FLD_FILL_INACTIVE},
    page(0, "Dilemma........................", 7, 4, 36, 0, 2, 7, 8, 2, 33),
    page(1, "Tax Benefit 1 (Deposits).......", 8, 4, 36, 1, 3, 8, 9, 3, 33),
    page(2, "Tax Benefit 2 (Accumulations)..", 9, 4, 36, 2, 4, 9, 10, 4, 33),
    page(3, "Tax Benefit 3 (Benefits).......", 10, 4, 36, 3, 5, 10, 11, 5, 33),
    page(4, "Retirement Choices.............", 11, 4, 36, 4, 6, 11, 12, 6, 33),
    page(5, "Compared to Personal Savings...", 12, 4, 36, 5, 13, 12, 13, 7, 33),
    page(6, "How the ACE Plan Works..........", 6, 42, 75, 15, 8, 0, 1, 8, 34),
    page(7, "Pre-Retirement Ledger...........", 7, 42, 75, 7, 9, 1, 2, 9, 34),
    page(8, "Pre-Retirement Graph............", 8, 42, 75, 8, 10, 2, 3, 10, 34),
    page(9, "Retirement Ledger...............", 9, 42, 75, 9, 11, 3, 4, 11, 34),
    page(10, "Retirement Graph................", 10, 42, 75, 10, 12, 4, 5, 12, 34),
    page(11, "Action Page.....................", 11, 42, 75, 11, 13, 5, 6, 13, 34),
    {fld_always_true, 1422, 1455, 1, &g_case.PageNumbers, "Page Numbers....................",
     fld_edit_yn, fld_show_yn, fld_always_true_data, 6, 14, 6, 14, 14, 34, FLD_FILL_INACTIVE},
    {report_custom_title_active, 1522, 1555, 1, &g_case.CustomTitle,
     "Illustrate with Custom Title....", fld_edit_yn, fld_show_yn, fld_always_true_data, 13, 15, 13,
     15, 15, 34, 0},
    {report_title_active, 1622, 1629, 26, g_case.Title.bytes.data(), "Title:", fld_edit_string,
     fld_show_text, fld_always_true_data, 14, 0, 14, 0, 0, 34, FLD_REDRAW_SELF},
};

int bit_of(void* data) {
    return data != nullptr ? *static_cast<const std::int16_t*>(data) : 0;
}

// The destination of the configuration, kept across one run.
struct SavedDestination {
    std::uint16_t dest = g_config.output_dest;
    std::uint16_t option = g_config.output_option;
    std::array<char, 65> name = g_config.output_name;
};

void run(bool ledger_only, const SavedDestination& saved) {
    // strnlen bounds the copy at the array's 65 characters, even when no terminator is present.
    const std::string name(saved.name.data(), ::strnlen(saved.name.data(), saved.name.size()));
    rpt_start_output(saved.dest, saved.option, name, ledger_only);
    report_paint();
    out_show_destination(20);
    // Clears the key that started the output so that it is not acted on a second time.
    g_last_key = 0;
}

} // namespace

FormDef g_report_form{
    fld_always_true,
    report_paint,
    report_redraw,
    16,
    report_keys,
    forms_before_field,
    forms_page_keys,
    form_key_ends_edit,
    g_fields,
    0xB0,
    "F1=Help          F2=Resources        F5=Show               F9=Extras         ",
    "ESC=Exit                             F8=Setup Output       F10=Start Output  "};

void report_set_show(std::function<void()> start_show) {
    g_start_show = std::move(start_show);
}

int report_edit_cover_type(void* data, int width) {
    return forms_option_choice(static_cast<std::int16_t*>(data), width, kCoverLetters, kCoverHints);
}

void report_show_cover_type(void* data, int width) {
    const int v = *static_cast<const std::int16_t*>(data);
    win_puts(txt_format("%*s", width, report_cover_text(static_cast<std::int16_t>(v))));
}

int report_page_active() {
    return 1;
}

int report_page_valid(void*) {
    return 1;
}

void report_show_page(void* data, int width) {
    std::int16_t value = report_page_ticked(bit_of(data)) ? 1 : 0;
    fld_show_yn(&value, width);
}

int report_edit_page(void* data, int width) {
    // The yes/no editor needs a number to work on, so the bit is turned into 0 or 1, edited and
    // written back. The write happens even when nothing changed, which leaves the bit as it was.
    std::int16_t value = report_page_ticked(bit_of(data)) ? 1 : 0;
    const int changed = fld_edit_yn(&value, width);
    report_set_page(bit_of(data), value != 0);
    return changed;
}

void report_paint() {
    g_hint_mode = HINT_F10;
    forms_show_title();
    out_show_destination(20);
}

int report_redraw() {
    return forms_redraw_title();
}

void report_keys() {
    // The editors and dialogs called below may alter g_field_changed; both exits put back the
    // value it had on entry.
    const int changed = g_field_changed;
    fld_hint_close();
    const SavedDestination saved;
    switch (g_last_key) {
    case kCtrlO:
        // Accepting a name goes on as F10 with the named destination. Cancelling restores the
        // earlier name, since the editor may have changed it, and drops the key.
        if (fld_edit_output_name() != 0 && g_last_key != KEY_ESC) {
            g_last_key = KEY_F10;
            g_config.output_dest = OUTPUT_NAMED;
            g_config.output_option = 0;
        } else {
            g_last_key = 0;
            g_config.output_name = saved.name;
        }
        break;
    case kCtrlP:
        // From here on Ctrl+P is an F10: with the screen configured, g_config now says LPT1 while
        // `saved` still says screen, and run passes the saved values on.
        g_last_key = KEY_F10;
        g_config.output_dest = OUTPUT_LPT1;
        g_config.output_option = 0;
        break;
    case kCtrlS:
        g_last_key = KEY_F10;
        g_config.output_dest = OUTPUT_SCREEN;
        g_config.output_option = 0;
        break;
    default:
        break;
    }
    // Comes after the rewriting above, so the shared handler sees F10 in place of a shortcut. A
    // non-zero result means the key is done with.
    if (forms_shared_key(g_last_key, g_start_show)) {
        g_field_changed = changed;
        return;
    }
    switch (g_last_key) {
    case KEY_F8:
        if (g_cur_form == &g_report_form) {
            out_choose_destination();
            forms_show_keybar();
            out_show_destination(20);
        }
        break;
    case KEY_F9:
        extras_run();
        // The extras may have changed the current form; the page is painted only if this form is
        // still the one in use, while the key bar is drawn in either case.
        if (g_cur_form == &g_report_form) {
            report_paint();
        }
        forms_show_keybar();
        break;
    case KEY_F10:
        run(false, saved);
        break;
    case kAltF10:
        // Differs from F10 only in asking for the ledger alone.
        run(true, saved);
        break;
    default:
        break;
    }
    g_field_changed = changed;
}

} // namespace qrv::ace
