// The calculator's screen: the participant form, its validators and active predicates, the
// after-field keys, the Extras menu, the "New Client ?" question and the pension-form pick list.
#pragma once

#include "lib/form/form_engine.h"
#include "tsa_calc/allowance_record.h"

namespace qrv::tsax {

// The calculator's record, in memory for the whole run.
extern AllowanceRecord g_ea;

extern qrv::FormDef EA_FORM;

// What the screen needs from the rest of the program.
struct EaScreenHooks {
    void (*print_booklet)() = nullptr; // F10 and the Ctrl keys
    void (*help)() = nullptr;          // F1: help on the current form
    void (*printer_setup)() = nullptr; // Extras: Printer Setup
    void (*redraw_base)() = nullptr;   // both base windows, empty
};
void ea_set_screen_hooks(const EaScreenHooks& hooks);

// Opens the two base windows and runs the form until Esc.
void ea_start_screen();
// Takes the two base windows off the window stack.
void ea_close_screen();

void ea_form_paint();
int ea_form_refresh();
void ea_form_keys();
void ea_form_status();

int ea_validate_age(void* data);
int ea_validate_retirement_age(void* data);
int ea_validate_years(void* data);
int ea_validate_state_teacher(void* data);
int ea_validate_state_plan(void* data);
int ea_enable_state_plan();
int ea_enable_prior10();
int ea_enable_catchup();

// Runs the active predicates' record changes, then the calculation: what the form shows and what
// the booklet prints come from the same figures.
void ea_recompute();

int ea_new_client_prompt();
// The help topic of each form, ended by a null form; ea_help_topic finds the current form's
// (empty when it has none).
struct EaHelpTopic {
    const qrv::FormDef* form;
    const char* topic;
};
extern const EaHelpTopic EA_HELP_TOPICS[];
const char* ea_help_topic();

// The pop-up pick list field: items of `width` characters, shown at row, column (negative:
// beside the field). Returns whether the value changed.
int poplist_field(const char* const* items, int count, int row, int column, std::int16_t* value,
                  std::uint8_t colour, int width, const char* topic);

} // namespace qrv::tsax
