/*
 * Runs the first setup form, which shows the loaded life, disability and long-term care
 * illustrations side by side above the case's own editable entries. The fields point into g_case,
 * so loaders and editors change the case itself and a redraw shows the result. setup_keys passes
 * each key to forms_shared_key first and then handles the load keys, the destination and the
 * Extras menu, whose actions are also here. Taking in a life illustration goes through
 * setup_take_life, which brings the rest of the case into line. The surrounding program connects
 * itself through setup_set_hooks.
 */
#include "ace_out/setup_form.h"

#include "ace_out/form_paging.h"
#include "ace_out/ill_file_manager.h"
#include "ace_out/ill_list_dialog.h"
#include "ace_out/screen_show_setup.h"
#include "ace_out/values_editor.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/timer.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/form/cover_form.h"
#include "lib/form/field_editors.h"
#include "lib/form/form_field.h"
#include "lib/form/form_hint.h"
#include "lib/form/form_keys.h"
#include "lib/help/help_viewer.h"
#include "lib/output/output_dest.h"
#include "lib/path/path_search.h"
#include "lib/printer/printer_setup.h"
#include "lib/store/store.h"
#include "lib/text/txt_format.h"
#include "lib/window/message_box.h"
#include "lib/window/window_text.h"
#include "source/ace_plan/ace_help_topics.h"
#include "source/ace_plan/plan_case.h"
#include "source/ace_plan/plan_defaults.h"
#include "source/ace_plan/plan_dialogs.h"
#include "source/handoff/handoff_import.h"
#include "source/old_asd/disability_illustration.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace qrv::ace {

using namespace qrv;

