// Slides 15 and 16: the Cost of Waiting with its form, and the features of 403(b) plans.
#include "tsa_show/plan_values.h"
#include "tsa_show/slides.h"

namespace qrv::kdwtsa {

namespace gfx = qrv::gfx;

CFieldCell g_cowCells[7];
CCostOfWaitingForm g_cowForm;

namespace {

constexpr int kLarge = tl_large;

// The title lacks its first letter because g_headingT, shown just before it on slide 15, brings
// the T as a picture. The features title below leans on f.pcx in the same way.
CTextLine s_cowTitle("he Cost of Waiting", 92, 20, kLarge, 14);
CCostOfWaitingPage s_cowPage;
CBackdropOn s_backdropOn;

CHeadingBackdrop s_headingF("f.pcx");
CTextLine s_featuresTitle("eatures of 403(b) Plans:", 92, 20, kLarge, 14);
CTextLine s_features[] = {
    {"Tax favored contributions", 92, 78, kLarge, 15},
    {"Pre-tax contributions", 145, 122, kLarge, 15},
    {"Tax favored accumulations", 92, 176, kLarge, 15},
    {"Deposits accumulate tax deferred", 145, 219, kLarge, 15},
    {"Tax favored lump sum distributions", 92, 275, kLarge, 15},
    {"May qualify for IRA rollover", 145, 316, kLarge, 15},
    {"May qualify for transfer to other", 145, 362, kLarge, 15},
    {"403(b) Plan", 145, 399, kLarge, 15},
};
// Each y lies 10 below that of the line it marks: 132 goes with the line at 122, 372 with the one
// at 362. "403(b) Plan" at 399 continues the line above it and so has no bullet.
CBullet s_featureBullets[] = {
    {133, 132, 3, gfx::filled_outline, 15, 15},
    {133, 229, 3, gfx::filled_outline, 15, 15},
    {133, 326, 3, gfx::filled_outline, 15, 15},
    {133, 372, 3, gfx::filled_outline, 15, 15},
};

// One row of the table in set_cells. The value pointer is untyped, so the compiler cannot check
// that it suits the kind beside it; keep the two in step when a plan value changes its type.
struct CellSpec {
    CFieldType* kind;
    void* value;
    int x, y, chars, pixels, label_fg, value_fg;
    const char* label;
    int enter, tab, shift_tab; // indexes into g_cowCells
};

// Wires the cells to g_planValues by address, so the form works on the plan values themselves and
// no copying back is needed. The table is local, but what the cells keep from it are numbers,
// string literals and pointers to globals.
void set_cells() {
    PlanValues& v = g_planValues;
    const CellSpec specs[7] = {
        {&g_longField, &v.CowAmount, 510, 162, 7, 80, 15, 1, "", 1, 1, 1},
        {&g_tenthsField, &v.CowRateTenths, 540, 200, 4, 50, 0, 1, "%", 2, 2, 2},
        {&g_intField, &v.CowStartAge, 291, 269, 2, 25, 15, 1, "", 3, 0, 0},
        {&g_longDisplay, &v.CowCapitalNow, 482, 269, 11, 110, 15, 4, "", 4, 0, 0},
        {&g_longDisplay, &v.CowCapitalLater, 482, 332, 11, 110, 15, 4, "", 5, 0, 0},
        {&g_longDisplay, &v.CowCost, 482, 375, 11, 108, 15, 4, "", 6, 0, 0},
        {&g_intDisplay, &v.CowLaterStartAge, 292, 332, 2, 25, 15, 4, "", 0, 0, 0},
    };
    for (int i = 0; i < 7; ++i) {
        const CellSpec& s = specs[i];
        CFieldCell& c = g_cowCells[i];
        c.m_labelFont = &g_fontMedium;
        c.m_valueFont = &g_fontMedium;
        c.m_kind = s.kind;
        c.m_redrawAll = 1;
        c.m_labelBg = 6;
        c.m_labelFg = static_cast<std::int16_t>(s.label_fg);
        c.m_valueBg = 6;
        c.m_valueFg = static_cast<std::int16_t>(s.value_fg);
        c.m_shadow = 0;
        c.m_shadowOffset = 2;
        c.m_shadowColour = 0;
        c.m_widthChars = static_cast<std::int16_t>(s.chars);
        c.m_widthPixels = static_cast<std::int16_t>(s.pixels);
        c.m_labelX = 0;
        c.m_labelY = 0;
        c.m_valueX = static_cast<std::int16_t>(s.x);
        c.m_valueY = static_cast<std::int16_t>(s.y);
        c.m_value = s.value;
        // Enter runs through all seven cells, 0 to 6 and back to 0. Tab goes round the first three
        // only, 0, 1, 2, 0, and leads from a display cell to cell 0.
        c.m_enterNext = &g_cowCells[s.enter];
        c.m_tabNext = &g_cowCells[s.tab];
        c.m_shiftTabNext = &g_cowCells[s.shift_tab];
        c.m_label = s.label;
    }
    g_cowForm.m_first = &g_cowCells[0];
}

} // namespace

// Works the results out again only after a change, and hands the flag on to the caller without
// clearing it.
int CCostOfWaitingForm::Recalculate() {
    if (ChangedFlag) {
        CalcCostOfWaiting(g_planValues);
    }
    return ChangedFlag;
}

int CCostOfWaitingPage::Show() {
    // The form follows this page on the slide, so the results must be worked out here for its
    // display cells to start with current figures.
    CalcCostOfWaiting(g_planValues);
    show_shadowed_panel(114, 102, 617, 459, 6);
    // This element is run by hand rather than from the slide's list; its counterpart s_backdropOn
    // stands last on the slide, after the form.
    CBackdropOff off;
    off.Show();
    g_fontMedium.Select();
    SetColor(0, 0);
    SetFace(gfx::face_transparent);
    m_shadow = 0;
    SetAlign(gfx::align_left, gfx::align_top);
    struct Label {
        const char* text;
        int x, y;
    };
    // The ages 35, 36 and 65 are plain text and do not follow the plan values; the live starting
    // ages come from cells 2 and 6.
    const Label labels[] = {
        {"Amount deferred annually..............", 150, 138},
        {"Interest rate assumed....................", 150, 178},
        {"%", 591, 178},
        {"Accumulated capital at age 65,", 150, 222},
        {"starting at age 35..............................", 150, 247},
        {"Accumulated capital at age 65,", 150, 287},
        {"starting at age 36...............................", 150, 310},
        {"Cost of waiting 1 year...........................", 150, 353},
    };
    for (const Label& l : labels) {
        DrawLeftAt(l.text, l.x, l.y);
    }
    qrv::kbd_flush();
    m_shown = 1;
    return 1;
}

void BuildCostOfWaitingSlide() {
    // The cells must be filled before the slide can show g_cowForm, whose first cell is set there
    // too.
    set_cells();
    Slide(15)->Reset();
    add_elements(15, {&g_headingT, &s_cowTitle, &s_cowPage, &g_cowForm, &s_backdropOn});
    link_slide(15, 16, 14);
}

void BuildFeaturesSlide() {
    Slide(16)->Reset();
    // A bullet goes in just before its own line, so that the two appear together.
    add_elements(16, {&s_headingF, &s_featuresTitle, &s_features[0], &s_featureBullets[0],
                      &s_features[1], &s_features[2], &s_featureBullets[1], &s_features[3],
                      &s_features[4], &s_featureBullets[2], &s_features[5], &s_featureBullets[3],
                      &s_features[6], &s_features[7], &g_slideEndWait});
    link_slide(16, 17, 15);
}

} // namespace qrv::kdwtsa
