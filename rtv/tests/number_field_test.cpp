// The tax-rate field as a table of key sequences and what the field then holds.
#include "rtv/number_field.h"

#include <gtest/gtest.h>

#include <vector>

namespace qrv::rtv {
namespace {

using namespace qrv;
using Answer = NumberField::Answer;

// One row of the table: a field that starts at `start` gets `keys` one after another, and
// `answers` holds the reply to each key, so the two lists must be equally long. `text`, `value`
// and `changed` are checked once, after the last key.
struct Case {
    const char* what;
    int start;
    std::vector<KeyCode> keys;
    const char* text;
    int value;
    bool changed;
    std::vector<Answer> answers;
};

TEST(TaxRateField, KeySequences) {
    const auto C = Answer::changed;
    const auto R = Answer::refused;
    const Case cases[] = {
        {"two digits", 28, {'7', '5'}, "75", 75, true, {C, C}},
        {"backspace, then a digit", 28, {'7', KEY_BS, '4'}, "4", 4, true, {C, C, C}},
        {"first digit replaces after a backspace", 28, {KEY_BS, '5'}, "5", 5, true, {C, C}},
        {"a third digit is refused", 0, {'1', '2', '3'}, "12", 12, true, {C, C, R}},
        {"Del takes off the last character", 35, {KEY_DEL}, "3", 3, true, {C}},
        {"a lone 0 is replaced", 28, {'0', '7'}, "7", 7, true, {C, C}},
        {"empty text is 0", 5, {KEY_BS, KEY_BS}, "", 0, true, {C, C}},
        {"the same value is no change", 28, {'2', '8'}, "28", 28, false, {C, C}},
        {"letters and other keys are refused",
         28,
         {'a', ' ', KEY_INS, KEY_F5},
         "28",
         28,
         false,
         {R, R, R, R}},
        {"a stored value wider than the field", 100, {}, "100", 100, false, {}},
        {"a negative stored value is kept", -5, {}, "-5", -5, false, {}},
        {"a negative stored value is replaced", -5, {'9'}, "9", 9, true, {C}},
    };
    for (const Case& k : cases) {
        // A new field for each row, two digits wide, so no typing carries over. From 28, '7'
        // replaces the whole text and '5' is appended, giving 75. The width limits typing only: a
        // stored 100 stays as it is.
        NumberField f(k.start, 2);
        std::vector<Answer> answers;
        for (const KeyCode key : k.keys) {
            answers.push_back(f.key(key));
        }
        EXPECT_EQ(f.text(), k.text) << k.what;
        EXPECT_EQ(f.value(), k.value) << k.what;
        // Compares the final value with the stored one, not whether keys were typed: 28 typed over
        // 28 answers changed twice and still counts as no change.
        EXPECT_EQ(f.changed(), k.changed) << k.what;
        EXPECT_EQ(answers, k.answers) << k.what;
    }
}

TEST(TaxRateField, KeysThatEndTheField) {
    const KeyCode ending[] = {KEY_TAB,   KEY_ENTER, KEY_ESC,  KEY_SHIFT_TAB, KEY_F1,   KEY_F2,
                              KEY_F3,    KEY_F4,    KEY_HOME, KEY_UP,        KEY_PGUP, KEY_LEFT,
                              KEY_RIGHT, KEY_END,   KEY_DOWN, KEY_PGDN};
    for (const KeyCode key : ending) {
        NumberField f(28, 2);
        EXPECT_EQ(f.key(key), Answer::ends) << int(key);
        EXPECT_EQ(f.text(), "28");
    }
    int ends = 0;
    // Counting over the codes 1 to 255 catches a key that ends the field but is not in the list
    // above, which the first loop could not notice.
    for (int key = 1; key < 256; ++key) {
        ends += NumberField::ends_field(static_cast<KeyCode>(key)) ? 1 : 0;
    }
    EXPECT_EQ(ends, 16) << "no other key ends the field";
}

} // namespace
} // namespace qrv::rtv
