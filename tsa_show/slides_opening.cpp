// Slides 1 to 4: the title slide with its keys, retirement goals, the income needed in
// retirement, and the sources of a typical retirement income.
#include "tsa_show/slides.h"

#include <memory>

namespace qrv::kdwtsa {

namespace gfx = qrv::gfx;

namespace {

constexpr int kLarge = tl_large;
constexpr int kMediumPlain = tl_medium | tl_no_shadow;

// Slide 1.
CTitlePage s_titlePage(1);
// The second number is the previous slide that the handler puts back, so it must agree with the
// one in link_slide(1, 2, 0).
CTitleKeyHandler s_titleKeys(1, 0);

// Slide 2; its heading backdrop also opens slide 9.
CTitleText s_goalsTitle("hat are your retirement goals?      ", "", 0);
CTextLine s_travelLine("...Travel?", 92, 76, kLarge, 15);
CBoxPicture s_travelBox("travel.pcx", 218, 177, 356, 315);
CTextLine s_sportsLine("...Sports?", 280, 76, kLarge, 15);
CBoxPicture s_golfBox("golf.pcx", 138, 112, 286, 431);
CBoxPicture s_tennisBox("tennis.pcx", 342, 123, 550, 204);
CTextLine s_leisureLine("...Leisure?", 470, 76, kLarge, 15);
CBoxPicture s_cruiseBox("cruise.pcx", 347, 278, 578, 418);
CCentredTitle s_goalsClosing("Reach your goals with a well defined plan!", 465);

// Slide 3; its "s.pcx" heading backdrop opens the example slides.
CHeadingBackdrop s_headingM("m.pcx");
CIncomeNeedPage s_incomeNeedPage;
// Both columns start at y 340 and move up by 5. The green one goes on towards 164, the yellow one
// stops short of 222 and so stays lower, which shows the smaller income needed.
CRisingPicture s_greenColumn("Grdoll.pcx", 275, 340, 164, 5);
CRisingPicture s_yellowColumn("Yelldoll.pcx", 365, 340, 222, 5);
CTextLine s_neededFor("Needed for", 455, 322, kMediumPlain, 0);
CTextLine s_adequate("Adequate", 455, 344, kMediumPlain, 0);
CTextLine s_retirement("Retirement", 455, 366, kMediumPlain, 0);
CTextLine s_income("Income", 455, 388, kMediumPlain, 0);
// This patch and s_headingErase cover the same rows, 12 to 126, on either side of x 91, so
// together they remove the old heading before the second one is drawn.
CPanel s_bandPatch(17, 12, 90, 126, 9);
CEraseBox s_headingErase(92, 12, 610, 126);
CTextLine s_headingBlank("                                      ", 92, 20, tl_medium | tl_bar, 15);
COverlayPicture s_letterW("w.pcx");
CTitleText s_whatMakesUp("  hat makes up a retirement income?", "", 0);

// Slide 4.
CHeadingBackdrop s_headingA("A.pcx");
CIncomeSourcesPage s_incomeSourcesPage;
CTextLine s_company("Company", 212, 238, kMediumPlain, 0);
CTextLine s_pension("Pension", 217, 255, kMediumPlain, 0);
CTextLine s_pension18("18%", 238, 272, kMediumPlain, 0);
CLineElement s_otherPointer(277, 371, 249, 399, 2, 14);
CTextLine s_otherMeans("Other Means", 170, 398, kMediumPlain, 14);
CTextLine s_other2("2%", 213, 381, kMediumPlain, 14);
CTextLine s_partTime("Part-time", 340, 290, kMediumPlain, 0);
CTextLine s_work("Work", 353, 307, kMediumPlain, 0);
CTextLine s_work24("24%", 364, 324, kMediumPlain, 0);
CTextLine s_personal("Personal", 416, 181, kMediumPlain, 0);
CTextLine s_savings("Savings", 420, 198, kMediumPlain, 0);
CTextLine s_investments("& Investments", 388, 215, kMediumPlain, 0);
CTextLine s_savings34("34%", 437, 232, kMediumPlain, 0);
// The 60% is the sum of the shares drawn above for other means, part-time work and savings: 2 + 24
// + 34. Company pension and Social Security make up the rest, 18 + 22.
CCentredTitle s_sourcesClosing("Your efforts provide 60% of the source!", 449);

} // namespace

// The heading backdrops that several slides share.
CHeadingBackdrop g_headingW("W.pcx");
CHeadingBackdrop g_headingS("s.pcx");

// Serves both the title and the closing slide; m_statusLine decides whether the bottom line also
// offers Page Down.
int CTitlePage::Show() {
    ShowOverlayPicture("sm_kdw.pcx");
    g_fontLarge.Select();
    SetAlign(gfx::align_centre, gfx::align_top);
    SetFace(gfx::face_transparent);
    m_shadow = 1;
    SetColor(14, 1);
    DrawCentredAt("403(b) Tax Sheltered Annuity Plans", 320, 55);
    NewLine(1);
    DrawCentred("from");
    DrawCentredAt("We can help you", 320, 350);
    NewLine(1);
    DrawCentred("reach your retirement goals!");
    g_fontSmall.Select();
    SetAlign(gfx::align_centre, gfx::align_bottom);
    SetFace(gfx::face_transparent);
    m_shadow = 1;
    SetColor(15, 1);
    if (m_statusLine == 1) {
        DrawCentredAt(
            "Esc = Exit     Page Down (PG DN) to Advance     Print     Exclusion Allowance", 320,
            465);
    } else {
        // Drawn in two pieces so that "Print" starts at x 383, where the underlines below expect
        // it.
        DrawLeftAt("Print     Exclusion Allowance", 383, 465);
        DrawLeftAt("Esc = Exit", 92, 465);
    }
    gfx::kit().draw().line_style = gfx::LineStyle::solid;
    gfx::kit().draw().thickness = 1;
    gfx::kit().draw().colour = 15;
    // These short lines underline the P of Print and the E of Exclusion, the keys that
    // CTitleKeyHandler acts on. Moving or rewording the status text means moving them too.
    gfx::kit().line(383, 465, 392, 465);
    gfx::kit().line(433, 465, 442, 465);
    m_shown = 1;
    return 1;
}

// Waits for a key and turns it into navigation by changing KeyWord and the slide's m_prev, rather
// than by switching slides itself.
int CTitleKeyHandler::Show() {
    WaitKey();
    int key = KeyWord;
    // Only the local copy is folded to upper case; KeyWord keeps the key as typed, apart from the
    // two jumps below.
    if (key >= 'a' && key <= 'z') {
        key = key - 'a' + 'A';
    }
    CSlide* own = Slide(m_slide);
    switch (key) {
    case 'D':
        if (own != nullptr) {
            // A jump is disguised as paging back: the previous slide is set to 6 and the key
            // becomes Page Up. O does the same with slide 8.
            own->m_prev = Slide(6);
        }
        KeyWord = KEY_PGUP;
        break;
    case 'O':
        if (own != nullptr) {
            own->m_prev = Slide(8);
        }
        KeyWord = KEY_PGUP;
        break;
    case 'P':
        // If the other program takes over, this call does not return. It comes back with 0 when
        // the program is not found or the values cannot be saved, and the show then continues.
        StartPrintProgram();
        break;
    case 'E':
        StartCalculatorProgram();
        break;
    default:
        if (own != nullptr) {
            // Undoes the link left by an earlier D or O, so that an ordinary Page Up leads to the
            // built previous slide again.
            own->m_prev = Slide(m_builtPrevious);
        }
        break;
    }
    m_shown = 1;
    return 1;
}

int CIncomeNeedPage::Show() {
    DrawHeading({"any people believe they will need 70%-", "80% of their income before retirement",
                 "to enjoy an adequate retirement..."},
                0);
    show_shadowed_panel(125, 140, 604, 440, 15);
    g_fontMedium.Select();
    SetAlign(gfx::align_right, gfx::align_top);
    SetFace(gfx::face_transparent);
    m_shadow = 0;
    SetColor(0, 0);
    // Right-aligned at x 262, so the three words end just left of the green column at 275.
    DrawRightAt("Income", 262, 344);
    DrawRightAt("Before", 262, 366);
    DrawRightAt("Retirement", 262, 388);
    g_fontSmall.Select();
    m_shown = 1;
    return 1;
}

int CIncomeSourcesPage::Show() {
    DrawHeading({"typical retirement income depends on", "your own efforts..."}, 1);
    ShowOverlayPicture("piex.pcx");
    g_fontMedium.Select();
    SetFace(gfx::face_transparent);
    SetColor(0, 2);
    m_shadow = 0;
    // Only this share of the pie is labelled here; the others are separate elements that come
    // after the page on slide 4.
    DrawCentredAt("Social", 286, 154);
    DrawCentredAt("Security", 286, 173);
    DrawCentredAt("22%", 286, 192);
    g_fontSmall.Select();
    DrawRightAt("Social Security Administration Statistics", 600, 460);
    m_shown = 1;
    return 1;
}

// Lists the positions from m_startY upwards, leaving out m_endY itself. For the green column that
// is 340, 335 and so on down to 165, 36 frames in all. A step of 0 or less would never reach the
// end, so it gives an empty list and no movement.
std::vector<int> CRisingPicture::Steps() const {
    std::vector<int> ys;
    if (m_step <= 0) {
        return ys;
    }
    for (int y = m_startY; y > m_endY; y -= m_step) {
        ys.push_back(y);
    }
    return ys;
}

int CRisingPicture::Show() {
    m_shown = 1;
    if (IsGoingBack()) {
        return 1;
    }
    auto picture = std::make_unique<CEffectPicture>();
    picture->m_allowConventional = 1;
    picture->m_effectAlways = 1;
    if (picture->LoadToVirtualFromLibrary(graphics_library(), m_pictureName) &&
        picture->MakeTransparent(15)) {
        std::unique_ptr<gfx::VirtualScreen> work;
        if (gfx::kit().create_virtual(76, 83, gfx::MemoryKind::conventional, work, 16) == gfx::ok) {
            for (const int y : Steps()) {
                // The background is taken from the screen anew for each frame and so includes the
                // picture's earlier positions. These are left standing on purpose: the copies pile
                // up into a column instead of one picture moving.
                gfx::kit().copy_to_virtual(gfx::Rect{m_x, y, m_x + 76, y + 83}, *work);
                gfx::kit().compose(picture->m_transparent, work->bitmap(), 0, 0);
                gfx::kit().show(work->bitmap(), work->bitmap().bounds(), m_x, y);
                animation_frame();
            }
        }
    }
    // Reached after a failed load too, and the result is still 1: a missing column does not count
    // as a failure of the slide.
    picture->DestroyTransparent();
    return 1;
}

void BuildTitleSlide() {
    Slide(1)->Reset();
    // The backdrop is loaded before the slide gets g_backdropElement, its first element.
    LoadBackdrop();
    add_elements(1, {&g_backdropElement, &s_titlePage, &s_titleKeys});
    link_slide(1, 2, 0);
}

void BuildGoalsSlide() {
    Slide(2)->Reset();
    add_elements(2, {&g_headingW, &s_goalsTitle, &s_travelLine, &s_travelBox, &s_sportsLine,
                     &s_golfBox, &s_tennisBox, &s_leisureLine, &s_cruiseBox, &s_goalsClosing,
                     &g_slideEndWait});
    link_slide(2, 3, 1);
}

void BuildIncomeNeedSlide() {
    Slide(3)->Reset();
    // The patch must blend into the band beside the heading, so it gets no shadow, and -1 in place
    // of a frame colour.
    s_bandPatch.SetShadow(0);
    s_bandPatch.SetFrameColor(-1);
    // The first wait separates two headings on one slide. After it the old heading is covered, and
    // only then do the picture of the W and the new text go on top.
    add_elements(3,
                 {&s_headingM, &s_incomeNeedPage, &s_greenColumn, &s_yellowColumn, &s_neededFor,
                  &s_adequate, &s_retirement, &s_income, &g_slideEndWait, &s_bandPatch,
                  &s_headingErase, &s_headingBlank, &s_letterW, &s_whatMakesUp, &g_slideEndWait});
    link_slide(3, 4, 2);
}

void BuildIncomeSourcesSlide() {
    Slide(4)->Reset();
    // The page comes before the labels because it draws the pie on which they lie.
    add_elements(4, {&s_headingA, &s_incomeSourcesPage, &s_company, &s_pension, &s_pension18,
                     &s_otherPointer, &s_otherMeans, &s_other2, &s_partTime, &s_work, &s_work24,
                     &s_personal, &s_savings, &s_investments, &s_savings34, &s_sourcesClosing,
                     &g_slideEndWait});
    link_slide(4, 5, 3);
}

} // namespace qrv::kdwtsa
