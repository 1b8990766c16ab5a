// The Setup form of the executive-benefit program: what the case's three illustrations hold,
// the keys that load other ones, the plan inputs, and the Extras menu both paged forms share.
#pragma once

#include <cstdint>
#include <functional>

#include "lib/form/form_engine.h"
#include "lib/menu/menus.h"

namespace qrv::ace {

extern qrv::FormDef g_setup_form;
extern qrv::BarMenuItem g_extras_menu;

// What the program lends the form: starting the screen show (F5), the output keys of the
// Report Generation form (F8) and the redraw of the two background windows.
struct SetupHooks {
    std::function<void()> start_show;
    std::function<void()> redraw_background;
    std::function<void()> choose_destination;
    // The current form is Report Generation.
    std::function<bool()> on_report_form;
};
void setup_set_hooks(SetupHooks hooks);

// Field handlers.
int setup_disability_active();
int setup_ltc_active();
int setup_disability_absent();
int setup_ltc_absent();
int setup_edit_policies(void* data, int width);
void setup_show_policies(void* data, int width);
int setup_policies_valid(void* data);
int setup_edit_bonus_basis(void* data, int width);
void setup_show_bonus_basis(void* data, int width);
int setup_edit_retirement_age(void* data, int width);
std::int16_t setup_last_ledger_year();
int setup_edit_years(void* data, int width);
int setup_years_valid(void* data);
void setup_show_benefit_age(void* data, int width);
void setup_show_ltc_options(void* data, int width);
void setup_paint();
int setup_redraw();
void setup_keys();

// The keys both paged forms answer alike: Ctrl-V the notice box, F1 and '?' the program's help,
// F2 the Resources topic, F5 the screen show (start_show, when there is one). False for every
// other key.
bool forms_shared_key(int key, const std::function<void()>& start_show);

// The option choice of a lettered field (Policies, BonusBasis, CoverType): the hint lines
// beside the field, then a letter picks its entry and Space the next one, each shown at once,
// with the cursor on the value's last column. Returns whether the value changed.
int forms_option_choice(std::int16_t* value, int width, const char* letters,
                        const char* const* hints);

// Every load of a life illustration into the case through the forms ends here, after the
// illustration is in g_case.life: the age check; for a new presentation (F3, the values
// editor's "Yes with new presentation") brackets 28 and 35, the executive's name from the
// illustration and no business name; then the policy ledger and everything the Setup form
// derives from it (Distributions, the taxable and retirement-income flags, the default
// retirement age and years to illustrate).
enum class LifeTaken { NewPresentation, CurrentPresentation };
void setup_take_life(LifeTaken how);
// The loads of F3, F4 and F6.
int setup_load_life();
int setup_pick_disability();
void setup_load_disability();
void setup_load_ltc();

// Extras: the menu of F9 on both paged forms; the form is painted again when the display type
// changed.
void extras_run();
void extras_delete_files();
void extras_help_topic();
void extras_edit_cover();
void extras_edit_policy_values();
void extras_display_type();
void extras_exit();
int extras_cover_enabled();
int extras_values_enabled();
int extras_display_type_enabled();

} // namespace qrv::ace
