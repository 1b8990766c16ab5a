/*
 * Checks that key names and raw codes lead to words with the expected one-byte code, and that both
 * survive the way back.
 */
#include "platform/input/key_names.h"

#include <gtest/gtest.h>

namespace qrv::input {
namespace {

TEST(KeyNames, ScriptNamesGiveTheLibraryCodes) {
    struct Case {
        const char* name;
        int code;
    };
    const Case cases[] = {
        {"Enter", 13}, {"Esc", 27},   {"Tab", 9},      {"S-Tab", 143},  {"Bksp", 8},
        {"Del", 211},  {"Ins", 210},  {"Home", 199},   {"End", 207},    {"PgUp", 201},
        {"PgDn", 209}, {"Up", 200},   {"Down", 208},   {"Left", 203},   {"Right", 205},
        {"F1", 187},   {"F10", 196},  {"C-A", 1},      {"C-Z", 26},     {"A-X", 173},
        {"A-A", 158},  {"C-PgUp", 4}, {"C-PgDn", 246}, {"C-Home", 247}, {"C-End", 245},
    };
    for (const Case& c : cases) {
        auto w = key_by_name(c.name);
        ASSERT_TRUE(w) << c.name;
        EXPECT_EQ(key_code(*w), c.code) << c.name;
        // Compares words rather than names, because two names may stand for one word, as "C-M" and
        // "Enter" do.
        EXPECT_EQ(key_by_name(key_display_name(*w)), w) << c.name;
    }
    // F11 and Alt-1 do have key words but no script name, so they must be refused like the
    // misspelt ones.
    for (const char* bad : {"enter", "F11", "C-a", "A-1", "C-", "", "S-Enter"}) {
        EXPECT_FALSE(key_by_name(bad)) << bad;
    }
}

TEST(KeyNames, RawCodesReadBackAsThemselves) {
    for (int code = 1; code < 256; ++code) {
        auto w = key_by_code(code);
        ASSERT_TRUE(w) << code;
        EXPECT_EQ(key_code(*w), code);
    }
    EXPECT_FALSE(key_by_code(0));
    EXPECT_FALSE(key_by_code(256));
    // The code alone would not reveal a wrong scan code, so the whole word is compared once.
    EXPECT_EQ(key_by_code(3), kWordCtrlC);
}

} // namespace
} // namespace qrv::input
