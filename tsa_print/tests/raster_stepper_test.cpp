// The integer steppers that scale pictures and glyphs.
#include <gtest/gtest.h>

#include <vector>

#include "tsa_print/raster_stepper.h"

namespace qrv::tsaxprnt {
namespace {

// The source unit of each target unit.
std::vector<int> walk(Stepper s, int targets) {
    std::vector<int> out;
    for (int t = 0; t < targets; ++t) {
        out.push_back(s.index);
        rast_step_next(s);
    }
    return out;
}

TEST(Stepper, SourceUnitsOfEachTargetUnit) {
    struct Case {
        int n, m;
        std::vector<int> units;
    };
    const Case cases[] = {
        {2, 4, {0, 0, 1, 1}},          // exact factor 2
        {3, 3, {0, 1, 2}},             // 1:1
        {4, 2, {0, 2}},                // exact reduction
        {3, 7, {0, 0, 1, 1, 2, 2, 2}}, // magnify: remainder collects at the end
        {5, 3, {0, 1, 3}},             // reduce by 5/3: steps of 1 and 2
        {10, 4, {0, 2, 4, 7}},         // reduce by 2.5: the carry comes late
    };
    for (const Case& c : cases) {
        Stepper s;
        rast_step_init(s, c.n, c.m);
        EXPECT_EQ(walk(s, c.m), c.units) << c.n << " onto " << c.m;
    }
}

TEST(Stepper, TheIndexNeverPassesTheLastUnit) {
    Stepper s;
    rast_step_init(s, 3, 2);
    for (int i = 0; i < 10; ++i) {
        rast_step_next(s);
        EXPECT_LE(s.index, 2);
    }
}

TEST(Stepper, FitKeepsExactFactorsWithinTwentyPercent) {
    struct Case {
        int n, m, used;
    };
    const Case cases[] = {
        {100, 190, 200}, // within 20 % of 2 x
        {100, 170, 200}, // 2 x r > n: rounds up to 2 x, 15 % away
        {100, 160, 160}, // 2 x is 25 % away: kept
        {100, 115, 100}, // 1 x within 20 %
        {100, 90, 100},  // reducing: 1:1 within 20 %
        {100, 70, 70},   // reducing further: kept
        {40, 100, 80},   // 2 r = n: 2 x, exactly 20 % away, is taken
    };
    for (const Case& c : cases) {
        Stepper s;
        EXPECT_EQ(rast_step_fit(s, c.n, c.m), c.used) << c.n << " onto " << c.m;
    }
    Stepper s;
    rast_step_fit(s, 50, 95);
    EXPECT_EQ(walk(s, 6), (std::vector<int>{0, 0, 1, 1, 2, 2}));
}

TEST(Stepper, CountAndSpan) {
    Stepper s;
    rast_step_init(s, 10, 20);
    EXPECT_EQ(rast_step_count(s, 10), 20);
    EXPECT_EQ(rast_step_count(s, 3), 6);
    EXPECT_EQ(rast_step_span(s, 7), 3);
    rast_step_init(s, 20, 10);
    EXPECT_EQ(rast_step_count(s, 20), 10);
    EXPECT_EQ(rast_step_span(s, 10), 20);
    // The stepper given is not moved.
    rast_step_init(s, 4, 8);
    rast_step_count(s, 4);
    EXPECT_EQ(s.index, 0);
    EXPECT_EQ(s.repeat, 1);
}

} // namespace
} // namespace qrv::tsaxprnt
