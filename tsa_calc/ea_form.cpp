/*
 * Runs the calculator's full-screen entry form, from opening its windows to the keys that print.
 * The field table ties the editors straight to the members of g_ea, so an edit changes the record
 * at once and the validators then correct it or carry the change into dependent figures. A refresh
 * reruns the predicates and the calculation before it draws the limits. Printing goes through
 * hooks that must be set beforehand, since an unset hook makes its key do nothing. g_last_key and
 * g_field_changed are shared by the form, the menus and the pick list, which is why several
 * functions save, clear or restore them.
 */
#include "tsa_calc/ea_form.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "lib/bios/keyboard.h"
#include "lib/bios/timer.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/form/field_editors.h"
#include "lib/form/form_keys.h"
#include "lib/menu/help_hook.h"
#include "lib/menu/menus.h"
#include "lib/menu/pick_list.h"
#include "lib/output/output_dest.h"
#include "lib/window/message_box.h"
#include "lib/window/window.h"
#include "lib/window/window_text.h"
#include "tsa_calc/allowance_calc.h"
#include "tsa_calc/state_plan.h"
#include "tsa_calc/tsax_help_topics.h"

namespace qrv::tsax {

using namespace qrv;

// The field table below stores addresses of its members, so new defaults are written into this
// same object and it is never replaced by another.
AllowanceRecord g_ea;

namespace {

// A hook may stay null; the code tests each one before calling it.
EaScreenHooks g_hooks;

// A Ctrl key arrives as its letter's place in the alphabet, so O, the 15th letter, gives 15.
constexpr KeyCode KEY_CTRL_O = 15;
constexpr KeyCode KEY_CTRL_P = 16;
constexpr KeyCode KEY_CTRL_S = 19;
constexpr KeyCode KEY_CTRL_V = 22;
constexpr KeyCode KEY_ALT_L = 166;      // scan 38 + 128
constexpr KeyCode KEY_CTRL_LEFT = 243;  // scan 115 + 128
constexpr KeyCode KEY_CTRL_RIGHT = 244; // scan 116 + 128

bool colour_display() {
    return g_config.display_type == DISPLAY_COLOR;
}
// Text attribute with the background in the high digit and the text colour in the low one: blue on
// light grey on a colour display, black on light grey otherwise.
std::uint8_t bar_attr() {
    return colour_display() ? 0x71 : 0x70;
}

// --- field handlers ------------------------------------------------------------------------

int ea_sex_edit(void* data, int width) {
    // The letter string must match the one in ea_sex_show, or the form would show another letter
    // than the one typed.
    return fld_edit_letter(static_cast<std::int16_t*>(data), width, "MF");
}
void ea_sex_show(void* data, int) {
    fld_show_letter(static_cast<const std::int16_t*>(data), "MF");
}

int ea_pension_form_edit(void* data, int width) {
    // Row and column are not negative here, so the list opens at this fixed place and not beside
    // the field.
    return poplist_field(PENSION_FORM_NAMES.data(), kPensionForms, 6, 60,
                         static_cast<std::int16_t*>(data), bar_attr(), width, topic::kPensionTypes);
}
void ea_pension_form_show(void* data, int) {
    const std::int16_t v = *static_cast<const std::int16_t*>(data);
    // An index outside the list draws nothing, which also keeps the array access within bounds.
    if (v >= 0 && v < kPensionForms) {
        win_puts(PENSION_FORM_NAMES[static_cast<std::size_t>(v)]);
    }
}

// Positions are row times 100 plus column: 239 is row 2, column 39, just below the state plan
// heading at row 1, column 39. Several predicates and validators also change g_ea, so a different
// one in a row changes the figures and not just the access to the field. The number of entries
// must agree with the field count in EA_FORM.
FieldDef EA_FORM_FIELDS[14] = {
    {fld_always_true, 203, 234, 2, &g_ea.Age, "Age..........................", fld_edit_int,
     fld_show_int, ea_validate_age, 13, 1, 13, 5, 1, 33, 0},
    {fld_always_true, 303, 335, 1, &g_ea.Sex, "Sex..........................", ea_sex_edit,
     ea_sex_show, fld_always_true_data, 0, 2, 5, 6, 2, 33, 0},
    {fld_always_true, 403, 434, 2, &g_ea.RetirementAge, "Normal Retirement Age........",
     fld_edit_int, fld_show_int, ea_validate_retirement_age, 1, 3, 6, 7, 3, 33, 0},
    {fld_always_true, 503, 534, 2, &g_ea.YearsOfService, "Years of Service (this empl.)",
     fld_edit_int, fld_show_int, ea_validate_years, 2, 4, 7, 8, 4, 33, FLD_FILL_INACTIVE},
    {fld_always_true, 603, 635, 1, &g_ea.StateTeacher, "Are You a State Teacher?.....", fld_edit_yn,
     fld_show_yn, ea_validate_state_teacher, 3, 9, 8, 9, 5, 33, FLD_FILL_INACTIVE},
    {ea_enable_state_plan, 239, 267, 10, &g_ea.AnnualPension, "Annual Pension............ $",
     fld_edit_dec2, fld_show_dec2, ea_validate_state_plan, 13, 6, 0, 1, 6, 38, FLD_FILL_INACTIVE},
    {ea_enable_state_plan, 339, 364, 13, &g_ea.PensionForm, "Form of Pension Income...",
     ea_pension_form_edit, ea_pension_form_show, ea_validate_state_plan, 5, 7, 1, 2, 7, 38,
     FLD_FILL_INACTIVE},
    {ea_enable_state_plan, 439, 475, 2, &g_ea.PlanYears, "Years Plan has Existed....", fld_edit_int,
     fld_show_int, ea_validate_state_plan, 6, 8, 2, 3, 8, 38, FLD_FILL_INACTIVE},
    {ea_enable_state_plan, 539, 567, 10, &g_ea.PriorTsaContribs, "Total prior TSA Contribs.. $",
     fld_edit_dec2, fld_show_dec2, ea_validate_state_plan, 7, 9, 3, 4, 9, 38, FLD_FILL_INACTIVE},
    {fld_always_true, 803, 865, 12, &g_ea.Compensation,
     "Annual Compensation (press F1 for definition)............... $", fld_edit_dec2, fld_show_dec2,
     fld_always_true_data, 4, 10, 4, 10, 10, 74, FLD_FILL_INACTIVE},
    {fld_always_true, 903, 965, 12, &g_ea.PriorContribs,
     "Prior Contributions (all plans, excluding this year)........ $", fld_edit_dec2, fld_show_dec2,
     fld_always_true_data, 9, 11, 9, 11, 11, 74, FLD_FILL_INACTIVE},
    {ea_enable_prior10, 1003, 1065, 12, &g_ea.Prior10,
     "Prior Contributions last 10 years (excluding this year)..... $", fld_edit_dec2, fld_show_dec2,
     fld_always_true_data, 10, 12, 10, 12, 12, 74, FLD_FILL_INACTIVE},
    {ea_enable_catchup, 1103, 1165, 12, &g_ea.SalaryReductionTotal,
     "Total Salary Reduction Contributions this Employer.......... $", fld_edit_dec2, fld_show_dec2,
     fld_always_true_data, 11, 13, 11, 13, 13, 74, FLD_FILL_INACTIVE},
    {ea_enable_catchup, 1203, 1265, 12, &g_ea.ExcessContribs,
     "Excess Contributions (press F1 for definition).............. $", fld_edit_dec2, fld_show_dec2,
     fld_always_true_data, 12, 0, 12, 0, 0, 74, FLD_FILL_INACTIVE},
};

// Character C4 is the horizontal line of the PC character set. The heading is 3 + 32 + 3 = 38
// characters long, the same 38 cells that ea_form_refresh colours or blanks; a change in its
// length must be made there too.
const std::string kHeadingState =
    std::string(3, '\xC4') + " State Teachers Retirement Plan " + std::string(3, '\xC4');
// 22 + 18 + 22 = 62 characters, matching the 62 cells coloured in ea_form_paint.
const std::string kHeadingLimits =
    std::string(22, '\xC4') + " Exclusion Limits " + std::string(22, '\xC4');

// The entries point into the two heading strings, which must therefore be defined earlier in this
// source and never change. The row of -1 ends the list.
const ScreenItem EA_FORM_TEXTS[] = {
    {1, 39, kHeadingState.c_str()},
    {14, 9, kHeadingLimits.c_str()},
    {15, 9, "Standard Calculation/General Election............. $"},
    {16, 9, "Special Election A (only for retirement year)..... $"},
    {17, 9, "Special Election B (may be elected any year)...... $"},
    {18, 9, "Special Election C (may be elected any year)...... $"},
    {19, 9, "Special 15 Year (press F1 for details)............ $"},
    {-1, 0, nullptr},
};

void set_cells(int row, int col, int n, std::uint8_t attr) {
    win_goto(row, col);
    vid_set_cells_attr(n, attr);
}

void blank(int row, int col, int n) {
    win_goto(row, col);
    for (int i = 0; i < n; ++i) {
        win_put_char(' ');
    }
}

// This amount is calculated and has no field of its own, so the form's field drawing does not
// cover it. Whatever changes IncludeAsPrior has to call this as well.
void ea_show_prior_line() {
    win_goto(6, 39);
    win_printf("Include as Prior Contribs  $%,10.2ld", g_ea.IncludeAsPrior);
}

void ea_show_limits() {
    // The order must follow the captions on rows 15 to 19 of EA_FORM_TEXTS, since the index alone
    // selects the row: the catch-up, index 4, lands on row 19.
    const std::int32_t results[5] = {g_ea.ResultStandard, g_ea.ResultElectionA,
                                     g_ea.ResultElectionB, g_ea.ResultElectionC,
                                     g_ea.ResultCatchup15};
    for (int i = 0; i < 5; ++i) {
        win_goto(15 + i, 61);
        win_printf("%,10.2ld", results[i]);
    }
}

// The estimate replaces PriorContribs, so an amount the user typed there lasts until the next
// change that reruns the estimate.
void recompute_state_plan() {
    ea_calc_state_plan(g_ea);
    g_ea.PriorContribs = g_ea.IncludeAsPrior;
    ea_show_prior_line();
}

// The age, the retirement age and the years enter the estimate too: a state teacher's estimate
// follows them, so that the form and the worksheet on page 9 agree.
void refresh_state_plan() {
    if (g_ea.StateTeacher != 0) {
        recompute_state_plan();
    }
}

// The print keys print what the form holds: the field just edited must pass its check first.
bool current_field_valid() {
    // With no current field, or with one that was not edited, there is nothing to check and
    // printing may go on.
    if (g_cur_form == nullptr || g_cur_field < 0 || g_cur_field >= g_cur_form->field_count ||
        !g_field_changed) {
        return true;
    }
    const FieldDef& f = g_cur_form->fields[g_cur_field];
    if (f.validate == nullptr || config_text(g_config.prepared_for) == kFormTestKeyword) {
        return true;
    }
    // The validator may change other members too, and a refused value has already been moved to a
    // permitted one. The field is redrawn in both outcomes so that the screen shows what the
    // record now holds; after a refusal the user must press the print key again.
    if (f.validate(f.data)) {
        form_draw_current();
        return true;
    }
    err_beep();
    form_draw_current();
    return false;
}

// --- Extras -------------------------------------------------------------------------------

void ea_extras_display_type() {
    const std::uint16_t before = g_config.display_type;
    scr_display_type_menu();
    if (g_config.display_type != before && g_cur_form != nullptr) {
        // The order matters: the hook leaves both base windows empty, then the form's texts go in,
        // then the fields on top of them.
        if (g_hooks.redraw_base) {
            g_hooks.redraw_base();
        }
        if (g_cur_form->paint) {
            g_cur_form->paint();
        }
        form_draw_all();
    }
    g_last_key = 0;
}

void ea_extras_printer_setup() {
    if (g_hooks.printer_setup) {
        g_hooks.printer_setup();
    }
}

void ea_extras_exit() {
    g_last_key = KEY_ESC;
}

// The items are linked through their last member and defined from last to first, so that each can
// point to an existing one. The menu order is display type, printer setup, exit.
BarMenuItem g_extras_exit{topic::kExitExtras, ea_extras_exit, nullptr, nullptr};
BarMenuItem g_extras_printer{topic::kPrinterSetup, ea_extras_printer_setup, nullptr,
                             &g_extras_exit};
BarMenuItem EA_EXTRAS_MENU{topic::kSelectDisplayType, ea_extras_display_type, nullptr,
                           &g_extras_printer};

// The destination is passed through the configuration, so it is swapped for the length of the
// print and then put back: a Ctrl key prints elsewhere once without changing the user's setting.
// For F10 both values are the same.
void print_with(std::uint16_t dest) {
    if (!current_field_valid()) {
        return;
    }
    const std::uint16_t saved = g_config.output_dest;
    g_config.output_dest = dest;
    if (g_hooks.print_booklet) {
        g_hooks.print_booklet();
    }
    g_config.output_dest = saved;
    out_show_destination(21);
}

// The two base windows: the form window (rows 1 to 22) and the status window (rows 23, 24).
Window g_form_window{WIN_TYPE_BACKDROP,       0,       1,       22,        80,
                     &g_config.colour_screen, nullptr, nullptr, FRAME_NONE};
Window g_status_window{WIN_TYPE_BACKDROP,       0,       23,      2,         80,
                       &g_config.colour_screen, nullptr, nullptr, FRAME_NONE};

} // namespace

// The count of 14 is the size of EA_FORM_FIELDS and the upper bound that current_field_valid
// relies on.
FormDef EA_FORM{fld_always_true,
                ea_form_paint,
                ea_form_refresh,
                14,
                ea_form_keys,
                ea_form_status,
                lib_nop,
                form_key_ends_edit,
                EA_FORM_FIELDS,
                176,
                " F1=Help                                                 F9=Extras        ",
                " ESC=Exit                           F8=Setup Output      F10=Start Output "};

void ea_set_screen_hooks(const EaScreenHooks& hooks) {
    g_hooks = hooks;
}

void ea_form_status() {
    if (g_cur_form != nullptr && g_cur_form->status1 != nullptr) {
        scr_status_lines(g_cur_form->status1, g_cur_form->status2 ? g_cur_form->status2 : "");
    }
}

void ea_recompute() {
    // Called for their effect on the record; the results are not needed. With 8 years of service,
    // for example, Prior10 becomes a copy of PriorContribs and the catch-up amounts become zero
    // before ea_calc_all reads them.
    ea_enable_prior10();
    ea_enable_catchup();
    ea_calc_all(g_ea);
}

void ea_form_paint() {
    win_title_bar("    Exclusion Allowance Calculation", 1, 1);
    out_show_destination(21);
    win_put_items(EA_FORM_TEXTS);
    set_cells(14, 9, 62, bar_attr());
    win_goto(14, 9);
    win_puts(kHeadingLimits);
    // Must come after the texts, because for anyone but a state teacher the refresh blanks the
    // state heading that win_put_items has just written.
    ea_form_refresh();
}

int ea_form_refresh() {
    ea_recompute();
    if (g_ea.StateTeacher != 0) {
        win_put_items(EA_FORM_TEXTS);
        set_cells(1, 39, 38, bar_attr());
        ea_show_prior_line();
    } else {
        // The normal screen colour, light grey on blue or on black, goes back first; otherwise the
        // blanks would leave an empty coloured bar.
        set_cells(1, 39, 38, colour_display() ? 0x17 : 0x07);
        blank(1, 39, 38);
        blank(6, 39, 38);
    }
    ea_show_limits();
    return g_field_changed;
}

// Like the other range checks here, it returns 0 to refuse a value after moving it to the nearest
// limit, and 1 to accept. An entry of 85 becomes 79 and is refused, so the user sees the corrected
// age before going on. An unchanged age returns early, which keeps the new client question from
// coming up again.
int ea_validate_age(void* data) {
    auto& age = *static_cast<std::int16_t*>(data);
    if (!g_field_changed) {
        return 1;
    }
    if (age > 79) {
        age = 79;
        return 0;
    }
    if (age < 16) {
        age = 16;
        return 0;
    }
    if (ea_new_client_prompt() == 1) {
        // The reference age points into g_ea when called from the form, so the steps below work
        // with whatever age the defaults leave there.
        ea_set_defaults(g_ea);
    }
    // The retirement age and the years of service must stay possible for the new age.
    if (g_ea.RetirementAge <= age || g_ea.RetirementAge > 80) {
        // Retirement must lie at least one year ahead: at age 70, a retirement age of 65 becomes
        // 71. At the highest age, 79, it becomes 80, the upper limit.
        g_ea.RetirementAge = static_cast<std::int16_t>(std::min(age + 1, 80));
    }
    // Service is counted from age 16, so age 30 allows 14 years. The floor of 1 also keeps the
    // upper bound of the clamp from falling below its lower bound at age 16, which std::clamp does
    // not permit.
    const int most_years = std::max(age - 16, 1);
    const auto years =
        static_cast<std::int16_t>(std::clamp<int>(g_ea.YearsOfService, 1, most_years));
    // The plan's years follow when the service had to be cut or raised; otherwise a separately
    // entered number of plan years is kept.
    if (years != g_ea.YearsOfService) {
        g_ea.YearsOfService = years;
        g_ea.PlanYears = years;
    }
    refresh_state_plan();
    return 1;
}

// Accepts the age plus one up to 80. At age 50 an entry of 50 is refused and becomes 51. The age
// validator moves this value along when the age itself changes.
int ea_validate_retirement_age(void* data) {
    auto& nra = *static_cast<std::int16_t*>(data);
    if (!g_field_changed) {
        return 1;
    }
    if (nra > 80) {
        nra = 80;
        return 0;
    }
    if (nra <= g_ea.Age) {
        nra = static_cast<std::int16_t>(g_ea.Age + 1);
        return 0;
    }
    refresh_state_plan();
    return 1;
}

int ea_validate_years(void* data) {
    auto& years = *static_cast<std::int16_t*>(data);
    if (g_field_changed) {
        // Ages 16 and 17 leave no year by the rule; one year is still accepted.
        const int most = std::max(g_ea.Age - 16, 1);
        if (years > most) {
            years = static_cast<std::int16_t>(most);
            return 0;
        }
        if (years < 1) {
            years = 1;
            return 0;
        }
    }
    g_ea.PlanYears = g_ea.YearsOfService;
    if (g_field_changed) {
        refresh_state_plan();
    }
    return 1;
}

// Only a change to Yes starts the estimate; after a change to No, PriorContribs keeps its last
// value.
int ea_validate_state_teacher(void* data) {
    if (g_field_changed && *static_cast<std::int16_t*>(data) != 0) {
        recompute_state_plan();
    }
    return 1;
}

// Shared by the four state plan fields. The estimate depends on the whole record, so it does not
// matter which field called.
int ea_validate_state_plan(void*) {
    if (g_field_changed) {
        recompute_state_plan();
    }
    return 1;
}

int ea_enable_state_plan() {
    return g_ea.StateTeacher != 0;
}

// Tells whether the field is open and also keeps the record consistent, so calling it is not free
// of effects. With 10 years or fewer, all contributions fall within the last ten years and Prior10
// is simply PriorContribs. The catch-up amounts go too, as they need still longer service.
int ea_enable_prior10() {
    if (g_ea.YearsOfService > 10) {
        return 1;
    }
    g_ea.Prior10 = g_ea.PriorContribs;
    g_ea.SalaryReductionTotal = 0;
    g_ea.ExcessContribs = 0;
    g_ea.ResultCatchup15 = 0;
    return 0;
}

// Opens at 15 years. With 11 to 14 years the ten-year field is open while the catch-up amounts are
// held at zero, so figures left from a longer service cannot enter the calculation.
int ea_enable_catchup() {
    if (g_ea.YearsOfService > 14) {
        return 1;
    }
    g_ea.SalaryReductionTotal = 0;
    g_ea.ExcessContribs = 0;
    g_ea.ResultCatchup15 = 0;
    return 0;
}

int ea_new_client_prompt() {
    static const char* const lines[] = {"New Client ?", "Yes", "No"};
    // Centres the box on the title: 12 characters give column 40 - 6 = 34.
    const int column = 40 - static_cast<int>(std::strlen(lines[0])) / 2;
    const int choice =
        menu_popup_help(topic::kNewClient, lines, 3, 2, 9, column, 1, 1, &g_config.colour_popup);
    g_last_key = 0;
    // Zero is the first answer, Yes; every other result leaves the configuration and the record
    // alone.
    if (choice != 0) {
        return 0;
    }
    // The client area of the configuration: from 15 plus the record's second word to its end.
    std::uint8_t bytes[kClientConfigSize];
    config_encode(g_config, bytes);
    // The limit keeps the start inside the buffer when the second word is large; then nothing is
    // cleared. A second word of 20 would clear from byte 35 on.
    const std::size_t from = std::min<std::size_t>(15u + g_config.header.second, kClientConfigSize);
    std::fill(bytes + from, bytes + kClientConfigSize, 0);
    g_config = config_decode(bytes);
    return 1;
}

const EaHelpTopic EA_HELP_TOPICS[] = {{&EA_FORM, topic::kEnteringProspectData}, {nullptr, nullptr}};

const char* ea_help_topic() {
    for (const EaHelpTopic* t = EA_HELP_TOPICS; t->form != nullptr; ++t) {
        // Forms are matched by address, so a copy of EA_FORM would find no topic.
        if (t->form == g_cur_form) {
            return t->topic;
        }
    }
    return "";
}

// Handles the command keys after a field or a pick list. The changed flag is put back at the end
// because printing, menus and repainting may alter it, while the caller still needs to know
// whether its own field was edited.
void ea_form_keys() {
    const int changed = g_field_changed;
    switch (g_last_key) {
    case KEY_CTRL_O:
        // Prints only when the name entry returns a nonzero result.
        if (fld_edit_output_name()) {
            print_with(3);
        }
        break;
    case KEY_CTRL_P:
        print_with(1);
        break;
    case KEY_CTRL_S:
        print_with(0);
        break;
    case KEY_CTRL_V:
        scr_notice_box();
        break;
    case KEY_F1:
    case '?':
        if (g_hooks.help) {
            g_hooks.help();
        }
        break;
    case KEY_F8:
        out_choose_destination();
        out_show_destination(21);
        break;
    case KEY_F9: {
        form_hint_restore();
        const std::uint16_t before = g_config.display_type;
        // The menu holds a pointer to the flag just while it runs; the null call afterwards takes
        // it back.
        menu_bar_keep_flag(&g_field_changed);
        menu_bar_run_left(&EA_EXTRAS_MENU);
        menu_bar_keep_flag(nullptr);
        if (g_config.display_type != before) {
            g_field_changed = 0;
        }
        // The form is repainted even when the display type stayed the same, and its status lines
        // are restored after the menu.
        ea_form_paint();
        form_draw_all();
        scr_status_lines(EA_FORM.status1, EA_FORM.status2);
        break;
    }
    case KEY_F10:
        print_with(g_config.output_dest);
        break;
    default:
        break;
    }
    g_field_changed = changed;
}

void ea_start_screen() {
    // The status window is opened first so that the form window ends up on top, where the painting
    // functions write.
    win_open(&g_status_window);
    win_open(&g_form_window);
    g_hint_mode = HINT_F10;
    g_cur_form = &EA_FORM;
    g_last_key = 0;
    form_run();
}

void ea_close_screen() {
    // Closes in the reverse order of opening, because win_close takes no window and the test
    // allows it just for the one on top. If some other window still lies above, neither is closed.
    for (Window* w : {&g_form_window, &g_status_window}) {
        if (win_top() == w) {
            win_close();
            win_free(w);
        }
    }
}

// --- the pop-up pick list field ---------------------------------------------------------------

namespace {

// Finds the next item starting with the typed letter, ignoring case and leading spaces. When the
// current item already has that letter, the search starts behind it, so repeated presses step
// through the matches: with Annual, Art and Bonus, A goes from Annual to Art and then, past the
// end, back to Annual. A single match returns itself, and no match gives -1.
int poplist_key_letter(const char* const* items, int count, int current, KeyCode key) {
    const int upper = std::toupper(static_cast<int>(key));
    auto first_letter = [&](int i) {
        const char* t = items[i];
        while (*t == ' ') {
            ++t;
        }
        return std::toupper(static_cast<unsigned char>(*t));
    };
    const int from = first_letter(current) == upper ? current + 1 : 0;
    for (int n = 0; n < count; ++n) {
        const int i = (from + n) % count;
        if (first_letter(i) == upper) {
            return i;
        }
    }
    return -1;
}

// These keys leave the field. After any other closing key, poplist_field runs the key's action and
// opens the list again.
bool ends_field(KeyCode key) {
    return key == KEY_ENTER || key == KEY_ESC || key == KEY_F7 || key == KEY_HOME ||
           key == KEY_END || key == KEY_PGUP || key == KEY_PGDN;
}

// The list itself: returns the index it closed with and the closing key in g_last_key.
int poplist_run(const char* const* items, int count, int start, int row, int column,
                std::uint8_t colour, int width, const char* topic) {
    // The window keeps a pointer to this local, so both must live until the window is closed and
    // freed below.
    std::uint16_t attr = colour;
    Window box{WIN_OUTSIDE_BORDER, column, row, count, width, &attr, nullptr, nullptr,
               FRAME_SINGLE};
    if (const int err = win_open(&box); err != WIN_OK) {
        win_error(err);
        // Esc makes the loop in poplist_field end; without it, a list that cannot open would be
        // tried again and again.
        g_last_key = KEY_ESC;
        return start;
    }
    win_goto(-1, 0);
    win_printf(" %s... ", topic);
    // Needs at least one item, or the upper bound would be below zero.
    int current = std::clamp(start, 0, count - 1);
    const std::uint8_t bar = list_highlight_attr(colour);
    for (;;) {
        for (int i = 0; i < count; ++i) {
            win_goto(i, 0);
            vid_set_cells_attr(width, i == current ? bar : colour);
            win_goto(i, 0);
            win_puts(items[i]);
        }
        win_goto(current, width - 1);
        const KeyCode key = kbd_get_key();
        g_last_key = static_cast<std::uint16_t>(key);
        int next = current;
        // A break inside the switch leaves the switch alone, so this flag tells the code after it
        // whether a movement key was handled.
        bool moves = true;
        switch (key) {
        case KEY_UP:
        case KEY_CTRL_LEFT:
            next = current == 0 ? count - 1 : current - 1;
            break;
        case KEY_DOWN:
        case KEY_SPACE:
        case KEY_CTRL_RIGHT:
            next = current + 1 == count ? 0 : current + 1;
            break;
        case KEY_CTRL_HOME:
            next = 0;
            break;
        case KEY_CTRL_END:
            next = count - 1;
            break;
        default:
            moves = false;
            break;
        }
        if (moves) {
            // Up and down wrap around, so this happens with a single item, or with Ctrl-Home on
            // the first item and Ctrl-End on the last.
            if (next == current) {
                err_beep();
            }
            current = next;
            continue;
        }
        if (key == KEY_CTRL_PGUP || key == KEY_CTRL_PGDN) {
            break; // every item fits: the list closes keeping the item
        }
        // Codes from 128 up are special keys, not letters, and must not reach isalpha.
        if (key < 128 && std::isalpha(static_cast<int>(key))) {
            const int found = poplist_key_letter(items, count, current, key);
            if (found < 0) {
                err_beep();
            } else {
                current = found;
            }
            continue;
        }
        if (key == KEY_F1) {
            if (g_hooks.help) {
                g_hooks.help();
            }
            continue;
        }
        if (key == KEY_ESC || key == KEY_F7) {
            // Gives back the item this opening began with. If the list was reopened after a
            // command key, that is the item chosen before the key, not the field's original value.
            current = start;
            break;
        }
        if (key == KEY_ENTER || key == KEY_TAB || key == KEY_SHIFT_TAB || key == KEY_LEFT ||
            key == KEY_RIGHT || key == KEY_HOME || key == KEY_END || key == KEY_PGUP ||
            key == KEY_PGDN || key == KEY_ALT_L || form_key_ends_edit(key)) {
            break;
        }
        err_beep();
    }
    win_close();
    win_free(&box);
    return current;
}

} // namespace

int poplist_field(const char* const* items, int count, int row, int column, std::int16_t* value,
                  std::uint8_t colour, int width, const char* topic) {
    const auto entry_key = static_cast<KeyCode>(g_last_key);
    const std::int16_t at_entry = *value;
    if (entry_key == KEY_ESC) {
        return 0;
    }
    if (row < 0 || column < 0) {
        // Keeps the list on the screen. With 5 items the row is at most 17; with a width of 10 the
        // column is at most 67, and the list itself opens one further right. This needs fewer than
        // 22 items and a width below 77.
        row = std::clamp(g_edit_row + 1, 1, 22 - count);
        column = std::clamp(g_edit_col, 1, 77 - width);
    }
    // A stored value outside the list starts at the first item and is written back as 0 on
    // closing, even after Esc, which then counts as a change.
    int current = *value < 0 || *value >= count ? 0 : *value;
    for (;;) {
        const int start = current;
        current = poplist_run(items, count, start, row, column + 1, colour, width, topic);
        *value = static_cast<std::int16_t>(current);
        // Must be set before ea_form_keys runs, since a print key checks the field only when it is
        // marked as changed.
        if (*value != at_entry) {
            g_field_changed = 1;
        }
        const auto key = static_cast<KeyCode>(g_last_key);
        ea_form_keys();
        // Handlers can overwrite the key, as the display type menu does with zero, and the loop
        // must decide by the key that closed the list.
        g_last_key = key;
        form_draw_current();
        if (ends_field(key)) {
            break;
        }
    }
    const auto key = static_cast<KeyCode>(g_last_key);
    const bool kept = key == KEY_ESC || key == KEY_PGUP || key == KEY_PGDN || key == KEY_UP ||
                      key == KEY_DOWN || key == KEY_HOME || key == KEY_END || key == KEY_F7 ||
                      key == KEY_ENTER;
    if (!kept) {
        g_last_key = entry_key;
    }
    // Compared with the value at entry, so choosing another item and then returning to the first
    // one reports no change.
    g_field_changed = *value != at_entry ? 1 : 0;
    return g_field_changed;
}

} // namespace qrv::tsax
