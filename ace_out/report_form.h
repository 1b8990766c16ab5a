// The Report Generation form, the second page of the setup forms: the cover page, the pages of
// the printed presentation, page numbers and a custom title, and the keys that start the report
// to the configured destination or, for one run, to a file, the printer or the screen.
#pragma once

#include <functional>

#include "lib/form/form_engine.h"

namespace qrv::ace {

extern qrv::FormDef g_report_form;

// F5 of this form (the case saved with the store only, then the screen show).
void report_set_show(std::function<void()> start_show);

// The active predicates of the title fields are report_options' (source/ace_plan).
int report_edit_cover_type(void* data, int width);
void report_show_cover_type(void* data, int width);
int report_page_active();
int report_page_valid(void* data);
int report_edit_page(void* data, int width);
void report_show_page(void* data, int width);
void report_paint();
int report_redraw();
void report_keys();

} // namespace qrv::ace
