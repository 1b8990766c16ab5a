/*
 * Feeds scripted keys to the cover page form on an in-memory screen and checks the order in which
 * fields are edited, the drawn texts and what ends up in g_config. Keys or script steps are queued
 * first, and cover_edit then uses them up until Esc. The hooks record into two globals, which the
 * fixture constructor clears for each test.
 */
#include "lib/form/cover_form.h"
#include "lib/form/form_keys.h"
#include "lib/form/form_table_check.h"
#include "lib/form/tests/form_fixture.h"

namespace qrv {
namespace {

int g_help_calls = 0;
std::vector<int> g_cover_visits;
void count_help() {
    ++g_help_calls;
}
void note_field() {
    g_cover_visits.push_back(g_cur_field);
}

struct CoverForm : FormFixture {
    CoverForm() {
        g_help_calls = 0;
        g_cover_visits.clear();
    }
    CoverHooks hooks{note_field, count_help, nullptr};
};

TEST_F(CoverForm, TableIsSound) {
    EXPECT_TRUE(form_table_check(g_cover_form, 22, 80).empty());
}

TEST_F(CoverForm, Navigation) {
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        std::vector<int> visits;
    };
    const Case cases[] = {
        {"Enter walks down and from line 6 back to Personalize",
         {KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER},
         {0, 1, 2, 3, 4, 5, 6, 0}},
        {"Up on Personalize goes to line 6", {KEY_UP}, {0, 6}},
        {"Down and Up between lines", {KEY_DOWN, KEY_DOWN, KEY_UP}, {0, 1, 2, 1}},
    };
    for (const auto& c : cases) {
        g_cover_visits.clear();
        for (KeyCode k : c.keys) {
            key(k);
        }
        // Esc ends the edit, so visits holds the starting field plus one entry per listed key:
        // {KEY_UP} gives {0, 6}.
        key(KEY_ESC);
        cover_edit(hooks);
        EXPECT_EQ(g_cover_visits, c.visits) << c.name;
    }
}

TEST_F(CoverForm, TextsAttributesAndNoPageHint) {
    g_config.display_type = DISPLAY_COLOR;
    script({[&] {
                EXPECT_EQ(at(2, 24, 34), " Agent Information for Cover Page ");
                EXPECT_EQ(attr(2, 17), 0x71);
                EXPECT_EQ(attr(2, 64), 0x71);
                EXPECT_EQ(at(9, 17, 47), "Enter up to six lines of information exactly as");
                EXPECT_EQ(at(5, 17, 12), "Personalize:");
                // screen.at counts screen rows; row 24 lies below the form window, which covers
                // rows 1 to 22.
                EXPECT_EQ(screen.at(24, 0, 26), "Esc=Exit Agent Information");
                // Seven Enters lead from field 0 round to field 0 again, so the next step looks at
                // the screen after a full round.
                keys({KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});
            },
            [&] {
                EXPECT_EQ(at(0, 55, 24), std::string(24, ' ')) << "the page hint never shows";
                key(KEY_ESC);
            }});
    cover_edit(hooks);
}

TEST_F(CoverForm, EscKeepsWhatWasTypedAndF1CallsHelpOnce) {
    type("For Jane Doe");
    key(KEY_ENTER);
    type("Line one");
    key(KEY_F1);
    type("x"); // field 1 again after the help
    key(KEY_ESC);
    cover_edit(hooks);
    EXPECT_EQ(config_text(g_config.personalization), "For Jane Doe");
    // The new edit of field 1 starts afresh, so the x replaces "Line one" instead of being added
    // to it.
    EXPECT_EQ(std::string(g_config.cover[0].data()), "x");
    EXPECT_EQ(g_help_calls, 1);
    EXPECT_EQ(g_last_key, 0u);
}

} // namespace
} // namespace qrv
