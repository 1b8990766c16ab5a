/*
 * Runs the form engine over a hand-made four-field page and checks the walk between fields,
 * validation, the ways a page ends, the page hint and the colours. The page's hooks note visited
 * fields and keys in globals, and one of them can set the exit bits. The fixture constructor puts
 * these globals and the field values back, but tests that run the form several times must do so
 * for each round. Keys are queued before form_run, while script steps run inside it.
 */
#include <cstdlib>
#include <vector>

#include "lib/form/field_editors.h"
#include "lib/form/form_keys.h"
#include "lib/form/form_table_check.h"
#include "lib/form/tests/form_fixture.h"

namespace qrv {
namespace {

// A four-field page: a number, a field that can be switched off, a text, a Y/N answer.
std::int16_t g_number = 5;
char g_text[11] = "abc";
std::int16_t g_yes = 0;
// Stays false in these tests, so field 1 is the one that every walk has to pass over.
bool g_field1_active = false;
std::vector<int> g_visits;       // the fields edited, in order
std::vector<KeyCode> g_key_hook; // keys handed to the key hook
std::uint16_t g_exit_from_after = 0;

int field1_active() {
    return g_field1_active ? 1 : 0;
}
// The limit of 100 lets the starting value 5 pass and makes a typed 500 fail.
int number_valid(void* data) {
    return *static_cast<std::int16_t*>(data) <= 100;
}
void before_field() {
    g_visits.push_back(g_cur_field);
}
// Runs after a field's edit and before its validation, so bits set here can still suppress the
// validator.
void after_field() {
    g_form_exit = g_exit_from_after;
}
// Notes the key before changing it, so a test can see the PgDn that arrived. Turning PgDn into Esc
// ends the run, as there is no next page to go to.
void key_hook() {
    g_key_hook.push_back(static_cast<KeyCode>(g_last_key));
    if (g_last_key == KEY_PGDN) {
        g_last_key = KEY_ESC;
    }
}

// The five numbers after the validator are links to field indexes: up and left lead back, while
// down, right and Enter lead forward, wrapping at both ends. Field 0 therefore has 3, 1, 3, 1, 1.
// Then come the bar width of 20 and the flags. Fields 0 and 1 share g_number.
FieldDef g_fields[4] = {
    {fld_always_true, 2 * 100 + 3, 2 * 100 + 12, 5, &g_number, "Number:", fld_edit_int,
     fld_show_int, number_valid, 3, 1, 3, 1, 1, 20, 0},
    {field1_active, 3 * 100 + 3, 3 * 100 + 12, 5, &g_number, "Off:", fld_edit_int, fld_show_int,
     fld_always_true_data, 0, 2, 0, 2, 2, 20, FLD_FILL_INACTIVE},
    {fld_always_true, 4 * 100 + 3, 4 * 100 + 12, 10, g_text, "Text:", fld_edit_string,
     fld_show_text, fld_always_true_data, 1, 3, 1, 3, 3, 20, 0},
    {fld_always_true, 5 * 100 + 3, 5 * 100 + 12, 1, &g_yes, "Yes?", fld_edit_yn, fld_show_yn,
     fld_always_true_data, 2, 0, 2, 0, 0, 20, 0},
};

// The count of 4 must match g_fields. 0xB0 is the character that fills an inactive field marked
// FLD_FILL_INACTIVE.
FormDef g_form{fld_always_true, nullptr,      fld_always_true, 4,
               after_field,     before_field, key_hook,        form_key_ends_edit,
               g_fields,        0xB0,         "status one",    "status two"};

struct FormEngine : FormFixture {
    FormEngine() {
        g_number = 5;
        std::snprintf(g_text, sizeof g_text, "abc");
        g_yes = 0;
        g_field1_active = false;
        g_visits.clear();
        g_key_hook.clear();
        g_exit_from_after = 0;
        g_cur_form = &g_form;
    }
};

TEST_F(FormEngine, TheShippedTestTableIsSound) {
    EXPECT_TRUE(form_table_check(g_form, 22, 80).empty());
    // Alone in a table of one, field 0 still links to 1 and 3, which no longer exist; with next_up
    // set to 7 all five links are out of range. Width 90 exceeds the 80 columns, and a value
    // starting at column 12 also runs out of the window.
    FieldDef broken[1] = {g_fields[0]};
    broken[0].next_up = 7;
    broken[0].width = 90;
    FormDef bad = g_form;
    bad.fields = broken;
    bad.field_count = 1;
    const auto problems = form_table_check(bad, 22, 80);
    EXPECT_EQ(problems.size(), 7u); // five links past the table, the width, the value's place
}

TEST_F(FormEngine, WalkFollowsTheLinksAndSkipsInactiveFields) {
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        std::vector<int> visits;
    };
    // An inactive field is passed by following its own link in the same direction: Enter on 0
    // leads to 1, whose Enter link gives 2. Shift-Tab uses no links but counts down: 3, 2, then
    // over 1 to 0.
    const Case cases[] = {
        {"Enter skips the inactive field", {KEY_ENTER, KEY_ENTER, KEY_ENTER}, {0, 2, 3, 0}},
        {"Tab moves like Enter", {KEY_TAB, KEY_TAB}, {0, 2, 3}},
        {"Down and Right follow their links", {KEY_DOWN, KEY_RIGHT}, {0, 2, 3}},
        {"Up from the first field wraps by its link", {KEY_UP}, {0, 3}},
        {"Up walks on past the inactive field", {KEY_ENTER, KEY_UP}, {0, 2, 0}},
        {"Shift-Tab walks back by number, past the inactive field",
         {KEY_ENTER, KEY_ENTER, KEY_SHIFT_TAB, KEY_SHIFT_TAB},
         {0, 2, 3, 2, 0}},
        {"Shift-Tab on field 0 stays", {KEY_SHIFT_TAB}, {0, 0}},
    };
    for (const auto& c : cases) {
        g_visits.clear();
        for (KeyCode k : c.keys) {
            key(k);
        }
        key(KEY_ESC);
        // form_run leaves its last key behind, so each case starts again from the state the
        // constructor set.
        g_last_key = 0;
        g_cur_form = &g_form;
        form_run();
        EXPECT_EQ(g_visits, c.visits) << c.name;
    }
}

TEST_F(FormEngine, FirstFieldInactiveStartsOnTheFirstReachableField) {
    FieldDef fields[2] = {g_fields[1], g_fields[2]};
    // The copied links still number the four-field page and have to be set anew for two fields.
    fields[0].next_enter = 1;
    fields[1].next_enter = 0;
    fields[1].next_up = fields[1].next_down = fields[1].next_left = fields[1].next_right = 0;
    fields[0].next_up = fields[0].next_down = fields[0].next_left = fields[0].next_right = 1;
    FormDef form = g_form;
    form.fields = fields;
    form.field_count = 2;
    g_cur_form = &form;
    key(KEY_ESC);
    form_run();
    EXPECT_EQ(g_visits, (std::vector<int>{1}));
}

TEST_F(FormEngine, APageWithoutEditableFieldsPassesPgDnToTheKeyHook) {
    FieldDef fields[2] = {g_fields[1], g_fields[1]};
    fields[0].next_enter = 1;
    fields[1].next_enter = 0;
    FormDef form = g_form;
    form.fields = fields;
    form.field_count = 2;
    g_cur_form = &form;
    // No key is queued: the Enter links only lead from 0 to 1 and back, so the engine itself
    // produces the PgDn, which key_hook turns into Esc.
    form_run();
    ASSERT_FALSE(g_key_hook.empty());
    EXPECT_EQ(g_key_hook.front(), KEY_PGDN);
    EXPECT_TRUE(g_visits.empty());
}

void ignoring_hook() {}

TEST_F(FormEngine, AWalkThatCanReachNothingEnds) {
    // An inactive field linked to itself, and a key hook that ignores PgDn.
    FieldDef fields[1] = {g_fields[1]};
    fields[0].next_up = fields[0].next_down = fields[0].next_left = fields[0].next_right =
        fields[0].next_enter = 0;
    FormDef form = g_form;
    form.fields = fields;
    form.field_count = 1;
    form.key = ignoring_hook;
    g_cur_form = &form;
    form_run(); // returns instead of hanging
    // Neither a queued key nor the hook supplied this Esc, so it comes from the engine giving up.
    EXPECT_EQ(g_last_key, KEY_ESC);
}

TEST_F(FormEngine, FailedValidationBeepsAndStaysUntilEsc) {
    type("500");
    keys({KEY_ENTER, KEY_ESC});
    form_run();
    // Enter fails on 500 and field 0 is edited again. Esc fails too, but still ends the page.
    EXPECT_EQ(g_visits, (std::vector<int>{0, 0}));
    EXPECT_EQ(beeps(), 2) << "the edit again, then Esc fails the validator once more";
    EXPECT_EQ(g_number, 500) << "the value stays as typed";
}

TEST_F(FormEngine, TheKeywordTurnsValidationOffOnlyWhenExact) {
    struct Case {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {{"MARZIPAN", true}, {"marzipan", false}, {"MARZIPAN ", false}};
    for (const auto& c : cases) {
        config_set_text(g_config.prepared_for, c.name);
        g_visits.clear();
        // The round before left 500 here.
        g_number = 5;
        type("500");
        keys({KEY_ENTER, KEY_ESC});
        g_last_key = 0;
        g_cur_form = &g_form;
        form_run();
        // With validation off, Enter moves past inactive field 1 to field 2; otherwise it stays on
        // field 0.
        const std::vector<int> expected =
            c.accepted ? std::vector<int>{0, 2} : std::vector<int>{0, 0};
        EXPECT_EQ(g_visits, expected) << c.name;
    }
}

TEST_F(FormEngine, ExitBitTwoSkipsValidationAndEndsThePage) {
    g_exit_from_after = FORM_EXIT_SKIP_VALIDATE;
    type("500");
    key(KEY_ENTER);
    g_cur_form = &g_form;
    // One Enter is enough without a closing Esc, because the exit bit ends the page before field 2
    // is reached.
    form_fields();
    EXPECT_EQ(beeps(), 0);
    EXPECT_EQ(g_visits, (std::vector<int>{0}));
}

TEST_F(FormEngine, PageHintShowsAfterTheFirstRoundAndBlinks) {
    script({[&] {
                EXPECT_EQ(at(0, 55, 24), std::string(24, ' ')) << "not on the first pass";
                // Three Enters visit 2, 3 and 0 again, which completes the first round.
                keys({KEY_ENTER, KEY_ENTER, KEY_ENTER});
            },
            [&] {
                EXPECT_EQ(at(0, 55, 24), "Press PgDn for next page");
                // Swapping the halves of 0x70 gives 0x07, and the blink bit 0x80 makes it 0x87.
                EXPECT_EQ(attr(0, 54), 0x87) << "0x70 exchanged and blinking";
                key(KEY_ESC);
            }});
    form_run();
    EXPECT_EQ(at(0, 55, 24), std::string(24, ' ')) << "the page end puts the cells back";
}

TEST_F(FormEngine, StatusLinesAndFieldDrawing) {
    script({[&] {
        EXPECT_EQ(screen.at(23, 0, 10), "status one");
        EXPECT_EQ(screen.at(24, 0, 10), "status two");
        // The label takes columns 3 to 9 and the value, right-aligned in its width of 5, columns
        // 12 to 16.
        EXPECT_EQ(at(2, 3, 14), "Number:      5");
        EXPECT_EQ(at(3, 3, 20), std::string(20, '\xB0')) << "inactive and filled";
        EXPECT_EQ(at(5, 3, 10), "Yes?     N");
        key(KEY_ESC);
    }});
    form_run();
}

TEST_F(FormEngine, MonochromeHighlightsTheBarWhileEditing) {
    script({[&] {
        // 0x08 is the intensity bit. A bar of 20 cells from column 3 ends at column 22, so 23 must
        // stay normal.
        EXPECT_EQ(attr(2, 3) & 0x08, 0x08);
        EXPECT_EQ(attr(2, 22) & 0x08, 0x08);
        EXPECT_EQ(attr(2, 23) & 0x08, 0x00) << "bar width 20";
        key(KEY_ESC);
    }});
    form_run();
    EXPECT_EQ(attr(2, 3) & 0x08, 0x00);
}

TEST_F(FormEngine, ColourDisplayAttributes) {
    g_config.display_type = DISPLAY_COLOR;
    struct Case {
        const char* name;
        std::uint8_t window;
        const char* colour_env;
        std::uint8_t label, value, inactive;
    };
    const Case cases[] = {
        {"blue window", 0x17, nullptr, 0x1B, 0x1F, 0x13},
        {"grey window", 0x70, nullptr, 0x70, 0x70, 0x70},
        {"blue window with COLOR", 0x17, "1", 0x1B, 0x1F, 0x7F},
        {"green window with COLOR", 0x2E, "1", 0x2F, 0x2F, 0x27},
    };
    for (const auto& c : cases) {
        // The base window holds a pointer to base_colour, so this recolours it without opening it
        // again.
        base_colour = c.window;
        if (c.colour_env) {
            setenv("COLOR", c.colour_env, 1);
        } else {
            // A COLOR value from an earlier case or from the caller's environment would otherwise
            // change the expected colours.
            unsetenv("COLOR");
        }
        script({[&] {
            EXPECT_EQ(attr(3, 3), c.inactive) << c.name;
            EXPECT_EQ(attr(4, 3), c.label) << c.name;
            EXPECT_EQ(attr(4, 12), c.value) << c.name;
            // The field being edited: value cells B x 16 + 0x0E.
            EXPECT_EQ(attr(2, 12), (c.window & 0xF0) | 0x0E) << c.name;
            key(KEY_ESC);
        }});
        g_last_key = 0;
        g_cur_form = &g_form;
        form_run();
    }
    // The environment belongs to the whole process, so later tests would inherit the setting.
    unsetenv("COLOR");
}

} // namespace
} // namespace qrv
