// The slide scripts against the tables they draw from: every script ends once, at its last step;
// it names only pictures of the library and text blocks that hold lines; the blocks no slide draws
// stay unused.
#include "rtv/slide_deck.h"

#include <gtest/gtest.h>

#include <set>

#include "rtv/slide_tables.h"

namespace qrv::rtv {
namespace {

// One set gathers the text blocks drawn by every slide on both displays, so the check after the
// loops is against their union. The LCD argument is left at its default here.
TEST(SlideScripts, EndOnceAndDrawOnlyWhatTheTablesHold) {
    std::set<int> drawn;
    for (int slide = 0; slide < kSlideCount; ++slide) {
        for (const bool vga : {true, false}) {
            const std::vector<ScriptStep> s = slide_script(slide, vga);
            ASSERT_FALSE(s.empty());
            for (std::size_t i = 0; i < s.size(); ++i) {
                const ScriptStep step = s[i];
                const bool ends = step.op == op_end || step.op == op_wait_and_end;
                // Both sides are compared for each step, which catches an early end as well as a
                // missing one: in a script of five steps only step 4 may be an ending op.
                EXPECT_EQ(ends, i + 1 == s.size()) << "slide " << slide << " step " << i;
                if (step.op == op_library_picture) {
                    EXPECT_GE(step.arg, 0);
                    EXPECT_LT(step.arg, kSlideImageCount);
                }
                if (step.op == op_text_shadow || step.op == op_text) {
                    // These bounds are asserted rather than expected because the argument indexes
                    // SLIDE_TEXT_BLOCKS next; a bad one has to stop the test before that read.
                    ASSERT_GE(step.arg, 0);
                    ASSERT_LT(step.arg, kTextBlockCount);
                    EXPECT_FALSE(
                        SLIDE_TEXT_BLOCKS[static_cast<std::size_t>(step.arg)].lines.empty())
                        << "slide " << slide << " draws empty block " << step.arg;
                    drawn.insert(step.arg);
                }
            }
        }
    }
    // A block listed here must be both undrawn and without lines, so one that gains lines or is
    // drawn by a slide has to leave the list.
    for (const int unused : {22, 23, 30, 40, 61, 76}) {
        EXPECT_EQ(drawn.count(unused), 0u) << unused;
        EXPECT_TRUE(SLIDE_TEXT_BLOCKS[static_cast<std::size_t>(unused)].lines.empty()) << unused;
    }
}

TEST(SlideScripts, TheSummaryEndsWithTheRateOnVgaAndWithTheDeathBenefitsOnCga) {
    const std::vector<ScriptStep> vga = slide_script(11, true);
    // The size is unsigned, so a script of fewer than two steps would wrap the index below to a
    // huge value.
    ASSERT_GE(vga.size(), 2u);
    EXPECT_EQ(vga[vga.size() - 2].op, op_tax_rate);
    EXPECT_EQ(vga.back().op, op_end) << "no wait after the rate on VGA";
    // On CGA the LCD choice decides the colour of the clears: 15 with it, 0 without.
    for (const bool lcd : {false, true}) {
        const std::vector<ScriptStep> cga = slide_script(11, false, lcd);
        int clears = 0;
        for (const ScriptStep& step : cga) {
            if (step.op == op_clear) {
                EXPECT_EQ(step.arg, lcd ? 15 : 0);
                ++clears;
            }
        }
        // The count keeps the colour check in the loop from passing merely because the script has
        // no clear.
        EXPECT_EQ(clears, 2);
        EXPECT_EQ(cga[cga.size() - 2].op, op_text_shadow);
        EXPECT_EQ(cga[cga.size() - 2].arg, 74);
        EXPECT_EQ(cga.back().op, op_wait_and_end);
    }
}

} // namespace
} // namespace qrv::rtv
