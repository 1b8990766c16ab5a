// Slides 5 to 8: earning and saving over a lifetime, what becomes of 100 people at 65, spending
// first against saving first, and the government's 403(b) program.
#include "tsa_show/show_files.h"
#include "tsa_show/slides.h"

#include <memory>

namespace qrv::kdwtsa {

namespace gfx = qrv::gfx;

namespace {

constexpr int kLarge = tl_large;
constexpr int kMedium = tl_medium;
constexpr int kSmall = tl_small;
constexpr int kLargeBar = tl_large | tl_bar;

// Slide 5.
CHeadingBackdrop s_headingY("Y.pcx");
CLifetimePage s_lifetimePage;
// This line, s_earnLine and s_savingLine share one position and use the bar style, as each takes
// the place of the one before it.
CTextLine s_learnLine("You learn in the early years...", 92, 115, kLargeBar, 15);
CRevealPicture s_learn("learn.pcx", 122, 305, 206, 405);
CTextLine s_earnLine("You earn in the working years...", 92, 115, kLargeBar, 15);
CRevealPicture s_suitcase("suitcase.pcx", 208, 283, 271, 404);
CRevealPicture s_cake("Cake.pcx", 283, 232, 343, 404);
CRevealPicture s_home("home.pcx", 350, 232, 427, 404);
CRevealPicture s_business("business.pcx", 435, 216, 513, 404);
CTextLine s_savingLine("Are you saving for retirement?", 92, 115, kLargeBar, 15);
COverlayPicture s_quest("quest.pcx");
CCentredTitle s_enjoy("Will you enjoy retirement?", 464);

// Slide 6.
CHeadingBackdrop s_headingP("P.pcx");
// The lines appear in array order, so the source note at y 460 comes before the findings. The four
// groups add up to the 100 people: 25 + 20 + 51 + 4.
CTextLine s_stat[] = {
    {"eople work a lifetime but don't reach", 92, 20, kLarge, 14},
    {"their goals...", 92, 50, kLarge, 14},
    {"U.S. Dept of Health & Human Services, SSA Publication #13-11871, June, 1990", 100, 460,
     kSmall, 15},
    {"According to a recent study by the Department of ", 92, 104, kMedium, 15},
    {"Health and Human Services, for every 100 people ", 92, 126, kMedium, 15},
    {"starting careers,  the following situation exists at ", 92, 148, kMedium, 15},
    {"age 65:", 92, 170, kMedium, 15},
    {"25 die", 92, 219, kLarge, 15},
    {"20 earn incomes below poverty level", 92, 254, kLarge, 15},
    {"(under $6,000 annually)", 132, 283, kMedium, 15},
    {"51 are dependent on gov't or others", 92, 316, kLarge, 15},
    {"(median income of $12,000 annually)", 132, 347, kMedium, 15},
    {"4 are financially independent", 108, 381, kLarge, 15},
    {"(over $35,000 annually)", 132, 410, kMedium, 15},
};

// Slide 7.
CTextLine s_simple("here's one simple difference", 92, 20, kLarge, 14);
CTextLine s_between("between success and failure...", 92, 50, kLarge, 14);
COverlayPicture s_step1("Step1.pcx");
COverlayPicture s_spendPicture("spend.pcx");
CTextLine s_spendFirst("Most people spend first", 92, 400, kLarge, 14);
COverlayPicture s_step2("step2.pcx");
COverlayPicture s_savePicture("save.pcx");
CTextLine s_andSave("and save", 416, 400, kLarge, 14);
CTextLine s_whatsLeft("what's left, if anything!", 92, 436, kLarge, 14);
// Clears the lower part of the slide from y 400 down, where the lines at 400 and 436 are about to
// be replaced by the second pair.
CEraseBox s_lowerErase(92, 400, 640, 480);
CTextLine s_successful("Financially successful people usually", 92, 400, kLargeBar, 14);
CSpendSaveAnimation s_animation;
CTextLine s_saveFirst("save first and spend the balance.", 92, 436, kLargeBar, 14);

// Slide 8.
CTextLine s_gov[] = {
    {"he government offers a special tax", 92, 20, kLarge, 14},
    {"advantaged retirement program for", 92, 55, kLarge, 14},
    {"select employees. 403(b) Plans", 92, 90, kLarge, 14},
    {"can increase your retirement", 92, 125, kLarge, 14},
    {"income.", 92, 160, kLarge, 14},
};
COverlayPicture s_capitol("capitol.pcx");

// The picture files of the animation and their places when they cannot move.
constexpr int kAnimX1 = 353, kAnimY1 = 178, kAnimX2 = 590, kAnimY2 = 306;

} // namespace

// Outside the unnamed namespace because slide 15, built in another file, opens with it as well as
// slides 7 and 8.
CHeadingBackdrop g_headingT("T.pcx");

int CLifetimePage::Show() {
    DrawHeading({"ou earn money throughout your", "lifetime..."}, 0);
    show_shadowed_panel(113, 170, 620, 421, 15);
    m_shown = 1;
    return 1;
}

// Gives the top edge for each frame, from m_y2 up to m_y1, in about twenty steps. A picture less
// than 20 high would give a step of 0 and an endless loop, so it gets a single frame at its final
// place.
std::vector<int> CRevealPicture::Steps() const {
    std::vector<int> ys;
    const int step = (m_y2 - m_y1) / 20;
    if (step <= 0) {
        ys.push_back(m_y1);
        return ys;
    }
    // The last entry is always m_y1 exactly, even when the step does not divide the height. The
    // suitcase runs from 404 to 283 with a step of 121 / 20 = 6: the list goes 404, 398 and so on
    // to 290, and then 283 in place of 284.
    for (int y = m_y2; y >= m_y1; y -= step) {
        ys.push_back(y - step < m_y1 ? m_y1 : y);
        if (y - step < m_y1) {
            break;
        }
    }
    return ys;
}

// Lets the picture grow upwards from its bottom edge. When the user is paging back it is only
// marked as shown, without loading or drawing anything.
int CRevealPicture::Show() {
    m_shown = 1;
    if (IsGoingBack()) {
        return 1;
    }
    CEffectPicture picture;
    picture.m_allowConventional = 1;
    picture.m_effectAlways = 1;
    // The order counts: the transparent form is made from the loaded picture, so && skips it after
    // a failed load.
    const bool loaded = picture.LoadToVirtual(m_name) && picture.MakeTransparent(kOverlayKey);
    if (BackdropPointer != nullptr && loaded) {
        std::unique_ptr<gfx::VirtualScreen> work;
        // Both corners belong to the picture, hence the + 1: learn.pcx, from 122, 305 to 206, 405,
        // needs 85 by 101.
        if (gfx::kit().create_virtual(m_x2 - m_x1 + 1, m_y2 - m_y1 + 1,
                                      gfx::MemoryKind::conventional, work, 16) == gfx::ok) {
            // Colour 15 is also that of the panel CLifetimePage draws, so the transparent parts
            // blend into it.
            work->bitmap().clear(15);
            gfx::kit().compose(picture.m_transparent, work->bitmap(), 0, 0);
            for (const int y : Steps()) {
                // Shows the top m_y2 - y + 1 rows with their first row at y. For learn.pcx that is
                // one row at y 405 and all 101 at y 305, so the picture's base stays on m_y2 while
                // its top rises.
                gfx::kit().show(work->bitmap(), gfx::Rect{0, 0, m_x2 - m_x1, m_y2 - y}, m_x1, y);
                animation_frame();
            }
        }
    } else {
        // Without a backdrop or a usable picture there is no animation, and the overlay is asked
        // for in one go.
        ShowOverlayPicture(m_name);
    }
    picture.DestroyTransparent();
    return loaded ? 1 : 0;
}

// Makes the two pictures change places: one sinks while the other rises, in thirteen frames put
// together off screen.
int CSpendSaveAnimation::Show() {
    m_shown = 1;
    if (IsGoingBack()) {
        return 1;
    }
    auto spend = std::make_unique<CEffectPicture>();
    auto save = std::make_unique<CEffectPicture>();
    for (CEffectPicture* p : {spend.get(), save.get()}) {
        p->m_allowConventional = 1;
        p->m_effectAlways = 1;
    }
    const bool loaded = spend->LoadToVirtual("Spend.PCX") && save->LoadToVirtual("Save.PCX") &&
                        spend->MakeTransparent(kOverlayKey) && save->MakeTransparent(kOverlayKey);
    if (BackdropPointer != nullptr && BackdropPointer->Image() != nullptr && loaded) {
        std::unique_ptr<gfx::VirtualScreen> work;
        if (gfx::kit().create_virtual(137, 128, gfx::MemoryKind::conventional, work, 16) ==
            gfx::ok) {
            for (int k = 0; k <= 60; k += 5) {
                // Each frame starts from a fresh piece of the backdrop; otherwise the pictures
                // would leave traces of their earlier positions.
                gfx::blit(work->bitmap(), 0, 0, *BackdropPointer->Image(),
                          gfx::Rect{kAnimX1, kAnimY1, kAnimX2, kAnimY2});
                // At k = 0 spend is at the top and save 60 below it, at k = 30 they meet, and at k
                // = 60 they have swapped. Save is composed second and so lies on top where they
                // overlap.
                gfx::kit().compose(spend->m_transparent, work->bitmap(), 0, k);
                gfx::kit().compose(save->m_transparent, work->bitmap(), 0, 60 - k);
                gfx::kit().show(work->bitmap(), work->bitmap().bounds(), kAnimX1, kAnimY1);
                animation_frame();
            }
        }
    } else {
        // The fallback draws the end position directly: save at 178 and spend at 178 + 60 = 238. A
        // file that is not found is left out, and the other is still drawn.
        CPicture plain;
        for (const auto& [name, y] :
             {std::pair{"save.pcx", kAnimY1}, std::pair{"spend.pcx", 238}}) {
            std::string dir;
            if (FindFileByTemplate(dir, name, kSearchLetters)) {
                plain.DrawFile(host_path_of(dir, name), kAnimX1, y, nullptr);
            }
        }
    }
    spend->DestroyTransparent();
    save->DestroyTransparent();
    return loaded ? 1 : 0;
}

void BuildLifetimeSlide() {
    Slide(5)->Reset();
    // The same wait element appears three times and splits the slide into learning, earning and
    // the question about saving.
    add_elements(5, {&s_headingY, &s_lifetimePage, &s_learnLine, &s_learn, &g_slideEndWait,
                     &s_earnLine, &s_suitcase, &s_cake, &s_home, &s_business, &g_slideEndWait,
                     &s_savingLine, &s_quest, &s_enjoy, &g_slideEndWait});
    link_slide(5, 6, 4);
}

void BuildStatisticsSlide() {
    Slide(6)->Reset();
    Slide(6)->AddElement(&s_headingP);
    // By reference, since the slide is given the address of the array's own element; a copy would
    // be gone after each pass.
    for (CTextLine& line : s_stat) {
        Slide(6)->AddElement(&line);
    }
    Slide(6)->AddElement(&g_slideEndWait);
    link_slide(6, 7, 5);
}

void BuildSaveFirstSlide() {
    Slide(7)->Reset();
    add_elements(7, {&g_headingT, &s_simple, &s_between, &s_step1, &s_spendPicture, &s_spendFirst,
                     &s_step2, &s_savePicture, &s_andSave, &s_whatsLeft, &g_slideEndWait,
                     &s_lowerErase, &s_successful, &s_animation, &s_saveFirst, &g_slideEndWait});
    link_slide(7, 8, 6);
}

void BuildGovernmentSlide() {
    Slide(8)->Reset();
    Slide(8)->AddElement(&g_headingT);
    for (CTextLine& line : s_gov) {
        Slide(8)->AddElement(&line);
    }
    add_elements(8, {&s_capitol, &g_slideEndWait});
    link_slide(8, 9, 7);
}

} // namespace qrv::kdwtsa