namespace {

// Any hook may be left empty; each one is tested before it is called.
SetupHooks g_hooks;

constexpr int kCtrlV = 22;

// A letter's position is the value kept in the case: L is 0, D is 1, T is 2 and A is 3. The hints
// and texts below must stay in that order, and the two active predicates compare against these
// numbers.
const char* const kPolicyLetters = "LDTA";
const char* const kPolicyHints[] = {"L = Life Only", "D = Life & Disability",
                                    "T = Life & Long-Term Care", "A = All Three"};
const char* const kPolicyTexts[] = {"Life", "Life, Disability", "Life, Long-Term Care",
                                    "Life, Disability, Long-Term Care"};
const char* const kBonusLetters = "PT";
const char* const kBonusHints[] = {"P = Premiums Only", "T = Premiums and Taxes"};
const char* const kBonusTexts[] = {"Premiums Only", "Premiums and Taxes on Bonus"};
// Indexed by the stored option, 0 to 3. The entries are padded to the same nine characters because
// setup_show_ltc_options prints them without applying the field width.
const char* const kLtcOptionTexts[] = {"     None", "      BIO", "     HHCO", "BIO, HHCO"};

// The disability illustration's values, read from its stored layout.
void show_padded(const std::string& text, int width) {
    // Width is both minimum and maximum: short text is filled with blanks on the right, long text
    // is cut, so a value cannot run into the next column.
    win_puts(txt_format("%-*.*s", width, width, text));
}

void dis_name(void*, int width) {
    show_padded(g_case.disability.insured_name(), width);
}
void dis_age(void*, int width) {
    win_puts(txt_format("%*d", width, g_case.disability.issue_age()));
}
void dis_sex(void*, int width) {
    show_padded(g_case.disability.sex(), width);
}
void dis_class(void*, int width) {
    show_padded(g_case.disability.risk_class(), width);
}
void dis_waiting(void*, int width) {
    win_puts(txt_format("%*d", width, g_case.disability.block().WaitingDays));
}
void dis_benefit(void*, int width) {
    win_puts(txt_format("%,*ld", width, g_case.disability.block().MonthlyBenefit));
}
void dis_period(void*, int width) {
    // Works on a copy because the display function takes a pointer to the value, as the field
    // engine's display callbacks do.
    std::int16_t age = g_case.disability.block().BenefitPeriodAge;
    setup_show_benefit_age(&age, width);
}
void dis_premium(void*, int width) {
    std::int32_t cents = g_case.disability.block().AnnualPremiumCents;
    fld_show_dec2(&cents, width);
}

// Builds a display-only field: it has no editor, yet it can be made current and takes part in the
// cursor links.
FieldDef show(FieldPredicate active, const char* label, int lr, int lc, int vr, int vc, int width,
              void* data, FieldDisplay display, std::int16_t up, std::int16_t down,
              std::int16_t left, std::int16_t right, std::int16_t enter, int bar) {
    return form_field(active, form_pos(lr, lc), form_pos(vr, vc), width, data, label, nullptr,
                      display, fld_always_true_data, {up, down, left, right, enter}, bar,
                      FLD_REDRAW_SELF);
}

FieldDef edit(const char* label, int lr, int lc, int vr, int vc, int width, void* data,
              FieldEdit editor, FieldDisplay display, FieldValidate validate, std::int16_t up,
              std::int16_t down, std::int16_t left, std::int16_t right, std::int16_t enter,
              int bar) {
    return form_field(fld_always_true, form_pos(lr, lc), form_pos(vr, vc), width, data, label,
                      editor, display, validate, {up, down, left, right, enter}, bar,
                      FLD_FILL_INACTIVE);
}

// For the "Not Selected" lines, where the label is the whole message and there is no value to
// print.
void nop_show(void*, int) {}

// The engine blanks what follows a value on its row; these write the rest of the label after it.
void show_bracket(void* data, int width) {
    fld_show_int(data, width);
    win_puts("%");
}
void show_rate(void* data, int width) {
    fld_show_dec3(data, width);
    win_puts("%");
}
void show_days(void* data, int width) {
    fld_show_int(data, width);
    win_puts(" Days");
}
void dis_waiting_days(void* data, int width) {
    dis_waiting(data, width);
    win_puts(" Days");
}

// Fields 0-8 are disability, 9-17 long-term care, 18-26 the editable entries and 27-33 life. The
// five numbers before the last one in each entry are links by index for up, down, left, right and
// Enter, so inserting a field means renumbering them; Enter runs through all 34 and returns to 0.
// Fields 0 and 9 are the counterparts of the groups after them: their predicates are exact
// opposites, so either the message or the values are active. The data pointers are taken once, so
// loading must overwrite g_case in place.
FieldDef g_fields[34] = {
    show(setup_disability_absent, " Not Selected", 4, 33, 4, 46, 1, nullptr, nop_show, 26, 1, 26, 9,
         1, 14),
    show(setup_disability_active, nullptr, 5, 29, 5, 29, 22, nullptr, dis_name, 0, 2, 27, 10, 2,
         22),
    show(setup_disability_active, "Age:", 6, 29, 6, 34, 2, nullptr, dis_age, 1, 4, 29, 3, 3, 8),
    show(setup_disability_active, "Sex:", 6, 39, 6, 44, 7, nullptr, dis_sex, 1, 4, 2, 11, 4, 12),
    show(setup_disability_active, "Class:", 7, 29, 7, 39, 12, nullptr, dis_class, 2, 5, 30, 13, 5,
         22),
    show(setup_disability_active, "Wait.Period:      Days", 8, 29, 8, 43, 3, nullptr,
         dis_waiting_days, 4, 6, 13, 14, 6, 22),
    show(setup_disability_active, "Mo. Benefit:", 9, 29, 9, 43, 8, nullptr, dis_benefit, 5, 7, 31,
         15, 7, 22),
    show(setup_disability_active, "Benefit Period: Age", 10, 29, 10, 49, 2, nullptr, dis_period, 6,
         8, 32, 16, 8, 22),
    show(setup_disability_active, "Init. Premium:", 11, 29, 11, 44, 7, nullptr, dis_premium, 7, 18,
         33, 17, 9, 22),
    show(setup_ltc_absent, " Not Selected", 4, 59, 4, 72, 1, nullptr, nop_show, 26, 10, 0, 27, 10,
         14),
    show(setup_ltc_active, nullptr, 5, 55, 5, 55, 22, g_case.ltc.Client.Name.bytes.data(),
         fld_show_text, 9, 11, 1, 28, 11, 22),
    show(setup_ltc_active, "Age:", 6, 55, 6, 60, 2, &g_case.ltc.Client.Age, fld_show_int, 10, 13, 3,
         12, 12, 8),
    show(setup_ltc_active, "Sex:", 6, 65, 6, 70, 7, g_case.ltc.Client.Sex.bytes.data(),
         fld_show_text, 10, 13, 11, 30, 13, 12),
    show(setup_ltc_active, "Plan:", 7, 55, 7, 61, 16, g_case.ltc.Block.PlanName.bytes.data(),
         fld_show_text, 11, 14, 4, 5, 14, 22),
    show(setup_ltc_active, "Wait.Period:      Days", 8, 55, 8, 69, 3, &g_case.ltc.Block.WaitingDays,
         show_days, 13, 15, 5, 31, 15, 22),
    show(setup_ltc_active, "Options:", 9, 55, 9, 64, 13, &g_case.ltc.Block.Options,
         setup_show_ltc_options, 14, 16, 6, 32, 16, 22),
    show(setup_ltc_active, "Face:", 10, 55, 10, 64, 13, &g_case.ltc.Block.DailyBenefit,
         fld_show_long, 15, 17, 7, 33, 17, 22),
    show(setup_ltc_active, "Premium:", 11, 55, 11, 67, 10, &g_case.ltc.Block.PremiumCents,
         fld_show_dec2, 16, 18, 8, 18, 18, 23),
    edit("Executive's Name:", 13, 3, 13, 21, 35, g_case.ExecutiveName.bytes.data(), fld_edit_string,
         fld_show_text, fld_always_true_data, 33, 20, 17, 19, 19, 54),
    edit(" Tax Bracket:   %", 13, 60, 13, 74, 2, &g_case.PersonalBracket, fld_edit_int,
         show_bracket, fld_always_true_data, 17, 21, 18, 20, 20, 17),
    edit("Business's Name:", 14, 3, 14, 21, 35, g_case.BusinessName.bytes.data(), fld_edit_string,
         fld_show_text, fld_always_true_data, 18, 22, 19, 21, 21, 54),
    edit(" Tax Bracket:   %", 14, 60, 14, 74, 2, &g_case.BusinessBracket, fld_edit_int,
         show_bracket, fld_always_true_data, 19, 22, 20, 22, 22, 17),
    edit("Policies to include.....................", 16, 3, 16, 45, 32, &g_case.Policies,
         setup_edit_policies, setup_show_policies, setup_policies_valid, 20, 23, 21, 23, 23, 74),
    edit("Business Bonus For......................", 17, 3, 17, 50, 27, &g_case.BonusBasis,
         setup_edit_bonus_basis, setup_show_bonus_basis, fld_always_true_data, 22, 24, 22, 24, 24,
         74),
    edit("Illustrate Retirement at Age......................................", 18, 3, 18, 75, 2,
         &g_case.RetirementAge, setup_edit_retirement_age, fld_show_int, fld_always_true_data, 23,
         25, 23, 25, 25, 74),
    edit("Total number of years to illustrate...............................", 19, 3, 19, 74, 3,
         &g_case.YearsToIllustrate, setup_edit_years, fld_show_int, setup_years_valid, 24, 26, 24,
         26, 26, 74),
    edit("Rate of Interest on Personal Savings..............................       %", 20, 3, 20,
         70, 6, &g_case.SavingsRate, fld_edit_dec3, show_rate, fld_always_true_data, 25, 0, 25, 0,
         27, 74),
    show(fld_always_true, nullptr, 5, 3, 5, 3, 22, g_case.life.Client.Name.bytes.data(),
         fld_show_text, 26, 28, 9, 1, 28, 22),
    show(fld_always_true, "Age:", 6, 3, 6, 8, 2, &g_case.life.Client.Age, fld_show_int, 27, 30, 10,
         29, 29, 8),
    show(fld_always_true, "Sex:", 6, 13, 6, 18, 7, g_case.life.Client.Sex.bytes.data(),
         fld_show_text, 27, 30, 28, 2, 30, 12),
    show(fld_always_true, "Class:", 7, 3, 7, 13, 12, g_case.life.Client.RiskClass.bytes.data(),
         fld_show_text, 28, 31, 12, 4, 31, 22),
    show(fld_always_true, "Face:", 9, 3, 9, 12, 13, &g_case.life.FaceAmount, fld_show_long, 30, 32,
         14, 6, 32, 22),
    show(fld_always_true, "Premium:", 10, 3, 10, 15, 10, &g_case.life.InitialPremium, fld_show_long,
         31, 33, 15, 7, 33, 22),
    show(fld_always_true, "Distributions:", 11, 3, 11, 24, 1, &g_case.HasDistributions, fld_show_yn,
         32, 18, 16, 8, 0, 24),
};

// These strings have to be defined before kSetupTexts, which takes their c_str pointers during
// initialization, and must not be changed afterwards.
const std::string kLifeHeading = "\xC4\xC4\xC4 Life Insurance \xC4\xC4\xC4";
const std::string kDisabilityHeading = "\xC4\xC4 Disability Income \xC4";
const std::string kLtcHeading = "\xC4\xC4\xC4 Long-Term Care \xC4\xC4\xC4";

const ScreenItem kSetupTexts[] = {{1, 4, "<Press F3 to Change>"},
                                  {1, 30, "<Press F4 to Change>"},
                                  {1, 56, "<Press F6 to Change>"},
                                  {3, 3, kLifeHeading.c_str()},
                                  {3, 29, kDisabilityHeading.c_str()},
                                  {3, 55, kLtcHeading.c_str()},
                                  {-1, 0, nullptr}};

// Prints right-aligned in the field. A value outside the table gives blanks of the full width,
// which also wipes the old text, instead of reading past the array.
void show_text_of(const std::int16_t* value, const char* const* texts, int count, int width) {
    const int v = *value;
    win_puts(txt_format("%*s", width, v >= 0 && v < count ? texts[v] : ""));
}

// Puts the screen back after a dialog has covered it. The form's paint runs before form_draw_all
// because it may clear areas in which the fields are then drawn.
void repaint_current() {
    forms_show_keybar();
    if (g_cur_form != nullptr && g_cur_form->paint != nullptr) {
        g_cur_form->paint();
    }
    form_draw_all();
}

} // namespace

