// The object model: slides walking their elements, the navigation keys, the waits and pauses,
// and the going-back mode that hurries through the rest of a slide.
#include <gtest/gtest.h>

#include "tsa_show/tests/show_test_support.h"

#include <string>

namespace qrv::kdwtsa {
namespace {

using namespace kdwtsa::testing;

// Records its name when shown, and whether the show was going back at that moment.
struct Probe : CShowElement {
    Probe(std::string* log, std::string name, bool clears_back = false)
        : log_(log), name_(std::move(name)), clears_back_(clears_back) {}
    int Show() override {
        *log_ += name_ + (IsGoingBack() ? "<" : "") + " ";
        if (clears_back_) {
            BackFlag = 0; // as a backdrop step does
        }
        m_shown = 1;
        return 1;
    }
    std::string* log_;
    std::string name_;
    bool clears_back_;
};

struct ThreeSlides : ShowMachine, ::testing::Test {
    std::string log;
    CSlide slides[3];
    std::vector<std::unique_ptr<Probe>> probes;
    CTimedPause pause{3};
    CPresentation show;
    ThreeSlides() {
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            add(i, n + "a", true);
            if (i == 1) {
                slides[i].AddElement(&pause);
            }
            add(i, n + "b");
            slides[i].AddElement(&g_slideEndWait);
            slides[i].m_next = i < 2 ? &slides[i + 1] : nullptr;
            slides[i].m_prev = i > 0 ? &slides[i - 1] : nullptr;
        }
        show.m_first = &slides[0];
        show.m_last = &slides[2];
    }
    void add(int slide, const std::string& name, bool clears = false) {
        probes.push_back(std::make_unique<Probe>(&log, name, clears));
        slides[slide].AddElement(probes.back().get());
    }
};

TEST_F(ThreeSlides, NavigationKeys) {
    struct Case {
        std::initializer_list<std::uint16_t> keys;
        const char* shown;
        int moved;
    };
    const Case cases[] = {
        // PgDn through all three; PgDn on the last ends the show.
        {{kPgDn, kPgDn, kPgDn, kPgDn}, "1a 1b 2a 2b 3a 3b ", 1},
        // PgUp on the first slide ends it at once.
        {{kPgUp}, "1a 1b ", 1},
        // Esc ends the show without a move.
        {{kEsc}, "1a 1b ", 0},
        // Enter and F10 show the same slide again; End jumps to the last, Home to the first.
        {{kEnter, kF10, kEnd, kHome, kEsc}, "1a 1b 1a 1b 1a 1b 3a 3b 1a 1b ", 1},
    };
    for (const auto& c : cases) {
        log.clear();
        KeyWord = 0;
        BackFlag = 0;
        keys(c.keys);
        EXPECT_EQ(show.Show(), c.moved) << c.shown;
        EXPECT_EQ(log, c.shown);
        EXPECT_EQ(port.keys_left(), 0u) << c.shown;
    }
}

TEST_F(ThreeSlides, PauseEndsByItselfWithPgDn) {
    // The pause on slide 2 runs out (3 s = 54 ticks) and the slide goes on to its end wait.
    keys({kPgDn});
    port.push_key(kEsc, 200);
    show.Show();
    EXPECT_EQ(log, "1a 1b 2a 2b ");
    EXPECT_GE(port.ticks(), 54u);
}

TEST_F(ThreeSlides, PgUpInAPauseHurriesThroughTheRestAndShowsThePreviousSlideNormally) {
    keys({kPgDn, kPgUp, kEsc});
    show.Show();
    // 2b drawn in going-back mode, the end wait answers PgUp by itself; slide 1's first element
    // still sees the flag and clears it, so the rest of slide 1 shows normally.
    EXPECT_EQ(log, "1a 1b 2a 2b< 1a< 1b ");
    EXPECT_EQ(port.keys_left(), 0u);
}

TEST_F(ThreeSlides, EscInTheMiddleStopsTheSlide) {
    keys({kPgDn, kEsc});
    show.Show();
    EXPECT_EQ(log, "1a 1b 2a ");
}

TEST(ShowSlide, EmptySlideShowsNothingAndAFullListRefusesQuietly) {
    CSlide slide;
    EXPECT_EQ(slide.Show(), 0);
    EXPECT_EQ(slide.m_allShown, 0);
    CShowElement e;
    qrv::classlib::set_growth_budget(0);
    EXPECT_EQ(slide.AddElement(&e), 0);
    qrv::classlib::set_growth_budget(-1);
    EXPECT_EQ(slide.AddElement(&e), 1);
    EXPECT_EQ(slide.ElementCount(), 1);
}

TEST(ShowWaits, WaitsStoreTheKeyAndTheBackFlag) {
    ShowMachine m;
    CKeyWait wait;
    m.port.type_ahead("zz"); // type-ahead is flushed first
    m.keys({kPgUp});
    EXPECT_EQ(wait.WaitKey(), KEY_PGUP);
    EXPECT_EQ(BackFlag, 1);
    m.keys({kEnter});
    EXPECT_EQ(wait.WaitKey(), 13);
    EXPECT_EQ(BackFlag, 0);
    // Going back: the end wait and the pause answer at once.
    BackFlag = 1;
    EXPECT_EQ(g_slideEndWait.Show(), KEY_PGUP);
    CTimedPause pause;
    EXPECT_EQ(pause.WaitKey(), KEY_PGDN);
    EXPECT_EQ(m.port.ticks(), 0u);
    EXPECT_EQ(BackFlag, 1);
}

} // namespace
} // namespace qrv::kdwtsa
