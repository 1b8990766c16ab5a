/*
 * Drives the line and numeric edit models with scripted key strings, without screen or keyboard,
 * and checks the text, cursor and number of refused keys that result. The helper feeds each byte
 * to a model's apply() and counts the Beep outcomes, so a case is a start value, a key string and
 * the expected end state. The end-of-edit predicate is checked separately over all byte codes,
 * because the editing loop asks it just about keys that the accept filter has turned down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/form/line_edit_model.h"
#include "lib/form/num_edit_model.h"

namespace qrv {
namespace {

// Types `keys` (one byte each; "\b" is Backspace, "\x7f" stands for Del) and returns the beeps.
template <typename Model>
int type(Model& model, const std::string& keys) {
    int beeps = 0;
    for (char c : keys) {
        // Byte 127 cannot stand for Del directly: as a key code it counts as consumed, while
        // KEY_DEL ends an edit.
        const KeyCode key = c == '\x7f' ? KEY_DEL : static_cast<KeyCode>(c);
        if (model.apply(key) == Model::Outcome::Beep) {
            ++beeps;
        }
    }
    return beeps;
}

TEST(FormKeyEndsEdit, EveryCode) {
    for (int key = 0; key < 256; ++key) {
        // The consumed ranges leave out 143 and 173 singly and all from 179 up; control codes
        // other than Backspace end the edit too.
        const bool consumed = key == 8 || (key >= 32 && key <= 142) || (key >= 144 && key <= 172) ||
                              (key >= 174 && key <= 178);
        EXPECT_EQ(form_key_ends_edit(static_cast<KeyCode>(key)), consumed ? 0 : 1) << key;
    }
    // The keys that move between fields all end an edit.
    for (KeyCode key :
         {KEY_ENTER, KEY_TAB, KEY_ESC, KEY_SHIFT_TAB, KEY_ALT_X, KEY_F1, KEY_F10, KEY_UP, KEY_DOWN,
          KEY_LEFT, KEY_RIGHT, KEY_HOME, KEY_END, KEY_PGUP, KEY_PGDN, KEY_DEL}) {
        // Del is in this list although it also edits: the editors ask their accept filter first,
        // so Del reaches the model there.
        EXPECT_EQ(form_key_ends_edit(key), 1) << int(key);
    }
}

TEST(LineEdit, Cases) {
    struct Case {
        const char* name;
        std::string start;
        int length;
        std::string keys;
        std::string text;
        int position;
        int beeps;
    };
    // With length 10, the first ten letters fill the field and the position stays at 9, so K then
    // replaces J. At length 1 the position likewise stays at 0.
    const Case cases[] = {
        {"first key replaces the text", "HELLO", 10, "J", "J", 1, 0},
        {"later keys append", "HELLO", 10, "JO", "JO", 2, 0},
        {"typing at the last column replaces the last character", "", 10, "ABCDEFGHIJK",
         "ABCDEFGHIK", 9, 0},
        {"Del at the end deletes the character before the cursor", "", 10, "AB\x7f", "A", 1, 0},
        {"Backspace removes the character before the cursor", "", 10, "ABC\b", "AB", 2, 0},
        {"Backspace at position 0 beeps", "HELLO", 10, "\b", "HELLO", 0, 1},
        {"Del inside the text removes the character at the cursor", "HELLO", 10, "\x7f", "ELLO", 0,
         0},
        {"one-letter field: the typed letter replaces the shown one", "N", 1, "Y", "Y", 0, 0},
        {"one-letter field: again", "N", 1, "YN", "N", 0, 0},
    };
    for (const auto& c : cases) {
        LineEditModel m(c.start, c.length);
        EXPECT_EQ(type(m, c.keys), c.beeps) << c.name;
        EXPECT_EQ(m.text(), c.text) << c.name;
        EXPECT_EQ(m.position(), c.position) << c.name;
    }
}

TEST(LineEdit, ChangedComparesWithTheStart) {
    LineEditModel m("AB", 10);
    type(m, "A");
    EXPECT_TRUE(m.changed());
    type(m, "B");
    EXPECT_FALSE(m.changed()) << "typing the same text again is no change";
}

// The bound is in units of the last decimal, so with two decimals it stands for 21474836.47.
constexpr std::int64_t kInt32 = 2147483647;

TEST(NumEdit, DecimalWalkthrough) {
    NumEditModel m("1234.50", 10, kInt32);
    EXPECT_EQ(m.decimals(), 2);
    type(m, "7");
    EXPECT_EQ(m.text(), "7.00");
    // Counted from the right end of 7.00, the two zeros are 0 and 1, the point 2 and the 7 is 3.
    EXPECT_EQ(m.cursor_from_right(), 3) << "on the last integer digit";
    type(m, ".25");
    EXPECT_EQ(m.text(), "7.25");
    EXPECT_EQ(m.decimal_position(), 2);
    EXPECT_EQ(m.cursor_from_right(), 0) << "on the second decimal";
    type(m, "\b");
    EXPECT_EQ(m.text(), "7.20");
    type(m, "\b");
    // Deleting a decimal sets it to zero and steps left, so the number of decimals stays the same
    // throughout.
    EXPECT_EQ(m.text(), "7.00");
    EXPECT_EQ(m.decimal_position(), 0) << "back in the integer part";
    type(m, "\b");
    EXPECT_EQ(m.text(), ".00");
    EXPECT_EQ(type(m, "\b"), 1) << "nothing left to delete";
    EXPECT_EQ(NumEditModel::value_of(m.text(), 2), 0);
}

TEST(NumEdit, Cases) {
    struct Case {
        const char* name;
        std::string start;
        int width;
        std::int64_t max;
        std::string keys;
        std::string text;
        int beeps;
    };
    // The digit limits agree with grouped thousands: 123,456 fills width 7, 12,345,678 fills width
    // 10, and so does 123,456.00. The magnitude limit is separate: after 3276 an 8 would make
    // 32768, so it is refused although there is room.
    const Case cases[] = {
        {"0 then 5 gives 5", "0", 7, kInt32, "05", "5", 0},
        {"later digits push the integer part left", "99", 7, kInt32, "123", "123", 0},
        {"width 7 takes six digits", "0", 7, kInt32, "1234567", "123456", 1},
        {"width 10 takes eight digits", "0", 10, kInt32, "123456789", "12345678", 1},
        {"width 10 with two decimals takes nine characters", "0.00", 10, kInt32, "1234567",
         "123456.00", 1},
        {"a second point beeps", "0.00", 10, kInt32, "1..", "1.00", 1},
        {"an integer field refuses no point itself (the accept filter does)", "5", 3, kInt32, ".",
         "5", 1},
        {"16-bit field refuses a digit past 32767", "0", 7, 32767, "32768", "3276", 1},
        {"16-bit field takes 32767", "0", 7, 32767, "32767", "32767", 0},
        {"deleting the last digit of a negative value", "-5", 7, kInt32, "\b", "-", 0},
        {"delete after the sign beeps", "-5", 7, kInt32, "\b\b", "-", 1},
    };
    for (const auto& c : cases) {
        NumEditModel m(c.start, c.width, c.max);
        EXPECT_EQ(type(m, c.keys), c.beeps) << c.name;
        EXPECT_EQ(m.text(), c.text) << c.name;
    }
}

TEST(NumEdit, ValueOfText) {
    struct Case {
        std::string text;
        int decimals;
        std::int64_t value;
    };
    // Missing decimals count as zeros, so 7.2 with two decimals is 720. The sign must hold without
    // integer digits, as in -.50, and a lone sign or empty text is 0.
    const Case cases[] = {
        {"123.45", 2, 12345}, {"-1.50", 2, -150}, {"-.50", 2, -50}, {"7.2", 2, 720},
        {".00", 2, 0},        {"", 0, 0},         {"-", 0, 0},      {"32767", 0, 32767},
        {"12.345", 3, 12345}, {"5", 2, 500},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumEditModel::value_of(c.text, c.decimals), c.value) << c.text;
    }
}

TEST(NumEdit, UntouchedValueIsUnchanged) {
    // The start text has 11 characters for a width of 10; it must still come through whole while
    // no key is typed.
    NumEditModel m("21474836.47", 10, kInt32);
    EXPECT_FALSE(m.changed());
    EXPECT_EQ(NumEditModel::value_of(m.text(), m.decimals()), kInt32);
}

} // namespace
} // namespace qrv
