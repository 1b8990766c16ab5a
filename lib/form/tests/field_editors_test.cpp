/*
 * Calls single field editors directly on one hand-made field and compares the stored value, the
 * screen, the change result and the beeps. The fixture points the form globals at that field,
 * standing in for the field loop. Keys are queued before the call, or come from script steps that
 * run inside it whenever the editor waits with no key left, so each step sees the effect of the
 * keys before it.
 */
#include <cstring>

#include "lib/form/field_editors.h"
#include "lib/form/form_keys.h"
#include "lib/form/tests/form_fixture.h"

namespace qrv {
namespace {

// One field on row 2, value at column 20, edited directly (no field loop).
struct Editors : FormFixture {
    // Places are packed as row * 100 + column, so 220 is row 2, column 20. The edit and show
    // pointers are null because the tests call those functions themselves.
    FieldDef field{fld_always_true,
                   2 * 100 + 3,
                   2 * 100 + 20,
                   10,
                   nullptr,
                   "Value:",
                   nullptr,
                   nullptr,
                   fld_always_true_data,
                   0,
                   0,
                   0,
                   0,
                   0,
                   30,
                   0};
    FormDef form{fld_always_true, nullptr, fld_always_false, 1,
                 nullptr,         nullptr, nullptr,          form_key_ends_edit,
                 &field,          0xB0,    nullptr,          nullptr};
    // FormFixture's constructor runs first and resets the form and edit state, so these globals
    // can only be set here. Row 2 and column 20 must agree with the value place in the field.
    Editors() {
        g_cur_form = &form;
        g_cur_field = 0;
        g_edit_row = 2;
        g_edit_col = 20;
    }
    int cursor_col() {
        int row = 0;
        int col = 0;
        win_get_cursor(&row, &col);
        return col;
    }
};

TEST_F(Editors, DecimalSequenceAsTheAgentSeesIt) {
    // The value is held in hundredths: 123450 is shown as 1,234.50.
    std::int32_t value = 123450;
    script({[&] {
                EXPECT_EQ(at(2, 20, 10), "  1,234.50");
                type("7");
            },
            [&] {
                EXPECT_EQ(at(2, 20, 10), "      7.00");
                EXPECT_EQ(cursor_col(), 26) << "on the integer digit";
                type(".25");
            },
            [&] {
                EXPECT_EQ(at(2, 20, 10), "      7.25");
                EXPECT_EQ(cursor_col(), 29) << "on the second decimal";
                // Backspace on a decimal sets it to 0 and steps left: 7.25 becomes 7.20, then
                // 7.00, and the third one removes the integer digit.
                key(KEY_BS);
            },
            [&] {
                EXPECT_EQ(at(2, 20, 10), "      7.20");
                key(KEY_BS);
            },
            [&] {
                EXPECT_EQ(at(2, 20, 10), "      7.00");
                key(KEY_BS);
            },
            [&] {
                EXPECT_EQ(at(2, 20, 10), "       .00");
                // With the integer part empty again, digits go before the point: 12 gives 12.00,
                // stored as 1200.
                type("12");
                key(KEY_ENTER);
            }});
    EXPECT_EQ(fld_edit_dec2(&value, 10), 1);
    EXPECT_EQ(value, 1200);
    EXPECT_EQ(g_last_key, KEY_ENTER);
}

TEST_F(Editors, NumbersKeepTheirValueUnlessTyped) {
    struct Case {
        const char* name;
        int decimals;
        std::int32_t start;
        std::string keys;
        std::int32_t value;
        int changed;
    };
    // The first typed digit replaces the old value, so 99 followed by the keys 05 ends as 5. A
    // change is judged by the result and not by the typing: 42 typed over 42 reports 0.
    const Case cases[] = {
        {"12345 at two decimals, untouched", 2, 12345, "", 12345, 0},
        {"a negative amount keeps its sign", 2, -150, "", -150, 0},
        {"0 then 5 gives 5", 0, 99, "05", 5, 1},
        {"the same digits again are no change", 0, 42, "42", 42, 0},
        {"three decimals", 3, 0, "12.345", 12345, 1},
    };
    for (const auto& c : cases) {
        std::int32_t value = c.start;
        type(c.keys);
        key(KEY_ENTER);
        const int changed =
            c.decimals == 0 ? fld_edit_long(&value, 10) : fld_edit_decimal(&value, 10, c.decimals);
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(changed, c.changed) << c.name;
        // The flag is not reset between cases, so the editor itself must clear it: the case after
        // "0 then 5" expects 0 again.
        EXPECT_EQ(g_field_changed, c.changed) << c.name;
    }
}

TEST_F(Editors, SixteenBitFieldRefusesOverflow) {
    std::int16_t value = 0;
    // Four nines fit; the fifth would make 99999, above the 16-bit maximum of 32767, so it is
    // refused with a beep. Width 7 is not the limit here, since it has room for six digits.
    type("99999");
    key(KEY_ENTER);
    fld_edit_int(&value, 7);
    EXPECT_EQ(value, 9999);
    EXPECT_EQ(beeps(), 1);
}

TEST_F(Editors, IntegerFieldOfWidthSevenTakesSixDigits) {
    std::int32_t value = 0;
    // The comma takes one of the seven columns, so the digit 7 finds no room and beeps.
    script({[&] { type("1234567"); },
            [&] {
                EXPECT_EQ(at(2, 20, 7), "123,456");
                key(KEY_ENTER);
            }});
    fld_edit_long(&value, 7);
    EXPECT_EQ(value, 123456);
    EXPECT_EQ(beeps(), 1);
}

TEST_F(Editors, TextFieldEditing) {
    char text[11] = "HELLO";
    // Eleven keys for ten columns: A replaces HELLO, J fills the tenth column and K then
    // overwrites J.
    script({[&] { type("ABCDEFGHIJK"); },
            [&] {
                EXPECT_EQ(at(2, 20, 10), "ABCDEFGHIK") << "the tenth column takes the last key";
                key(KEY_DEL);
                key(KEY_ESC);
            }});
    fld_edit_string(text, 10);
    EXPECT_STREQ(text, "ABCDEFGHI") << "Del at the end deletes the character before; Esc keeps";
    EXPECT_EQ(g_last_key, KEY_ESC);
}

TEST_F(Editors, YesNoStoresOneOrZero) {
    std::int16_t answer = 0;
    type("y");
    key(KEY_ENTER);
    EXPECT_EQ(fld_edit_yn(&answer, 1), 1);
    EXPECT_EQ(answer, 1);
    // fld_show_yn draws at the cursor, which the edit may have moved.
    win_goto(2, 20);
    fld_show_yn(&answer, 1);
    EXPECT_EQ(at(2, 20, 1), "Y");

    type("x");   // not a choice: beeps
    key(KEY_BS); // nothing to delete: beeps
    type("n");
    key(KEY_ENTER);
    fld_edit_yn(&answer, 1);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(beeps(), 2);
}

TEST_F(Editors, LetterOutsideItsSetIsShownBlankAndKept) {
    std::int16_t index = 7; // a stored record may hold anything
    win_goto(2, 20);
    fld_show_letter(&index, "MF");
    EXPECT_EQ(at(2, 20, 1), " ");
    key(KEY_ENTER);
    // Enter without typing must not force 7 into the valid range of 0 to 1.
    fld_edit_letter(&index, 1, "MF");
    EXPECT_EQ(index, 7);
}

TEST_F(Editors, OptionChoice) {
    // Entries are packed without separators, so each is padded to the common width of 5; 15
    // characters make 3 options.
    static const char table[] = "ALPHA"
                                "BETA "
                                "GAMMA";
    EXPECT_EQ(option_table_count(table, 5), 3);
    field.width = 5;
    struct Case {
        std::int16_t start;
        std::string keys;
        std::int16_t index;
        int beeps;
    };
    // Space steps to the next option and wraps from 2 to 0, a letter picks the option that starts
    // with it, and z and 1 match nothing and beep once each. A start of 9 is outside the table,
    // and Space brings it to 0.
    const Case cases[] = {
        {0, " ", 1, 0}, {2, " ", 0, 0}, {0, "g", 2, 0}, {0, "z1", 0, 2}, {9, " ", 0, 0},
    };
    int beeps_before = 0;
    for (const auto& c : cases) {
        std::int16_t index = c.start;
        field.data = &index;
        type(c.keys);
        key(KEY_ENTER);
        fld_edit_option(&index, 5, table);
        EXPECT_EQ(index, c.index) << c.keys;
        // The tone list grows through the whole test, so only the difference belongs to this case.
        EXPECT_EQ(beeps() - beeps_before, c.beeps) << c.keys;
        beeps_before = beeps();
    }
    std::int16_t index = 5;
    win_goto(2, 20);
    fld_show_option(&index, 5, table); // outside the table: nothing
    EXPECT_EQ(at(2, 20, 5), "     ");
}

TEST_F(Editors, OutputNameWindow) {
    config_set_text(g_config.output_name, "OLD.TXT");
    script({[&] {
        EXPECT_EQ(screen.at(11, 12, 11), "File Name: ");
        type("C:\\OUT.TXT");
        key(KEY_ENTER);
    }});
    EXPECT_EQ(fld_edit_output_name(), 1);
    EXPECT_EQ(config_text(g_config.output_name), "C:\\OUT.TXT");
    // The Enter that closed the window must not stay behind as a key for the form.
    EXPECT_EQ(g_last_key, 0u);
    EXPECT_EQ(win_top(), &base) << "the window is closed again";

    type("OTHER");
    key(KEY_ESC);
    EXPECT_EQ(fld_edit_output_name(), 0);
    EXPECT_EQ(config_text(g_config.output_name), "C:\\OUT.TXT") << "Esc puts the name back";
}

int ends_on_f10(KeyCode key) {
    return key == KEY_F10 ? 1 : 0;
}

// The name edit swaps in the plain end-of-edit keys; a key reader that gives up in the middle
// (here: the keys run out) must still leave the form its own predicate and edit position.
TEST_F(Editors, OutputNameGivesTheFormBackWhatItBorrowedWhenLeftByAnException) {
    // A predicate other than form_key_ends_edit is needed here, or the test could not tell a
    // restored pointer from one left swapped.
    form.ends_edit = ends_on_f10;
    config_set_text(g_config.output_name, "OLD.TXT");
    KeyPredicate during = nullptr;
    // Once NEW is used up no step is left, and this limit makes the wait throw KeysExhausted from
    // inside the edit.
    screen.port.idle_limit = 1;
    script({[&] {
        during = form.ends_edit;
        type("NEW");
    }});
    EXPECT_THROW(fld_edit_output_name(), bios::MemoryPort::KeysExhausted);
    EXPECT_EQ(during, &form_key_ends_edit) << "swapped for the edit";
    EXPECT_EQ(form.ends_edit, &ends_on_f10);
    EXPECT_EQ(g_edit_row, 2);
    EXPECT_EQ(g_edit_col, 20);
    EXPECT_EQ(config_text(g_config.output_name), "OLD.TXT") << "nothing was accepted";
}

} // namespace
} // namespace qrv