qrv::FormDef g_setup_form{
    fld_always_true,
    setup_paint,
    setup_redraw,
    34,
    setup_keys,
    forms_before_field,
    forms_page_keys,
    form_key_ends_edit,
    g_fields,
    0xB0,
    "F1=Help          F2=Resources        F4=Load D I Illus.    F6=Load LTC Illus ",
    "ESC=Exit         F3=Load Life Illus. F5=Show               F9=Extras         "};

void setup_set_hooks(SetupHooks hooks) {
    g_hooks = std::move(hooks);
}

// Answers the field engine and also stores the answer in the case, so IncludeDisability is
// refreshed whenever the predicate runs. It takes both a loaded illustration and a choice that
// covers disability: with Policies at 2 the result is 0 even if one is loaded.
int setup_disability_active() {
    g_case.IncludeDisability = static_cast<std::int16_t>(
        plan_has_disability() != 0 && (g_case.Policies == 1 || g_case.Policies == 3) ? 1 : 0);
    return g_case.IncludeDisability;
}

// Stores its answer in the case like setup_disability_active. Policies above 1 means 2 or 3, the
// two choices that include long-term care.
int setup_ltc_active() {
    g_case.IncludeLtc =
        static_cast<std::int16_t>(plan_has_ltc() != 0 && g_case.Policies > 1 ? 1 : 0);
    return g_case.IncludeLtc;
}

