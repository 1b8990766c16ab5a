// The Setup form's state logic: which summary boxes show, the page keys of the paged forms, the
// years the retirement ledger may show, and the Screen Presentation Setup bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ace_out/form_paging.h"
#include "ace_out/report_form.h"
#include "ace_out/screen_show_setup.h"
#include "ace_out/setup_form.h"
#include "lib/bios/keyboard.h"
#include "lib/form/tests/form_fixture.h"
#include "lib/window/testing.h"
#include "source/ace_plan/plan_case.h"
#include "source/fixtures/sample_case.h"

namespace qrv::ace {
namespace {

using namespace qrv;

// Calls the state functions of the Setup, report and screen-show forms directly and checks the
// globals they share: the case, the current form, the last key, the exit flag and the paging
// table. A test sets these first, queues any keys the call will read, and then looks at the
// globals or the screen. Since the globals outlive a test, the fixtures copy g_case and put it
// back, and tests that point globals at their own locals undo that by hand. In CaseFixture the
// copy is a member initializer, so it is made before the constructor body clears the case.
struct CaseFixture : ScreenFixture {
    PlanCase saved = g_case;
    CaseFixture() { g_case = PlanCase{}; }
    ~CaseFixture() { g_case = saved; }
};

TEST(SetupForm, TheBoxesFollowPoliciesAndTheLoadedBenefits) {
    CaseFixture f;
    struct Case {
        std::int16_t policies;
        bool disability;
        bool ltc;
        int disability_shown;
        int ltc_shown;
    };
    // A box shows when the policy choice covers the benefit and an amount is loaded: 1 covers
    // disability, 2 long-term care, 3 both and 0 neither. So {3, false, true} shows long-term care
    // alone.
    const Case cases[] = {
        {0, true, true, 0, 0},   {1, true, true, 1, 0},   {2, true, true, 0, 1},
        {3, true, true, 1, 1},   {3, false, true, 0, 1},  {3, true, false, 1, 0},
        {1, false, false, 0, 0}, {2, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        g_case.Policies = c.policies;
        DisabilityBlock block;
        block.MonthlyBenefit = c.disability ? 2500 : 0;
        g_case.disability.set_block(block);
        g_case.ltc.Block.MaximumBenefit = c.ltc ? 100000 : 0;
        // Both flags start at 1, so a 0 found later was written by the active functions. Those
        // must run before the flags are checked.
        g_case.IncludeDisability = 1;
        g_case.IncludeLtc = 1;
        EXPECT_EQ(setup_disability_active(), c.disability_shown) << c.policies;
        EXPECT_EQ(g_case.IncludeDisability, c.disability_shown) << "the flag follows";
        EXPECT_EQ(setup_disability_absent(), 1 - c.disability_shown);
        EXPECT_EQ(setup_ltc_active(), c.ltc_shown) << c.policies;
        EXPECT_EQ(g_case.IncludeLtc, c.ltc_shown);
        EXPECT_EQ(setup_ltc_absent(), 1 - c.ltc_shown);
    }
}

// The option fields of the two forms: a letter or Space picks the entry at once, and the value
// shows its text right-aligned in the field.
struct OptionFields : FormFixture {
    // The case is copied but not cleared; each table row writes its own start value before typing.
    PlanCase saved = g_case;
    ~OptionFields() override {
        g_case = saved;
        g_cur_form = nullptr;
    }
};

TEST_F(OptionFields, LetterOrSpaceChoosesAndTheTextIsRightAligned) {
    struct Case {
        FormDef* form;
        int field;
        std::int16_t* value;
        std::int16_t start;
        std::string keys;
        std::int16_t chosen;
        std::string shown;
    };
    // Letters work in either case and need not begin the shown text: "a" gives entry 3. Space
    // steps to the next entry and wraps after the last, so Policies goes from 3 to 0 and CoverType
    // from 2 to 0.
    const Case cases[] = {
        {&g_setup_form, 22, &g_case.Policies, 0, "D", 1, "Life, Disability"},
        {&g_setup_form, 22, &g_case.Policies, 0, "a", 3, "Life, Disability, Long-Term Care"},
        {&g_setup_form, 22, &g_case.Policies, 1, " ", 2, "Life, Long-Term Care"},
        {&g_setup_form, 22, &g_case.Policies, 3, " ", 0, "Life"},
        {&g_setup_form, 23, &g_case.BonusBasis, 0, " ", 1, "Premiums and Taxes on Bonus"},
        {&g_setup_form, 23, &g_case.BonusBasis, 1, "p", 0, "Premiums Only"},
        {&g_report_form, 0, &g_case.CoverType, 0, "n", 2, "None"},
        {&g_report_form, 0, &g_case.CoverType, 2, " ", 0, "Morvell"},
        {&g_report_form, 0, &g_case.CoverType, 0, "T", 1, "Text"},
    };
    for (const Case& c : cases) {
        const FieldDef& f = c.form->fields[c.field];
        g_cur_form = c.form;
        g_cur_field = c.field;
        // value_pos packs the place as row * 100 + column, so 512 would be row 5, column 12.
        g_edit_row = f.value_pos / 100;
        g_edit_col = f.value_pos % 100;
        *c.value = c.start;
        // The keys are queued before edit is called because it reads them; Enter ends the edit.
        type(c.keys);
        key(KEY_ENTER);
        f.edit(f.data, f.width);
        EXPECT_EQ(*c.value, c.chosen) << c.keys;
        form_draw_current();
        // The text must fit the field: a longer one would wrap the unsigned difference to a huge
        // count and the string constructor would throw.
        const std::string expected =
            std::string(static_cast<std::size_t>(f.width) - c.shown.size(), ' ') + c.shown;
        // Comparing the full width also catches leftovers of a longer text drawn by an earlier
        // row, as when "Life" follows "Life, Long-Term Care".
        EXPECT_EQ(at(g_edit_row, g_edit_col, f.width), expected) << c.keys;
    }
    EXPECT_EQ(beeps(), 0);
}

TEST(SetupForm, YearsToIllustrateAreBoundedByTheLedgerAndTheAge) {
    CaseFixture f;
    g_case.life = fixtures::sample_life(45, 25);
    // The ledger is global, so rows left valid by earlier code are cleared before years 1 to 25
    // are marked.
    for (auto& row : g_policy_ledger) {
        row.Valid = 0;
    }
    for (int i = 1; i <= 25; ++i) {
        g_policy_ledger[static_cast<std::size_t>(i)].Valid = 1;
    }
    // The search starts at the row for retirement, 65 - 45 = 20, and the last valid row from there
    // is 25.
    g_case.RetirementAge = 65;
    EXPECT_EQ(setup_last_ledger_year(), 25);
    g_case.RetirementAge = 75; // from row 30 on nothing is valid
    EXPECT_EQ(setup_last_ledger_year(), 0);
    g_case.YearsToIllustrate = 80;
    setup_years_valid(&g_case.YearsToIllustrate);
    EXPECT_EQ(g_case.YearsToIllustrate, 55) << "100 minus the client's age";
    // The last ledger year is 0 at this point and 20 still stands, so that result does not cap the
    // value here.
    g_case.YearsToIllustrate = 20;
    setup_years_valid(&g_case.YearsToIllustrate);
    EXPECT_EQ(g_case.YearsToIllustrate, 20);
}

TEST(SetupForm, F6UnderFortySaysSoAndLoadsNothing) {
    CaseFixture f;
    g_case.life = fixtures::sample_life(35, 25);
    const PlanCase before = g_case;
    std::vector<std::string> seen;
    // The hook answers from inside the wait: it keeps the screen and then queues Esc to close the
    // message.
    f.port.on_wait = [&] {
        seen.push_back(screen_text(f.port));
        f.port.push_key(key_word(KEY_ESC));
    };
    g_cur_form = &g_setup_form;
    g_last_key = KEY_F6;
    g_form_exit = 0;
    setup_keys();
    // One wait means that the message was the only thing to ask for a key.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("LTC Not Avalable if Age Less than 40."), std::string::npos) << seen[0];
    EXPECT_EQ(g_form_exit, 1);
    EXPECT_TRUE(g_case == before);
    g_cur_form = nullptr;
    g_form_exit = 0;
}

TEST(SetupForm, PageKeysWalkThePagingTable) {
    ScreenFixture f;
    FormDef setup{};
    FormDef report{};
    // The paging table now points to these two locals, so the real forms must be put back before
    // the test returns.
    forms_set_paging(&setup, &report);
    struct Case {
        FormDef* from;
        KeyCode key;
        FormDef* to;
        bool beep;
        int hint;
    };
    // Page Down and Page Up wrap round the two forms, while Home on the first and End on the last
    // beep and stay. A form outside the table does not move or beep. The hint is HINT_F10 on the
    // last form and HINT_PGDN otherwise.
    const Case cases[] = {
        {&setup, KEY_PGDN, &report, false, HINT_F10},
        {&report, KEY_PGDN, &setup, false, HINT_PGDN},
        {&setup, KEY_PGUP, &report, false, HINT_F10},
        {&report, KEY_PGUP, &setup, false, HINT_PGDN},
        {&setup, KEY_HOME, &setup, true, HINT_PGDN},
        {&report, KEY_HOME, &setup, false, HINT_PGDN},
        {&setup, KEY_END, &report, false, HINT_F10},
        {&report, KEY_END, &report, true, HINT_F10},
        {&g_scrshow_form, KEY_PGDN, &g_scrshow_form, false, HINT_PGDN},
        {&g_scrshow_form, KEY_HOME, &g_scrshow_form, false, HINT_PGDN},
        {&setup, KEY_F3, &setup, false, HINT_PGDN},
    };
    for (const Case& c : cases) {
        g_cur_form = c.from;
        g_form_exit = 0;
        g_last_key = c.key;
        // Tones add up over the loop, so each case counts only those since this point.
        const std::size_t tones = f.port.tones().size();
        forms_page_keys();
        EXPECT_EQ(g_cur_form, c.to) << int(c.key);
        EXPECT_EQ(f.port.tones().size() - tones, c.beep ? 1u : 0u) << int(c.key);
        EXPECT_EQ(g_form_exit != 0, c.to != c.from) << int(c.key);
        EXPECT_EQ(g_hint_mode, c.hint) << int(c.key);
    }
    g_cur_form = nullptr;
    g_form_exit = 0;
    forms_set_paging(&g_setup_form, &g_report_form);
}

TEST(SetupForm, TheTitleCountsTheAvailableForms) {
    ScreenFixture f;
    FormDef setup{};
    FormDef report{};
    report.cont = fld_always_true;
    forms_set_paging(&setup, &report);
    g_cur_form = &report;
    forms_show_title();
    EXPECT_NE(f.port.row_text(0).find("Print Selection"), std::string::npos);
    EXPECT_NE(f.port.row_text(0).find("(Page 2 of 2)"), std::string::npos) << f.port.row_text(0);
    // A form whose cont callback says no is left out of the count, so "2 of 2" becomes "1 of 1".
    report.cont = fld_always_false;
    g_cur_form = &setup;
    forms_show_title();
    EXPECT_NE(f.port.row_text(0).find("(Page 1 of 1)"), std::string::npos) << f.port.row_text(0);
    g_cur_form = nullptr;
    forms_set_paging(&g_setup_form, &g_report_form);
}

TEST(ScreenShowSetup, EachBoxIsOneBitAndTheOthersStay) {
    ScreenFixture f;
    // Bits 0 to 14 are set, bit 15 is clear and the upper half has a mixed pattern, so a change to
    // a neighbouring bit would show.
    std::uint32_t pages = 0xABCD7FFFu;
    scrshow_bind(&pages, nullptr);
    // The editor's data is the number of the bit, not the flag itself: N on 3 clears 0x8 and turns
    // 7FFF into 7FF7, N on 14 clears 0x4000 and gives 3FF7.
    std::int16_t bit3 = 3;
    std::int16_t bit14 = 14;
    // The Y/N editor takes "N" and ends on Enter.
    f.port.push_key(key_word('N'));
    f.port.push_key(key_word(KEY_ENTER));
    g_cur_form = &g_scrshow_form;
    scrshow_edit_page(&bit3, 1);
    EXPECT_EQ(pages, 0xABCD7FF7u);
    f.port.push_key(key_word('N'));
    f.port.push_key(key_word(KEY_ENTER));
    scrshow_edit_page(&bit14, 1);
    EXPECT_EQ(pages, 0xABCD3FF7u) << "bits 15 to 31 keep what they held";
    f.port.push_key(key_word('Y'));
    f.port.push_key(key_word(KEY_ENTER));
    scrshow_edit_page(&bit3, 1);
    EXPECT_EQ(pages, 0xABCD3FFFu);
    g_cur_form = nullptr;
    // Binds the form to the case again, since pages ends with this test.
    scrshow_bind(&g_case.ScreenPages, nullptr);
}

} // namespace
} // namespace qrv::ace
