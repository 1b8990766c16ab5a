// The case's boxes and the program's help hook.
#pragma once

#include <string_view>

#include "source/ace_plan/ace_help_topics.h"

namespace qrv {
struct FormDef;
}

namespace qrv::ace {

// When the LTC or disability insured's age differs from the life client's age (a missing
// illustration has age 0): plan_warn_client_ages. Returns 1.
int plan_check_client_ages();
// "The Client ages no longer match." / "You may wish to load other policies now." /
// "Press a key to continue..." in the message box; waits for a key and closes it.
void plan_warn_client_ages();

// The message box with the text word-wrapped from row 1, column 1 and "Press any key to
// continue." at row 3; the cursor hidden meanwhile; waits for a key.
void app_message_box(const char* text);

// The forms that have a topic in the program's help file (kPlanHelpFile; the program registers
// its forms at start-up).
void plan_register_help_form(const qrv::FormDef* form, std::string_view topic);
// The topic of a form, empty when it has none.
std::string_view plan_help_topic(const qrv::FormDef* form);
// F1 in the forms: the current form's topic, titled with the topic, starting at the current
// field's link; "No help available." for any other form.
void app_help();

} // namespace qrv::ace