// Asks the active predicate instead of reading the stored flag, so the two cannot disagree after
// Policies or the illustration changes.
int setup_disability_absent() {
    return setup_disability_active() == 0 ? 1 : 0;
}

int setup_ltc_absent() {
    return setup_ltc_active() == 0 ? 1 : 0;
}

// The hints array must hold one text for each letter. For the letters "PT" and a width of 27 the
// table is 54 characters long: P and 26 blanks, then T and 26 blanks.
int forms_option_choice(std::int16_t* value, int width, const char* letters,
                        const char* const* hints) {
    // An option table of width-wide entries, each beginning with its letter; the terminator of
    // the string ends it where the next entry would begin.
    const std::size_t w = static_cast<std::size_t>(std::max(width, 1));
    std::string table;
    for (const char* l = letters; *l != '\0'; ++l) {
        table += *l;
        // The width was raised to at least 1 above; with 0 the unsigned subtraction would wrap to
        // a huge count.
        table.append(w - 1, ' ');
    }
    fld_hint_table(table.c_str(), static_cast<int>(w), hints, 0);
    const int changed = fld_edit_option(value, static_cast<int>(w), table.c_str());
    fld_hint_close();
    return changed;
}

int setup_edit_policies(void* data, int width) {
    return forms_option_choice(static_cast<std::int16_t*>(data), width, kPolicyLetters,
                               kPolicyHints);
}

