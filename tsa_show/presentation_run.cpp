// The show driver: the loading screen, the picture library, the seventeen slides, the fonts,
// the presentation, and the teardown.
#include "tsa_show/slides.h"

#include <memory>
#include <new>

namespace qrv::kdwtsa {

namespace gfx = qrv::gfx;

// Slides are numbered from 1, so slide 1 is entry 0. A number out of range, or a slide not
// created, gives null.
CSlide* Slide(int n) {
    return n >= 1 && n <= kSlideCount ? g_slides[static_cast<std::size_t>(n - 1)].get() : nullptr;
}

bool create_slides() {
    try {
        for (auto& s : g_slides) {
            s = std::make_unique<CSlide>();
        }
    } catch (const std::bad_alloc&) {
        // Slides made before memory ran out are dropped too, so the set is either complete or
        // empty.
        delete_slides();
        return false;
    }
    return true;
}

void delete_slides() {
    // The presentation holds plain pointers into g_slides, so they are cleared before the slides
    // they point to are destroyed.
    g_presentation.m_first = nullptr;
    g_presentation.m_last = nullptr;
    for (auto it = g_slides.rbegin(); it != g_slides.rend(); ++it) {
        it->reset();
    }
}

// Passing 0 as next or previous leaves that link null, since Slide(0) is null.
void link_slide(int n, int next, int previous) {
    CSlide* s = Slide(n);
    if (s != nullptr) {
        s->m_next = Slide(next);
        s->m_prev = Slide(previous);
    }
}

// The slide must already have been created. Elements are added in the order given.
void add_elements(int n, const std::vector<CShowElement*>& elements) {
    CSlide* s = Slide(n);
    for (CShowElement* e : elements) {
        s->AddElement(e);
    }
}

// Waits 17 ms, close to one sixtieth of a second; without a presenter it returns at once.
void animation_frame() {
    if (gfx::Presenter* p = gfx::kit().presenter()) {
        p->wait_ms(17);
    }
}

void BuildSlides() {
    BuildTitleSlide();
    BuildGoalsSlide();
    BuildIncomeNeedSlide();
    BuildIncomeSourcesSlide();
    BuildLifetimeSlide();
    BuildStatisticsSlide();
    BuildSaveFirstSlide();
    BuildGovernmentSlide();
    BuildEligibilitySlide();
    BuildExampleSlide1();
    build_example_slide2();
    build_example_slide3();
    BuildExampleSlide4();
    BuildBenefitsSlide();
    BuildCostOfWaitingSlide();
    BuildFeaturesSlide();
    BuildClosingSlide();
}

// The small font comes first because the waiting message needs it. The library must be open before
// the slides are built, and the slides created before they are filled and linked.
void RunPresentation() {
    gfx::Kit& k = gfx::kit();
    k.clear(1);
    g_fontSmall.Load("SMALL.GFT");
    const bool small_loaded = g_fontSmall.m_loaded != 0;
    g_fontSmall.Select();
    k.text().colour = 15;
    k.text().background = 1;
    k.text().halign = gfx::align_centre;
    k.text().valign = gfx::align_bottom;
    k.put_text(320, 200, "Please wait...");
    k.put_text(320, 216, "Loading presentation graphics");
    if (!OpenGraphicsLibrary(kLibraryName)) {
        g_fontSmall.Release();
        return;
    }
    const bool all_slides = create_slides();
    g_presentation.ProbeMemory();
    if (all_slides) {
        BuildSlides();
        // Set after the builders have run, so a palette they load into ScreenPalette is the one
        // displayed.
        SetScreenPalette();
        g_presentation.m_first = Slide(1);
        g_presentation.m_last = Slide(kSlideCount);
        g_fontMedium.Load("SWISNV16.GFT");
        g_fontLarge.Load("SWISNV22.GFT");
        g_fontTitle.Load("SWISNV22.GFT");
        ShadowDirection = -1;
        // All four fonts are required; if one is missing, the show is skipped and the teardown
        // below still runs.
        if (small_loaded && g_fontMedium.m_loaded && g_fontLarge.m_loaded && g_fontTitle.m_loaded) {
            g_presentation.Show();
        }
    } else {
        ShowErrorBox(1);
    }
    // Slides and backdrop go before the library closes, as pictures may hold pointers to it.
    delete_slides();
    free_backdrop();
    g_fontMedium.Release();
    g_fontLarge.Release();
    g_fontSmall.Release();
    g_fontTitle.Release();
    CloseGraphicsLibrary();
}

// The result is 1 even when the library, slides or fonts failed, so the caller cannot tell from it
// whether the show ran.
int StartPresentation(int flag) {
    (void)flag;
    RunPresentation();
    return 1;
}

} // namespace qrv::kdwtsa
