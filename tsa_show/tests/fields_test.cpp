// Field kinds, cells and forms: which keys each kind takes, how a value is replaced, edited,
// formatted and stored, and how a form moves along its links and recalculates.
#include <gtest/gtest.h>

#include "tsa_show/fields.h"
#include "tsa_show/tests/show_test_support.h"

namespace qrv::kdwtsa {
namespace {

using namespace kdwtsa::testing;

// ASSERT_EQ returns from its function on failure, so it needs a void function and cannot stand in
// the fixture's constructor. A failed load leaves m_loaded unset, so the next fixture tries again;
// a loaded font is kept for later tests.
void load_medium_font() {
    if (!g_fontMedium.m_loaded) {
        ASSERT_EQ(g_fontMedium.m_font.load(suite_file("SWISNV16.GFT").string()), 0);
        g_fontMedium.m_loaded = 1;
    }
}

struct FieldMachine : ShowMachine, ::testing::Test {
    FieldMachine() { load_medium_font(); }
    // Only the address of the value is stored, so the caller's variable must outlive the cell and
    // have the width its kind expects. The links are not set here: a test that moves between cells
    // sets them on the returned cell. Pixel width is ten per character, so 7 characters give 70.
    CFieldCell cell(CFieldType* kind, void* value, int chars, int x, int y) {
        CFieldCell c;
        c.m_kind = kind;
        c.m_value = value;
        c.m_widthChars = static_cast<std::int16_t>(chars);
        c.m_widthPixels = static_cast<std::int16_t>(chars * 10);
        c.m_valueX = static_cast<std::int16_t>(x);
        c.m_valueY = static_cast<std::int16_t>(y);
        c.m_labelFont = &g_fontMedium;
        c.m_valueFont = &g_fontMedium;
        c.m_valueBg = 6;
        c.m_valueFg = 1;
        c.m_shadow = 0;
        return c;
    }
    // Counts every refusal tone the port has recorded so far, told from other tones by both
    // frequency and length. A test with several rounds must therefore compare the counts before
    // and after each one.
    int refused_beeps() const {
        int n = 0;
        for (const auto& t : port.tones()) {
            n += t.frequency == 880 && t.ticks == 2 ? 1 : 0;
        }
        return n;
    }
};

// One edit of a single cell: typed goes in after initial is loaded, then Enter. stored is the raw
// variable, so 8.5 in a tenths field is 85; refused is the number of beeps this case adds.
struct EditCase {
    const char* what;
    CFieldType* kind;
    bool wide; // the bound variable is 32-bit
    int chars;
    std::int32_t initial;
    const char* typed;
    std::int32_t stored;
    int refused;
};

TEST_F(FieldMachine, EditingCases) {
    // Width counts the formatted text. In seven characters, "12345678" fills the field at 123,456;
    // the 7 then replaces the 6 and the 8 replaces the 7, giving 123,458. With width 3, "1234"
    // likewise ends as 124.
    const EditCase cases[] = {
        {"typing replaces the loaded value", &g_longField, true, 7, 2000, "5", 5, 0},
        {"backspace first keeps the rest", &g_longField, true, 7, 2000, "\b", 200, 0},
        {"a point in a long field inserts nothing", &g_longField, true, 7, 2000, "1.2", 12, 0},
        {"a point in an integer field beeps", &g_intField, false, 2, 38, "4.5", 45, 1},
        {"a point in a money field beeps", &g_moneyField, true, 7, 10, ".9", 9, 1},
        {"letters are refused", &g_longField, true, 7, 10, "a7", 7, 1},
        {"a full field replaces its last digit", &g_longField, true, 3, 0, "1234", 124, 0},
        {"a full one-character field too", &g_intField, false, 1, 0, "56", 6, 0},
        {"thousands separators count toward the width", &g_longField, true, 7, 0, "12345678",
         123458, 0},
        {"0 then 7 gives 7", &g_intField, false, 2, 10, "\b\b07", 7, 0},
        {"tenths typed after loading", &g_tenthsField, false, 4, 70, "85", 85, 0},
        {"y counts as Y", &g_yesNoField, false, 1, 0, "y", 1, 0},
        {"other letters beep in a Y/N field", &g_yesNoField, false, 1, 1, "xN", 0, 1},
    };
    for (const auto& c : cases) {
        std::int32_t wide_value = c.initial;
        std::int16_t narrow_value = static_cast<std::int16_t>(c.initial);
        // The cell takes a void pointer, so the compiler cannot check the width: the wide flag in
        // the table has to agree with the kind.
        void* bound = c.wide ? static_cast<void*>(&wide_value) : static_cast<void*>(&narrow_value);
        CFieldCell only = cell(c.kind, bound, c.chars, 300, 200);
        CForm form;
        form.m_first = &only;
        const std::size_t before = port.tones().size();
        (void)before;
        const int refused_before = refused_beeps();
        // The whole script is queued before the form runs. The lone cell has no link for Enter to
        // follow, so Enter ends the form, leaving 13 in KeyWord and no keys in the queue.
        text(c.typed);
        keys({kEnter});
        form.Show();
        EXPECT_EQ(c.wide ? wide_value : narrow_value, c.stored) << c.what;
        EXPECT_EQ(refused_beeps() - refused_before, c.refused) << c.what;
        EXPECT_EQ(KeyWord, 13) << c.what;
        EXPECT_EQ(port.keys_left(), 0u) << c.what;
    }
}

TEST_F(FieldMachine, DisplayFormats) {
    struct Case {
        CFieldType* kind;
        std::int32_t value;
        int chars;
        const char* shown;
    };
    // Numbers are padded on the left to the cell's width: 159,395 has 7 characters and gets 4
    // spaces in a width of 11. The Y/N kind is not padded, so width 3 still gives just "Y".
    const Case cases[] = {
        {&g_tenthsField, 70, 4, " 7.0"},
        {&g_tenthsField, 85, 4, " 8.5"},
        {&g_longDisplay, 159395, 11, "    159,395"},
        {&g_longField, 2000, 7, "  2,000"},
        {&g_moneyField, 2000, 7, " $2,000"},
        {&g_intDisplay, 39, 2, "39"},
        {&g_yesNoField, 1, 3, "Y"},
    };
    for (const auto& c : cases) {
        std::int32_t wide_value = c.value;
        std::int16_t narrow_value = static_cast<std::int16_t>(c.value);
        // Kinds that are or derive from the two long classes get the 32-bit variable, the others
        // the 16-bit one.
        const bool wide = dynamic_cast<CLongField*>(c.kind) != nullptr ||
                          dynamic_cast<CLongDisplay*>(c.kind) != nullptr;
        CFieldCell only =
            cell(c.kind, wide ? static_cast<void*>(&wide_value) : &narrow_value, c.chars, 300, 200);
        // Display takes no argument and finds its cell through this global, so it must be set
        // first.
        CurrentCell = &only;
        c.kind->Display();
        EXPECT_EQ(c.kind->Formatted(true), c.shown) << c.shown;
    }
}

// A form that counts its recalculations.
struct CountingForm : CForm {
    int recalcs = 0;
    int Recalculate() override {
        // Adds the flag rather than one per call, so leaving a cell unchanged does not raise the
        // count.
        recalcs += ChangedFlag;
        return ChangedFlag;
    }
};

TEST_F(FieldMachine, FormFollowsTheLinksAndPassesDisplayCells) {
    std::int32_t amount = 2000;
    std::int16_t age = 38;
    std::int32_t shown = 7;
    CFieldCell a = cell(&g_longField, &amount, 7, 500, 160);
    CFieldCell b = cell(&g_intField, &age, 2, 290, 270);
    CFieldCell d = cell(&g_longDisplay, &shown, 11, 480, 270);
    a.m_enterNext = &b;
    a.m_tabNext = &b;
    a.m_shiftTabNext = &b;
    b.m_enterNext = &d;
    b.m_tabNext = &a;
    b.m_shiftTabNext = &a;
    // The display cell takes no key of its own. If it did, the first Tab would be used up here,
    // the second would lead from a to b, and the "3" would land in age instead of amount.
    d.m_enterNext = &a;
    d.m_tabNext = &a;
    d.m_shiftTabNext = &a;
    CountingForm form;
    form.m_first = &a;
    // Enter on a (unchanged), "40" Enter on b, through the display cell back to a; Tab to b, Tab
    // back to a, "3" and PgDn leaves the form.
    keys({kEnter});
    text("40");
    keys({kEnter, kTab, kTab});
    text("3");
    keys({kPgDn});
    form.Show();
    EXPECT_EQ(age, 40);
    EXPECT_EQ(amount, 3);
    EXPECT_EQ(shown, 7);
    // One for the "40" and one for the "3", so a change is also recalculated when PgDn leaves the
    // form. The first Enter and the two Tabs add nothing.
    EXPECT_EQ(form.recalcs, 2);
    EXPECT_EQ(KeyWord, KEY_PGDN);
    EXPECT_EQ(BackFlag, 0);
    EXPECT_EQ(port.keys_left(), 0u);
}

TEST_F(FieldMachine, LeavingKeysEndTheFormAndANullLinkToo) {
    for (std::uint16_t key : {kEsc, kPgUp, kHome, kEnd, kF10}) {
        std::int32_t v = 1;
        CFieldCell a = cell(&g_longField, &v, 7, 500, 160);
        a.m_enterNext = &a;
        CForm form;
        form.m_first = &a;
        keys({key});
        form.Run();
        EXPECT_EQ(port.keys_left(), 0u) << key;
        // Only PgUp marks going back. Home comes right after it in the list, and the loop body
        // does not clear the flag itself, so that round also shows that a 1 does not linger.
        EXPECT_EQ(BackFlag, key == kPgUp ? 1 : 0) << key;
    }
    std::int32_t v = 1;
    CFieldCell a = cell(&g_longField, &v, 7, 500, 160);
    CForm form;
    form.m_first = &a;
    // No link is set on this cell, so Shift-Tab has nowhere to go and the form ends with that key
    // in KeyWord.
    keys({kShiftTab});
    form.Run();
    EXPECT_EQ(KeyWord, KEY_SHIFT_TAB);
}

TEST_F(FieldMachine, BlinkingCursorIsGoneAfterTheKey) {
    qrv::gfx::Kit& k = qrv::gfx::kit();
    k.clear(6);
    const qrv::gfx::Bitmap before = k.screen();
    // The key comes while the cursor is shown (after one tick) and while hidden (after four).
    for (std::uint32_t due : {1u, 4u, 7u}) {
        // The due time is relative to the current tick because the clock has moved on in earlier
        // rounds; a fixed tick would already be past.
        port.push_key(kEnter, port.ticks() + due);
        EXPECT_EQ(BlinkKeyWait(100, 100, 8, 0), 13);
        EXPECT_EQ(k.screen(), before) << due;
    }
}

} // namespace
} // namespace qrv::kdwtsa