void setup_show_policies(void* data, int width) {
    show_text_of(static_cast<const std::int16_t*>(data), kPolicyTexts, 4, width);
}

// Accepts any choice, even one whose illustration is not loaded. In that case the active predicate
// stays 0 and the panel keeps its "Not Selected" line.
int setup_policies_valid(void*) {
    return 1;
}

int setup_edit_bonus_basis(void* data, int width) {
    return forms_option_choice(static_cast<std::int16_t*>(data), width, kBonusLetters, kBonusHints);
}

void setup_show_bonus_basis(void* data, int width) {
    show_text_of(static_cast<const std::int16_t*>(data), kBonusTexts, 2, width);
}

int setup_edit_retirement_age(void* data, int width) {
    // Held in a named string because the hint array keeps only its pointer. The text shows the age
    // as it was on entry and does not follow the typing.
    const std::string at_age = txt_format("At age %d", g_case.RetirementAge);
    const char* const hints[] = {"First Policy", "Distribution", at_age.c_str()};
    fld_hint_list(3, hints, 0);
    const int changed = fld_edit_int(data, width);
    fld_hint_close();
    return changed;
}

// Turns the retirement age into a count of years from the client's present age: retiring at 65
// with a client of 45 passes 20 to plan_last_valid_row.
std::int16_t setup_last_ledger_year() {
    return plan_last_valid_row(g_case.RetirementAge - g_case.life.Client.Age);
}

// Repeats the edit until the value fits or the user presses Esc. Say the limit is 30 and the field
// held 25: typing 40 beeps, swaps the hint for the "only 30 years" wording and edits again.
int setup_edit_years(void* data, int width) {
    // The field takes what the case would get by default at most: the illustration's last year
    // from retirement on, never past age 100.
    const std::int16_t most = plan_default_years();
    const std::string years = txt_format("%d years", most);
    const std::string only = txt_format("only %d years", most);
    const char* const hints[] = {"Selected Life  ", "Illustration has", years.c_str()};
    const char* const refused[] = {"Selected Life  ", "Illustration has", only.c_str()};
    fld_hint_list(3, hints, 0);
    int changed = 0;
    auto* value = static_cast<std::int16_t*>(data);
    // Remembered for Esc, because the editor writes straight into the case and a refused number is
    // already stored there.
    const std::int16_t before = *value;
    for (;;) {
        // Gathered with |= so that a change made in a refused pass is still reported when a later
        // pass changes nothing.
        changed |= fld_edit_int(data, width);
        if (*value <= most) {
            break;
        }
        // Tested after the limit, so Esc on a value that fits leaves it alone. The old value may
        // itself be over the limit, for instance 35 against 30, and then the limit is stored.
        if (g_last_key == KEY_ESC) {
            // Leaving never keeps a refused value.
            *value = before <= most ? before : most;
            break;
        }
        err_beep();
        // The first hint is closed before the second opens, so just one is left for the close
        // after the loop.
        fld_hint_close();
        fld_hint_list(3, refused, 0);
    }
    fld_hint_close();
    g_field_changed = changed;
    return changed;
}

