// The form engine: data-entry screens as static tables of fields bound to handler functions.
//
// A form paints into the top window, walks its fields with the keyboard, calls each field's
// handlers in a fixed order (before-field hook, edit, after-field hook, validation, redraw),
// colours the field being edited and hands every key it does not handle to the form's key hook.
// Hooks move to another page by making another form current and setting g_form_exit. Positions
// are row x 100 + column inside the top window.
#pragma once

#include <array>
#include <cstdint>

#include "lib/bios/keyboard.h"

namespace qrv {

using FieldPredicate = int (*)();
using FieldHook = void (*)();
using FieldEdit = int (*)(void* data, int width);
using FieldDisplay = void (*)(void* data, int width);
using FieldValidate = int (*)(void* data);
using KeyPredicate = int (*)(KeyCode key);

// FieldDef flags.
inline constexpr std::uint8_t FLD_FILL_INACTIVE = 0x01; // an inactive field shows fill_char
inline constexpr std::uint8_t FLD_REDRAW_SELF = 0x02;   // after an edit redraw only this field

struct FieldDef {
    FieldPredicate active;
    std::int16_t label_pos;
    std::int16_t value_pos;
    std::int16_t width; // 0: no value area
    void* data;
    const char* label;
    FieldEdit edit; // null: display-only, the walk skips it
    FieldDisplay display;
    FieldValidate validate;
    std::int16_t next_up, next_down, next_left, next_right, next_enter;
    std::uint8_t bar_width;
    std::uint8_t flags;
};

struct FormDef {
    FieldPredicate cont;   // 0: the form is unavailable and its key hook runs instead
    FieldHook paint;       // the static texts, after the window is cleared
    FieldPredicate redraw; // non-zero: redraw fields after a successful edit
    std::uint16_t field_count;
    FieldHook after_field;
    FieldHook before_field;
    FieldHook key; // keys the field loop does not handle (in g_last_key)
    KeyPredicate ends_edit;
    FieldDef* fields;
    std::uint8_t fill_char;
    const char* status1; // null: no status lines
    const char* status2;
};

// g_form_exit bits: any value ends the field loop; these also skip a step of the last edit.
inline constexpr std::uint16_t FORM_EXIT_SKIP_VALIDATE = 2;
inline constexpr std::uint16_t FORM_EXIT_SKIP_REDRAW = 4;

// Page-hint modes.
inline constexpr int HINT_PGDN = 0;
inline constexpr int HINT_NONE = 1;
inline constexpr int HINT_F10 = 2;

// The validation keyword: with this "Prepared for" name every value is accepted.
inline constexpr char kFormTestKeyword[] = "MARZIPAN";

// The page hint's width: the cells at row 0, column 54 it covers.
inline constexpr int kFormHintCells = 26;

// The engine's state: the current form and field, how the field loop is left, the page hint and
// the screen cells saved under it, whether the last edit changed its value, where the field
// being edited stands.
struct FormEngineState {
    FormDef* cur_form = nullptr;
    int cur_field = 0;
    std::uint16_t form_exit = 0;
    int hint_mode = HINT_PGDN;
    int field_changed = 0;
    int edit_row = 0;
    int edit_col = 0;
    int fields_drawn = 0;
    std::array<std::uint16_t, kFormHintCells> hint_cells{};

    // The state at program start; test fixtures call it before each case.
    void reset() { *this = FormEngineState{}; }
};
extern FormEngineState g_form_state;

// The names the forms and their hooks use, each a member of g_form_state.
extern FormDef*& g_cur_form;
extern int& g_cur_field;
extern std::uint16_t& g_form_exit;
extern int& g_hint_mode;
extern int& g_field_changed;
extern int& g_edit_row;
extern int& g_edit_col;
extern int& g_fields_drawn;

// Runs g_cur_form, and whatever form the hooks make current, until g_last_key is Esc.
void form_run();
// The field loop of g_cur_form.
void form_fields();
void form_draw_all();
void form_draw_range(int first, int last);
void form_draw_current();
void form_hint_save();
void form_hint_restore();
void form_clear_page();

struct FormPlace {
    FormDef* form;
    int field;
};
void form_save_current(FormPlace& place);
void form_restore_current(const FormPlace& place);

int fld_always_true();
int fld_always_false();
int fld_always_true_data(void* data);

// A walk that meets no editable field within this many steps ends as PgDn would, whatever the
// next-field links and key hooks do.
inline constexpr int kFormWalkLimit = 4096;

} // namespace qrv
