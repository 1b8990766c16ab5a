// What the paged forms of the executive-benefit program share: the paging table (Setup, then
// Report Generation), the title bar with "(Page n of m)", the status lines of the current form
// and the page keys.
#pragma once

#include "lib/form/form_engine.h"

namespace qrv {

inline constexpr int kPagedForms = 2;
// The forms of the paging table and their captions (" " and "Print Selection").
extern FormDef* g_paged_forms[kPagedForms];
extern const char* const kPagedCaptions[kPagedForms];
void forms_set_paging(FormDef* setup, FormDef* report);

// The title bar with the current form's caption and its place among the available forms.
void forms_show_title();
// The redraw predicate of the paged forms: after a changed field, the hint put back and the
// title bar again; returns whether the field changed.
int forms_redraw_title();
// The current form's two status lines on rows 23 and 24.
void forms_show_keybar();
void forms_before_field();
// Home, PgUp, PgDn and End among the forms of the paging table.
void forms_page_keys();

} // namespace qrv