// Corrects instead of refusing: a client of 45 can have at most 55 years, so 60 becomes 55 and the
// field still passes. It works on g_case and ignores the pointer it is given.
int setup_years_valid(void*) {
    const int most = 100 - g_case.life.Client.Age;
    if (g_case.YearsToIllustrate > most) {
        g_case.YearsToIllustrate = static_cast<std::int16_t>(most);
    }
    return 1;
}

// Drops the sign before printing, so a stored -65 appears as 65.
void setup_show_benefit_age(void* data, int width) {
    const int age = std::abs(static_cast<int>(*static_cast<const std::int16_t*>(data)));
    win_puts(txt_format("%*d", width, age));
}

void setup_show_ltc_options(void* data, int) {
    const int v = *static_cast<const std::int16_t*>(data);
    win_puts(v >= 0 && v < 4 ? kLtcOptionTexts[v] : "");
}

void setup_paint() {
    const std::uint8_t box = g_config.display_type == DISPLAY_COLOR ? 0x5F : 0x70;
    // The load keys set g_form_exit, and a paint that finds it set wipes the three panels first.
    // Without that, values of the former illustration could remain where the new one has inactive
    // fields.
    if (g_form_exit != 0) {
        // Window rows 4-12 are screen rows 5-13 (the main window starts on row 1).
        vid_scroll_window(5, 2, 13, 25, box, 0);
        vid_scroll_window(5, 28, 13, 51, box, 0);
        vid_scroll_window(5, 54, 13, 77, box, 0);
    }
    win_put_items(kSetupTexts);
    g_hint_mode = HINT_PGDN;
    forms_show_title();
}

int setup_redraw() {
    return forms_redraw_title();
}

void setup_keys() {
    // Saved before any dialog runs and written back on both ways out, since the nested forms and
    // menus use the same global flag.
    const int changed = g_field_changed;
    fld_hint_close();
    const bool report = g_hooks.on_report_form && g_hooks.on_report_form();
    // Shared keys come first and end the handling here, so a case for one of them in the switch
    // below would not be reached.
    if (forms_shared_key(g_last_key, g_hooks.start_show)) {
        g_field_changed = changed;
        return;
    }
    switch (g_last_key) {
    case KEY_F3:
        setup_load_life();
        // The chooser's result is not looked at: the screen is repainted and g_form_exit set even
        // if the user picked nothing, because the dialog has been over the form either way.
        repaint_current();
        g_form_exit = 1;
        break;
    case KEY_F4:
        setup_load_disability();
        repaint_current();
        g_form_exit = 1;
        break;
    case KEY_F6:
        // The age comes from the life illustration, so that one decides whether F6 opens the
        // chooser: 40 is accepted, 39 gets the message.
        if (g_case.life.Client.Age >= 40) {
            setup_load_ltc();
            repaint_current();
        } else {
            app_message_box("LTC Not Avalable if Age Less than 40.");
        }
        g_form_exit = 1;
        break;
    case KEY_F8:
        // F8 does nothing unless the on_report_form hook said yes when this key came in.
        if (report && g_hooks.choose_destination) {
            g_hooks.choose_destination();
        }
        break;
    case KEY_F9: {
        extras_run();
        forms_show_keybar();
        // The menu may have drawn over the bottom of the screen, so the key bar is restored first
        // and then, for the report form, the destination line.
        if (g_hooks.on_report_form && g_hooks.on_report_form()) {
            out_show_destination(20);
        }
        break;
    }
    default:
        break;
    }
    g_field_changed = changed;
}

