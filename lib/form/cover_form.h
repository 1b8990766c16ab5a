// The cover page information form: the personalization line and the six free lines that the
// printed presentations put on their cover pages, kept in the shared configuration.
#pragma once

#include "lib/form/form_engine.h"

namespace qrv {

struct CoverHooks {
    FieldHook before_field = nullptr; // the program's status-line routine
    FieldHook help = nullptr;         // the program's help on the current form (F1)
    FieldHook redraw_base = nullptr;  // redraws the program's two base windows empty
};

// Runs the form over the calling form and returns to it.
void cover_edit(const CoverHooks& hooks);

// The form's table: fixed data, its fields bound to the cover lines of g_config.
extern FormDef g_cover_form;

void cover_paint();
void cover_after_field();

} // namespace qrv
