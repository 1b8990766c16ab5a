// Pictures, text and the small slide elements drawn on the kit's screen.
#include <gtest/gtest.h>

#include "tsa_show/slide_elements.h"
#include "tsa_show/tests/show_test_support.h"

namespace qrv::kdwtsa {
namespace {

using namespace kdwtsa::testing;
namespace gfx = qrv::gfx;

struct Screen : ShowMachine, ::testing::Test {
    gfx::Kit& k = gfx::kit();
};

TEST_F(Screen, BoxGrainFollowsTheBoxSize) {
    EXPECT_EQ(CBoxPicture("x.pcx", 0, 0, 299, 199).Grain(), 7);
    EXPECT_EQ(CBoxPicture("x.pcx", 218, 177, 356, 315).Grain(), 4);
    EXPECT_EQ(CBoxPicture("x.pcx", 138, 112, 286, 431).Grain(), 7);
}

TEST_F(Screen, GoingBackElementsDrawNothing) {
    k.clear(3);
    const gfx::Bitmap before = k.screen();
    BackFlag = 1;
    CPanel panel(10, 10, 200, 200, 15);
    panel.SetShadow(1);
    CLineElement line(0, 0, 639, 479, 2, 14);
    CBullet bullet(50, 50, 3, 3, 15, 15);
    CEraseBox erase(0, 0, 100, 100);
    CTextLine text("text", 10, 10, tl_large, 15);
    for (CShowElement* e :
         std::initializer_list<CShowElement*>{&panel, &line, &bullet, &erase, &text}) {
        EXPECT_EQ(e->Show(), 1);
    }
    EXPECT_EQ(k.screen(), before);
    BackFlag = 0;
    panel.Show();
    EXPECT_NE(k.screen(), before);
}

TEST_F(Screen, PanelWithShadowLiesLeftAndBelow) {
    k.clear(1);
    CPanel panel(100, 100, 200, 200, 15);
    panel.SetShadow(1);
    panel.SetFrameColor(0);
    panel.Show();
    EXPECT_EQ(k.screen().at(150, 150), 15); // inside the box
    EXPECT_EQ(k.screen().at(102, 198), 0);  // the shadow strip, left and below
    EXPECT_EQ(k.screen().at(198, 102), 15);
    EXPECT_EQ(k.screen().at(99, 150), 1); // outside
    EXPECT_EQ(k.screen().at(202, 150), 1);
}

TEST_F(Screen, EraseBoxWithoutBackdropFillsWithColourOne) {
    BackdropPointer = nullptr;
    k.clear(7);
    CEraseBox erase(10, 20, 30, 40);
    EXPECT_EQ(erase.Show(), 1);
    EXPECT_EQ(k.screen().at(10, 20), 1);
    EXPECT_EQ(k.screen().at(30, 40), 1);
    EXPECT_EQ(k.screen().at(31, 40), 7);
}

TEST_F(Screen, ShadowFallsTwoPixelsLeftAndBelowDuringTheShow) {
    ASSERT_EQ(g_fontSmall.m_font.load(suite_file("SMALL.GFT").string()), 0);
    g_fontSmall.m_loaded = 1;
    g_fontSmall.Select();
    k.text().halign = gfx::align_left;
    k.text().valign = gfx::align_top;
    k.text().face = gfx::face_transparent;
    // What the two drawings must give.
    k.clear(1);
    k.text().colour = 0;
    k.put_text(98, 52, "Shadow");
    k.text().colour = 15;
    k.put_text(100, 50, "Shadow");
    const gfx::Bitmap expected = k.screen();

    k.clear(1);
    ShadowDirection = -1;
    CTextStyle style;
    style.SetAlign(gfx::align_left, gfx::align_top);
    style.SetColor(15, 1);
    EXPECT_EQ(style.DrawTextAt("Shadow", 100, 50), 1);
    ShadowDirection = 1;
    EXPECT_EQ(k.screen(), expected);
    EXPECT_EQ(k.text().colour, 15); // the text colour is put back after the shadow
}

TEST_F(Screen, EffectPictureKeepsTheKitsEffectSettings) {
    k.effects() = gfx::EffectSettings{gfx::fx_spiral, gfx::Grain{3, 4, 5}, 9, 0};
    CEffectPicture p;
    p.m_effect = gfx::fx_random;
    p.m_tile = 2;
    // A picture without an image or a file fails, but the settings are put back all the same.
    keys({kEnter}); // the error box
    EXPECT_EQ(p.Show(), 0);
    EXPECT_EQ(k.effects().effect, gfx::fx_spiral);
    EXPECT_EQ(k.effects().grain, (gfx::Grain{3, 4, 5}));
    EXPECT_EQ(k.effects().tile, 2);
}

TEST_F(Screen, BackgroundWithoutAnImageClearsToItsColour) {
    CBackground bg;
    bg.m_colour = 1;
    k.clear(5);
    EXPECT_EQ(bg.Show(), 1);
    EXPECT_EQ(k.screen().at(320, 240), 1);
    // Once loaded it is not read again: a second load succeeds without a library.
    bg.m_loadedOnce = 1;
    EXPECT_EQ(bg.LoadFromLibrary(nullptr, "NONE.PCX"), 1);
}

TEST_F(Screen, ErrorBoxShowsItsTextAndWaitsForAKey) {
    k.clear(1);
    keys({kEnter});
    EXPECT_EQ(ShowErrorBox(0), 13);
    EXPECT_EQ(k.screen().at(101, 151), 4);
    EXPECT_EQ(k.screen().at(539, 249), 4);
    EXPECT_EQ(k.screen().at(99, 151), 1);
    // Some dots of "Press any key to continue." in colour 15 on the box's rows 210-225.
    int white = 0;
    for (int y = 205; y <= 226; ++y) {
        for (int x = 125; x < 340; ++x) {
            white += k.screen().at(x, y) == 15 ? 1 : 0;
        }
    }
    EXPECT_GT(white, 50);
    EXPECT_STREQ(ERROR_TEXTS[14], "Unable to display virtual image.");
}

} // namespace
} // namespace qrv::kdwtsa