// Call this after g_case.life has been filled. A new presentation resets both tax brackets, copies
// the client's name to the executive and empties the business name; a current one keeps what the
// user entered. The derivation comes last so that it runs on the settled case.
void setup_take_life(LifeTaken how) {
    plan_check_client_ages();
    if (how == LifeTaken::NewPresentation) {
        g_case.PersonalBracket = kDefaultPersonalBracket;
        g_case.BusinessBracket = kDefaultBusinessBracket;
        g_case.ExecutiveName.set(g_case.life.Client.Name.view());
        g_case.BusinessName.clear();
    }
    plan_derive_from_life();
}

int setup_load_life() {
    int result = 0;
    // The chooser is given the case's own life record, so a nonzero answer means it is already in
    // place. On zero the brackets and names stay as they are.
    if (ill_choose_life(g_case.life) != 0) {
        setup_take_life(LifeTaken::NewPresentation);
        result = 1;
    }
    // Clears the dialog's last key so the form does not react to it, and returns the cursor to the
    // first field, whether or not a file was chosen.
    g_last_key = 0;
    g_cur_field = 0;
    return result;
}

// Lets the user pick a disability file and then loads it. Returns 0 if the file manager ends
// without a choice, and in that case the load step is skipped.
int setup_pick_disability() {
    const std::string program_dir = g_program_dir;
    // Passed to the file manager to call when it needs a directory. The program directory is
    // captured by value, so the callback does not depend on the global staying unchanged.
    const IllDirFinder finder = [program_dir](DisabilityIllustration&) {
        std::string dir;
        // Adapts path_search to the optional result expected here: just a return of 1 counts as
        // found. The views are copied into strings first because a string_view need not end in a
        // zero byte, which the C-style parameters require.
        const PathSearch search = [](std::string_view file, std::string_view tmpl,
                                     std::string_view what) -> std::optional<std::string> {
            std::string out;
            const std::string t(tmpl);
            const std::string w(what);
            if (path_search(out, std::string(file), w.c_str(), t.c_str(), nullptr) == 1) {
                return out;
            }
            return std::nullopt;
        };
        return ill_find_illustration_dir(g_case, "*.ASD", dir, false, search, program_dir);
    };
    if (ill_file_manager(0, g_case.disability, g_case.life.Client.Age, finder) == 0) {
        return 0;
    }
    ill_load_disability_named(g_case.disability);
    return 1;
}

void setup_load_disability() {
    setup_pick_disability();
    g_last_key = 0;
    g_cur_field = 0;
}

// Loading alone does not bring up the long-term care panel; setup_ltc_active also wants Policies
// at 2 or 3.
void setup_load_ltc() {
    ill_choose_ltc(
        {g_case.ltc, g_case.ltc_directory, g_case.ltc_file_name, g_case.life.Client.Age});
    g_last_key = 0;
    g_cur_field = 0;
}

// True means the key is used up and the caller should stop. F5 counts as used even when start_show
// is empty, so it does not fall through to the form's own keys.
bool forms_shared_key(int key, const std::function<void()>& start_show) {
    switch (key) {
    case kCtrlV:
        scr_notice_box();
        return true;
    case KEY_F1:
    case '?':
        app_help();
        return true;
    case KEY_F2:
        help::help_show(kPlanHelpFile, topic::kResources, topic::kResources, -1);
        return true;
    case KEY_F5:
        if (start_show) {
            start_show();
        }
        return true;
    default:
        return false;
    }
}

void extras_run() {
    form_hint_restore();
    menu_bar_run_left(&g_extras_menu);
    // A changed display leaves the form in the old look, so it is painted again and the flag
    // cleared. With no current form the flag stays set.
    if (g_display_changed != 0 && g_cur_form != nullptr) {
        if (g_cur_form->paint != nullptr) {
            g_cur_form->paint();
        }
        form_draw_all();
        g_display_changed = 0;
    }
}

