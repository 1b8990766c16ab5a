// The retirement show as the client sees it, on both displays: every step of the show on the
// demo case taken headless with the record of the texts drawn; no two texts touch, no picture
// runs through a text, and a new tax rate on the summary leaves every line of it whole.
#include <gtest/gtest.h>

#include "tests/layout/layout_facts.h"
#include "tests/support/suite_run.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qrv::rtv {
namespace {

namespace fs = std::filesystem;
using qrv::layout::Install;
using qrv::layout::Shot;
using qrv::layout::ShownText;

// The show on a first run of the suite: the demo case's data file is the data file.
Install show_install(const char* display) {
    Install in;
    in.program = "rtv";
    in.pick = [](const fs::path& name) {
        const std::string n = name.string();
        return n == "rtv" || n.starts_with("RTV_") || name.extension() == ".GFT";
    };
    in.files = {{"VORAND/DATA.QRV",
                 qrv::test_support::read_file(qrv::test_support::suite_file("DEMO/DEMOCASE.QRV"))}};
    in.env = {{"QRVHALO", display}};
    return in;
}

class RtvLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(RtvLayout, NoTextOfAnyStepTouchesAnotherOrAPicture) {
    const std::vector<Shot> shots =
        qrv::layout::take_shots(show_install(GetParam()), qrv::layout::step_scripts(60));
    qrv::layout::Fonts fonts(qrv::test_support::suite_dir());
    int taken = 0;
    for (const Shot& shot : shots) {
        if (!shot.taken) {
            continue;
        }
        ++taken;
        const auto texts = qrv::layout::shown_texts(shot.texts, shot.snap, fonts);
        for (const std::string& o : qrv::layout::overlapping_texts(texts)) {
            ADD_FAILURE() << "after \"" << shot.keys << "\": " << o;
        }
        for (const std::string& c :
             qrv::layout::texts_crossed_by_pictures(texts, shot.texts, shot.snap, fonts)) {
            ADD_FAILURE() << "after \"" << shot.keys << "\": a picture crosses " << c;
        }
    }
    // Twelve slides, most of them in several steps; the show ends before the last script.
    EXPECT_GT(taken, 12);
    EXPECT_FALSE(shots.back().taken);
}

TEST_P(RtvLayout, ANewTaxRateLeavesEveryLineOfTheSummaryWhole) {
    // The summary is the last slide: End goes there.
    const std::vector<Shot> shots =
        qrv::layout::take_shots(show_install(GetParam()), {"End", "End \"1\" \"5\" Enter"});
    qrv::layout::Fonts fonts(qrv::test_support::suite_dir());
    ASSERT_TRUE(shots[0].taken && shots[1].taken) << shots[1].exit_code << shots[1].err;
    const auto before = qrv::layout::shown_texts(shots[0].texts, shots[0].snap, fonts);
    const auto after = qrv::layout::shown_texts(shots[1].texts, shots[1].snap, fonts);
    const ShownText* note = qrv::layout::find_text(after, "Not Valid without");
    ASSERT_NE(note, nullptr);
    ASSERT_NE(qrv::layout::find_text(before, "Not Valid without"), nullptr);
    for (const auto& l : note->letters) {
        EXPECT_EQ(l.visible_dots, l.ink_dots) << "the footnote's " << l.c << " is cut";
    }
    // The new rate changed the figures: the taxable equivalent of the income differs.
    const ShownText* income = qrv::layout::find_text(after, "Taxable Equivalent");
    ASSERT_NE(income, nullptr);
    EXPECT_TRUE(std::none_of(before.begin(), before.end(), [&](const ShownText& t) {
        return t.drawn.text == income->drawn.text;
    })) << income->drawn.text;
    EXPECT_TRUE(qrv::layout::overlapping_texts(after).empty());
}

TEST_P(RtvLayout, AFreshSuiteShowsTheDemoCase) {
    // The demo case's data file holds the show's case: the show opens on its cover and its
    // summary is the demo insured's.
    const std::vector<Shot> shots = qrv::layout::take_shots(show_install(GetParam()), {"", "End"});
    qrv::layout::Fonts fonts(qrv::test_support::suite_dir());
    ASSERT_TRUE(shots[0].taken && shots[1].taken) << shots[0].exit_code << " " << shots[0].err;
    EXPECT_NE(qrv::layout::find_text(qrv::layout::shown_texts(shots[0].texts, shots[0].snap, fonts),
                                     "Individual Retirement"),
              nullptr);
    EXPECT_NE(qrv::layout::find_text(qrv::layout::shown_texts(shots[1].texts, shots[1].snap, fonts),
                                     "Robert A. Demo, Age 45"),
              nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothDisplays, RtvLayout, ::testing::Values("VGA", "CGA"));

} // namespace
} // namespace qrv::rtv