namespace qrv::kdwtsa {
namespace {

using namespace kdwtsa::testing;
namespace gfx = qrv::gfx;

// Counts what the kit shows, so that an effect (many frames) can be told from a plain copy.
struct CountingPresenter : gfx::Presenter {
    int presents = 0;
    void present(const gfx::Bitmap&, const gfx::Palette&, int) override { ++presents; }
    void wait_ms(int) override {}
};

struct LibraryScreen : ShowMachine, ::testing::Test {
    CountingPresenter counter;
    LibraryScreen() {
        std::string dos = "D:" + suite_dir().string() + "/";
        for (char& c : dos) {
            c = c == '/' ? '\\' : c;
        }
        ::setenv("QRV", dos.c_str(), 1);
        EXPECT_EQ(OpenGraphicsLibrary(kLibraryName), 1);
        gfx::kit().set_presenter(&counter);
    }
    ~LibraryScreen() override {
        gfx::kit().set_presenter(nullptr);
        CloseGraphicsLibrary();
        ::unsetenv("QRV");
        BackFlag = 0;
    }
};

TEST_F(LibraryScreen, EffectPictureShowsPlainlyWhileGoingBackUnlessItAlwaysHasItsEffect) {
    struct Case {
        int back, always;
        bool effect;
    };
    for (const Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{1, 1, true}}) {
        CEffectPicture p;
        ASSERT_EQ(p.LoadToVirtualFromLibrary(graphics_library(), "TRAVEL.PCX"), 1);
        p.m_effectAlways = static_cast<std::int16_t>(c.always);
        BackFlag = c.back;
        gfx::kit().clear(1);
        counter.presents = 0;
        EXPECT_EQ(p.Show(), 1);
        EXPECT_EQ(counter.presents > 3, c.effect) << c.back << c.always << " " << counter.presents;
        // Either way the picture ends up at its place.
        EXPECT_EQ(gfx::kit().screen().at(218 + 69, 177 + 69), p.Image()->at(69, 69));
    }
}

TEST_F(LibraryScreen, OverlayWithoutBackdropShowsTheKeyColourAsTheClearColour) {
    BackdropPointer = nullptr;
    gfx::kit().set_palette(gfx::default_palette());
    gfx::kit().clear(1);
    EXPECT_EQ(ShowOverlayPicture("SM_KDW.PCX"), 1);
    EXPECT_EQ(gfx::kit().palette()[13], gfx::kit().palette()[1]);
    // Drawn plainly: the key-colour corner of the logo is on the screen as colour 13.
    EXPECT_EQ(gfx::kit().screen().at(221, 119), 13);
    // Going back nothing is drawn.
    gfx::kit().clear(2);
    BackFlag = 1;
    EXPECT_EQ(ShowOverlayPicture("SM_KDW.PCX"), 1);
    EXPECT_EQ(gfx::kit().screen().at(221, 119), 2);
}

TEST_F(LibraryScreen, BoxPictureOnlyInTheLibraryFallsBackToTheOverlay) {
    // A backdrop held in memory, as the show has it.
    ASSERT_EQ(LoadBackdrop(), 1);
    ASSERT_NE(BackdropPointer, nullptr);
    gfx::kit().clear(1);
    // The logo is no separate file: the box cannot be composed and the library's picture is
    // drawn over the screen with the key colour left out.
    CBoxPicture box("SM_KDW.PCX", 220, 118, 419, 317);
    EXPECT_EQ(box.Show(), 1);
    EXPECT_EQ(gfx::kit().screen().at(221, 119), 1);
    EXPECT_EQ(gfx::kit().screen().at(320, 200), 14); // the sun
    free_backdrop();
}

} // namespace
} // namespace qrv::kdwtsa