// Passes along the path of the life file the case is using, if it has one. Directory and name are
// joined with nothing between them, so the directory must end in its own separator.
void extras_delete_files() {
    std::vector<std::string> used;
    if (!g_case.life.FileName.empty()) {
        used.push_back(g_case.life.Directory.str() + g_case.life.FileName.str());
    }
    ill_delete_files(g_case.life.Directory.str(), std::move(used));
    g_form_exit = 1;
    g_last_key = 0;
}

void extras_help_topic() {
    help::help_show(kPlanHelpFile, topic::kUsingVorandSoftware, topic::kUsingVorandSoftware, -1);
}

void extras_edit_cover() {
    CoverHooks hooks;
    hooks.before_field = forms_show_keybar;
    hooks.help = app_help;
    // Looks the hook up each time it is called, and does nothing if the hook is empty.
    hooks.redraw_base = [] {
        if (g_hooks.redraw_background) {
            g_hooks.redraw_background();
        }
    };
    cover_edit(hooks);
    if (g_hooks.redraw_background) {
        // The background goes first, because drawing it after the fields would cover them.
        g_hooks.redraw_background();
    }
    form_draw_all();
    g_last_key = 0;
}

void extras_edit_policy_values() {
    const int result = ill_edit_policy_values(g_case.life.Directory.str());
    if (result == kValuesLoadCurrent || result == kValuesLoadNew) {
        // The edited record is copied in before setup_take_life, which reads g_case.life. With any
        // other result the case is left untouched.
        g_case.life = g_ill_scratch;
        setup_take_life(result == kValuesLoadNew ? LifeTaken::NewPresentation
                                                 : LifeTaken::CurrentPresentation);
    }
    g_form_exit = 1;
    g_last_key = 0;
}

void extras_display_type() {
    const std::uint16_t before = g_config.display_type;
    scr_display_type_menu();
    // Redraws only if the type really changed and a form is on screen.
    if (g_config.display_type != before && g_cur_form != nullptr && g_hooks.redraw_background) {
        g_hooks.redraw_background();
    }
    g_last_key = 0;
}

// Leaves Esc as the last key for whoever reads it next, where the other actions in this file clear
// it to 0.
void extras_exit() {
    g_last_key = KEY_ESC;
}

int extras_cover_enabled() {
    return g_hooks.on_report_form && g_hooks.on_report_form() ? 1 : 0;
}

int extras_values_enabled() {
    return g_cur_form == &g_setup_form ? 1 : 0;
}

// More than a test: when the menu asks, it also sets g_display_changed, so extras_run repaints the
// form afterwards even if another item was picked.
int extras_display_type_enabled() {
    g_display_changed = 1;
    g_form_exit = 1;
    return 1;
}

namespace {
void printer_setup_action() {
    prn_setup_menu();
}
// Each item points to the one that follows it in the menu, so they are defined from last to first.
// To add an item, define it before the one that should precede it and change that one's link.
BarMenuItem g_item_exit{topic::kExitExtras, extras_exit, nullptr, nullptr};
BarMenuItem g_item_show{topic::kScreenShowSetup, extras_screen_show_setup_action, nullptr,
                        &g_item_exit};
BarMenuItem g_item_printer{topic::kPrinterSetup, printer_setup_action, nullptr, &g_item_show};
BarMenuItem g_item_display{topic::kSelectDisplayType, extras_display_type,
                           extras_display_type_enabled, &g_item_printer};
BarMenuItem g_item_values{topic::kEnterEditLifePolicyValues, extras_edit_policy_values,
                          extras_values_enabled, &g_item_display};
BarMenuItem g_item_cover{topic::kEditCoverPageInformation, extras_edit_cover, extras_cover_enabled,
                         &g_item_values};
BarMenuItem g_item_help{topic::kUsingVorandSoftware, extras_help_topic, nullptr, &g_item_cover};
} // namespace

BarMenuItem g_extras_menu{topic::kDeleteIllustrationFiles, extras_delete_files, nullptr,
                          &g_item_help};

} // namespace qrv::ace
