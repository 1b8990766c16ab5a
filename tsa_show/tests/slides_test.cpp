// The seventeen slides as the builders put them together, the title keys, the animated
// pictures' steps, and the Cost of Waiting form worked through its keys.
#include <gtest/gtest.h>

#include "tsa_show/plan_values.h"
#include "tsa_show/slides.h"
#include "tsa_show/tests/show_test_support.h"

namespace qrv::kdwtsa {
namespace {

using namespace kdwtsa::testing;

// Builds the whole show in memory and checks its structure, then plays single elements with queued
// keys in place of a user. create_slides has to run before BuildSlides, which fills and links the
// slides; the destructor deletes them while the memory machine of the base class still exists. The
// slides, the font, KeyWord and g_planValues are globals, so what one step leaves in them is seen
// by the next.
struct BuiltShow : ShowMachine, ::testing::Test {
    BuiltShow() {
        EXPECT_TRUE(create_slides());
        BuildSlides();
        // The font outlives the fixture, so it is loaded only when no earlier test has done so;
        // load returns 0 on success.
        if (!g_fontMedium.m_loaded) {
            EXPECT_EQ(g_fontMedium.m_font.load(suite_file("SWISNV16.GFT").string()), 0);
            g_fontMedium.m_loaded = 1;
        }
        BackdropPointer = nullptr;
    }
    ~BuiltShow() override { delete_slides(); }
    // Elements are compared by address: the one g_slideEndWait object is added to a slide as often
    // as it waits there, so a slide can hold it eleven times.
    static int waits(const CSlide* s) {
        int n = 0;
        for (int i = 0; i < s->ElementCount(); ++i) {
            n += s->ElementAt(i) == &g_slideEndWait ? 1 : 0;
        }
        return n;
    }
};

TEST_F(BuiltShow, SlidesHaveTheirElementsWaitsAndLinks) {
    // Elements and slide-end waits of slides 1 to 17 (the title slides wait in their key
    // handler, slide 15 in its form).
    const int elements[17] = {3, 11, 15, 17, 15, 16, 16, 8, 15, 40, 40, 40, 40, 29, 5, 15, 3};
    const int end_waits[17] = {0, 1, 2, 1, 3, 1, 2, 1, 1, 11, 11, 11, 11, 2, 0, 1, 0};
    for (int n = 1; n <= 17; ++n) {
        EXPECT_EQ(Slide(n)->ElementCount(), elements[n - 1]) << n;
        EXPECT_EQ(waits(Slide(n)), end_waits[n - 1]) << n;
        EXPECT_EQ(Slide(n)->m_next, Slide(n + 1)) << n; // Slide(18) is null
        EXPECT_EQ(Slide(n)->m_prev, Slide(n - 1)) << n; // Slide(0) is null
    }
    EXPECT_EQ(Slide(1)->ElementAt(0), &g_backdropElement);
    EXPECT_EQ(Slide(17)->ElementAt(0), &g_backdropElement);
    EXPECT_EQ(Slide(2)->ElementAt(0), &g_headingW);
    EXPECT_EQ(Slide(9)->ElementAt(0), &g_headingW);
    for (int n : {7, 8, 15}) {
        EXPECT_EQ(Slide(n)->ElementAt(0), &g_headingT) << n;
    }
    EXPECT_EQ(Slide(15)->ElementAt(3), &g_cowForm);
}

TEST_F(BuiltShow, SlidesGoWithTheLinksToThemAndComeBackEmpty) {
    g_presentation.m_first = Slide(1);
    g_presentation.m_last = Slide(kSlideCount);
    // Both ends of the presentation point at slides that are about to go; delete_slides has to
    // null them, or they would be left dangling.
    delete_slides();
    for (int n = 1; n <= kSlideCount; ++n) {
        EXPECT_EQ(Slide(n), nullptr) << n;
    }
    EXPECT_EQ(g_presentation.m_first, nullptr);
    EXPECT_EQ(g_presentation.m_last, nullptr);
    // A second show starts from fresh slides, not the elements and links of the first.
    ASSERT_TRUE(create_slides());
    for (int n = 1; n <= kSlideCount; ++n) {
        ASSERT_NE(Slide(n), nullptr) << n;
        EXPECT_EQ(Slide(n)->ElementCount(), 0) << n;
        EXPECT_EQ(Slide(n)->m_next, nullptr) << n;
    }
}

TEST_F(BuiltShow, ExampleSlidesShareTheirRepeatedValues) {
    // The cast is unchecked, so each index used here must hold a text line; another kind of
    // element there would be undefined behaviour.
    auto text_at = [](int slide, int index) {
        return static_cast<CTextLine*>(Slide(slide)->ElementAt(index));
    };
    // Element 6 (index 5) is the salary in the left column.
    EXPECT_EQ(text_at(10, 5), text_at(11, 5));
    EXPECT_STREQ(text_at(10, 5)->m_text, "$ 2,000");
    EXPECT_EQ(text_at(12, 5), text_at(13, 5));
    EXPECT_STREQ(text_at(12, 5)->m_text, "$ 3,500");
    EXPECT_NE(text_at(10, 5), text_at(12, 5));
    // The labels are the same objects on all four; the example lines are not.
    EXPECT_EQ(text_at(10, 4), text_at(13, 4));
    EXPECT_NE(text_at(10, 2), text_at(11, 2));
    // The values follow the rule: take-home with the plan 0.72 (S - D), increase 0.28 D.
    EXPECT_STREQ(text_at(13, 36)->m_text, "$ 2,160");
    // With the salary S = 3,500 and D = 500, the rule gives 0.72 x 3,000 = 2,160 and 0.28 x 500 =
    // 140.
    EXPECT_STREQ(text_at(13, 38)->m_text, "$    140");
    EXPECT_EQ(text_at(13, 38)->m_y, 407);
}

TEST_F(BuiltShow, BenefitsSecondStepClearsEveryFirstStepLine) {
    const CSlide* s = Slide(14);
    // First step: elements 3-11; second: 13-28, new line then a blank line of the same length.
    std::map<int, std::size_t> first;
    // The lines are keyed by their y, which is what ties a blank line to the text it covers; nine
    // lines go in.
    for (int i = 2; i <= 10; ++i) {
        const auto* t = static_cast<const CTextLine*>(s->ElementAt(i));
        first[t->m_y] = std::string(t->m_text).size();
    }
    std::vector<int> new_lines;
    for (int i = 12; i <= 27; ++i) {
        const auto* t = static_cast<const CTextLine*>(s->ElementAt(i));
        EXPECT_TRUE(t->m_flags & tl_bar);
        if (std::string(t->m_text).find_first_not_of(' ') == std::string::npos) {
            // The assertion must end the test here, because first[...] below would insert a
            // missing y with length 0.
            ASSERT_TRUE(first.count(t->m_y)) << t->m_y;
            EXPECT_EQ(std::string(t->m_text).size(), first[t->m_y]) << t->m_y;
            // Erasing makes a second blank line at the same y fail, and leaves just the lines that
            // were not cleared: 9 - 8 = 1.
            first.erase(t->m_y);
        } else {
            new_lines.push_back(t->m_y);
        }
    }
    // Every first-step line but the one at 77 (overwritten by the new one there) is cleared.
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(first.begin()->first, 77);
    EXPECT_EQ(new_lines, (std::vector<int>{77, 111, 145, 205, 239, 273, 307, 341}));
}

TEST_F(BuiltShow, TitleKeysJumpAndSetTheirLinkBack) {
    // The second argument is the slide that PgUp normally leads to, 0 for none. D and O borrow
    // that link: they set m_prev to slide 6 or 8 and report PgUp, so the presentation's ordinary
    // step back makes the jump.
    CTitleKeyHandler title(1, 0);
    struct Case {
        std::uint16_t key;
        int keyword;
        CSlide* prev;
    };
    const Case cases[] = {
        {'d', KEY_PGUP, Slide(6)}, {'O', KEY_PGUP, Slide(8)},  {kHome, KEY_HOME, nullptr},
        {'D', KEY_PGUP, Slide(6)}, {kPgUp, KEY_PGUP, nullptr},
    };
    // One handler serves all cases in order, so Home and PgUp also show that the link left by the
    // key before them goes back to null.
    for (const auto& c : cases) {
        keys({c.key});
        title.Show();
        EXPECT_EQ(KeyWord, c.keyword) << c.key;
        EXPECT_EQ(Slide(1)->m_prev, c.prev) << c.key;
    }
    CTitleKeyHandler closing(17, 16);
    keys({'o'});
    closing.Show();
    EXPECT_EQ(Slide(17)->m_prev, Slide(8));
    keys({kEnter});
    closing.Show();
    EXPECT_EQ(Slide(17)->m_prev, Slide(16));
    EXPECT_EQ(KeyWord, 13);
}

TEST(SlideAnimations, StepsEndWhereTheBoxesSay) {
    const CRisingPicture green("Grdoll.pcx", 275, 340, 164, 5);
    const CRisingPicture yellow("Yelldoll.pcx", 365, 340, 222, 5);
    EXPECT_EQ(green.Steps().front(), 340);
    EXPECT_EQ(green.Steps().back(), 165); // the last y above 164 in steps of 5 from 340
    // 340 - 23 x 5 = 225 is the last y above 222, and with the start that makes 24 steps.
    EXPECT_EQ(yellow.Steps().back(), 225);
    EXPECT_EQ(yellow.Steps().size(), 24u);

    const CRevealPicture learn("learn.pcx", 122, 305, 206, 405);
    const std::vector<int> ls = learn.Steps();
    EXPECT_EQ(ls.front(), 405);
    EXPECT_EQ(ls[1], 400);
    EXPECT_EQ(ls.back(), 305);
    const CRevealPicture business("business.pcx", 435, 216, 513, 404);
    const std::vector<int> bs = business.Steps();
    EXPECT_EQ(bs[0] - bs[1], 9);
    // Steps of 9 lead from 404 to 224 in 20 moves; one more would give 215, so the last is held at
    // 216, 22 values in all.
    EXPECT_EQ(bs.back(), 216);
    EXPECT_LE(bs.size(), 22u);
}

// Each list of keys ends with one that leaves the form, PgDn or Esc. Typing replaces the old
// contents of a cell, so 4000 is not added to the 2000 there, and the rate is typed in tenths: 85
// is 8.5 %.
TEST_F(BuiltShow, CostOfWaitingFormRecomputesAfterEveryChange) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> keys;
        std::int32_t amount;
        std::int16_t rate, age;
        std::int32_t now, later, cost;
    };
    const auto typed = [](const std::string& s) {
        std::vector<std::uint16_t> k;
        for (char c : s) {
            k.push_back(static_cast<std::uint8_t>(c));
        }
        return k;
    };
    auto cat = [](std::vector<std::uint16_t> a, const std::vector<std::uint16_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"defaults, left at once", {kPgDn}, 2000, 70, 38, 159395, 146968, 12427},
        {"rate 8.5", cat(cat({kTab}, typed("85")), {kPgDn}), 2000, 85, 38, 205487, 187389, 18098},
        {"rate 0", cat(cat({kTab}, typed("0")), {kPgDn}), 2000, 0, 38, 54000, 52000, 2000},
        {"amount doubled", cat(typed("4000"), {kPgDn}), 4000, 70, 38, 318791, 293935, 24856},
        {"start at 64, Enter passes the display cells back to the amount",
         cat(cat({kEnter, kEnter}, typed("64")), {kEnter, kEnter, kEsc}), 2000, 70, 64, 2140, 0,
         2140},
    };
    for (const auto& c : cases) {
        g_planValues = default_plan_values();
        // The defaults leave the Cow inputs at -1. This call fills them from the main values, so
        // the form starts at 2000, 7 % and age 38, and starting over for each case keeps the edits
        // of the one before out.
        CalcCostOfWaiting(g_planValues);
        for (auto k : c.keys) {
            port.push_key(k);
        }
        g_cowForm.Show();
        EXPECT_EQ(port.keys_left(), 0u) << c.what;
        EXPECT_EQ(g_planValues.CowAmount, c.amount) << c.what;
        EXPECT_EQ(g_planValues.CowRateTenths, c.rate) << c.what;
        EXPECT_EQ(g_planValues.CowStartAge, c.age) << c.what;
        EXPECT_EQ(g_planValues.CowCapitalNow, c.now) << c.what;
        EXPECT_EQ(g_planValues.CowCapitalLater, c.later) << c.what;
        EXPECT_EQ(g_planValues.CowCost, c.cost) << c.what;
        EXPECT_EQ(g_planValues.CowLaterStartAge, c.age + 1) << c.what;
        // The main values never change on this slide.
        EXPECT_EQ(g_planValues.RateTenths, 70) << c.what;
        EXPECT_EQ(g_planValues.AnnualAmount, 2000) << c.what;
    }
}

} // namespace
} // namespace qrv::kdwtsa
