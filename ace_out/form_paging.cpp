/*
 * Moves between the two paged forms and draws what they share. `forms_set_paging` must fill the
 * table first; after that `forms_page_keys` turns a page key into a new `g_cur_form` and sets
 * `g_form_exit` so that the running form is left. The title, status lines and hint follow from the
 * current form.
 */
#include "ace_out/form_paging.h"

#include "lib/bios/keyboard.h"
#include "lib/bios/timer.h"
#include "lib/menu/menus.h"
#include "lib/window/message_box.h"

namespace qrv {

FormDef* g_paged_forms[kPagedForms] = {nullptr, nullptr};
const char* const kPagedCaptions[kPagedForms] = {" ", "Print Selection"};

void forms_set_paging(FormDef* setup, FormDef* report) {
    g_paged_forms[0] = setup;
    g_paged_forms[1] = report;
}

namespace {

int place_of(const FormDef* form) {
    for (int i = 0; i < kPagedForms; ++i) {
        // Empty entries are passed over, so a null form gives -1 and not the first empty place.
        if (g_paged_forms[i] != nullptr && g_paged_forms[i] == form) {
            return i;
        }
    }
    return -1;
}

bool available(const FormDef* form) {
    return form != nullptr && (form->cont == nullptr || form->cont() != 0);
}

} // namespace

void forms_show_title() {
    const int at = place_of(g_cur_form);
    if (at < 0) {
        return;
    }
    int pages = 0;
    int page = 0;
    for (int i = 0; i < kPagedForms; ++i) {
        if (available(g_paged_forms[i])) {
            ++pages;
            // The page number counts available forms only: when Setup is unavailable, Report
            // Generation is page 1 of 1.
            if (i == at) {
                page = pages;
            }
        }
    }
    win_title_bar(kPagedCaptions[at], page, pages);
}

int forms_redraw_title() {
    if (g_field_changed != 0) {
        form_hint_restore();
        forms_show_title();
    }
    // The flag is returned as it stands and is not cleared here.
    return g_field_changed;
}

void forms_show_keybar() {
    if (g_cur_form != nullptr && g_cur_form->status1 != nullptr) {
        scr_status_lines(g_cur_form->status1,
                         g_cur_form->status2 != nullptr ? g_cur_form->status2 : "");
    }
}

void forms_before_field() {
    forms_show_keybar();
}

void forms_page_keys() {
    // Remembers the form to detect a key that led nowhere; an exit already requested on entry must
    // not be cancelled below, hence null.
    FormDef* const before = g_form_exit != 0 ? nullptr : g_cur_form;
    int step = 0;
    switch (g_last_key) {
    case KEY_HOME:
        if (g_paged_forms[0] != nullptr && place_of(g_cur_form) >= 0) {
            g_cur_form = g_paged_forms[0];
            g_form_exit = 1;
        }
        break;
    case KEY_PGUP:
        step = -1;
        break;
    case KEY_PGDN:
        step = 1;
        break;
    case KEY_END:
        if (place_of(g_cur_form) >= 0) {
            // End goes to the first form and then one step back, which wraps round to the last: 0
            // - 1 gives -1, then 1.
            g_cur_form = g_paged_forms[0];
            g_last_key = KEY_PGUP;
            step = -1;
        }
        break;
    default:
        break;
    }
    if (step != 0) {
        const int at = place_of(g_cur_form);
        if (at >= 0) {
            int next = at + step;
            if (next < 0) {
                next = kPagedForms - 1;
            } else if (next >= kPagedForms) {
                next = 0;
            }
            if (g_paged_forms[next] != nullptr) {
                g_cur_form = g_paged_forms[next];
                g_form_exit = 1;
            }
        }
    }
    // Home on Setup or End on Report Generation lands on the same form, so it beeps and the form
    // goes on.
    if (g_form_exit != 0 && g_cur_form == before) {
        err_beep();
        g_form_exit = 0;
    }
    g_hint_mode = g_cur_form != nullptr && g_cur_form == g_paged_forms[1] ? HINT_F10 : HINT_PGDN;
}

} // namespace qrv
