/*
 * Checks the tick arithmetic, the strict time format, calendar carries and both kinds of clock.
 * Conversions and virtual clocks are compared with exact values, since nothing moves by itself
 * there. The real clock runs while its test does, so that test uses bounds with some slack.
 */
#include "platform/clock/tick_clock.h"

#include <gtest/gtest.h>

namespace qrv::clock {
namespace {

TEST(TickClock, TickConversionIsExactBothWays) {
    // One tick is 65536 / 1193180 s = 54925493.7 ns.
    EXPECT_EQ(nanoseconds_for_ticks(1), 54925494u);
    EXPECT_EQ(ticks_in_nanoseconds(1000000000ull), 18u);
    EXPECT_EQ(ticks_in_nanoseconds(10ull * 1000000000ull), 182u);
    EXPECT_EQ(ticks_in_nanoseconds(3600ull * 1000000000ull), 65543u);
    // The values around 298295 cross the point where the conversion's quotient goes from 0 to 1,
    // and 1573040 is the number of ticks in a BIOS day.
    const std::uint64_t samples[] = {0,       1,         2,          17,        18,
                                     19,      182,       298294,     298295,    298296,
                                     1573040, 123456789, 1ull << 32, 1ull << 37};
    for (std::uint64_t n : samples) {
        const std::uint64_t ns = nanoseconds_for_ticks(n);
        EXPECT_EQ(ticks_in_nanoseconds(ns), n) << n;
        if (n > 0) {
            // One nanosecond less must lose the tick, which proves the duration is the shortest.
            // Zero is left out because ns - 1 would wrap.
            EXPECT_EQ(ticks_in_nanoseconds(ns - 1), n - 1) << n;
        }
    }
}

TEST(TickClock, WallTimeSettingIsStrict) {
    // The refused texts cover impossible dates, fields out of range, a wrong separator, a wrong
    // length, a year before 1980 and a letter among the digits.
    const std::pair<const char*, bool> cases[] = {
        {"2024-02-29T23:59:59", true},  {"1980-01-01T00:00:00", true},
        {"2023-02-29T10:00:00", false}, {"2024-04-31T10:00:00", false},
        {"2024-13-01T10:00:00", false}, {"2024-01-01T24:00:00", false},
        {"2024-01-01T10:60:00", false}, {"2024-01-01 10:00:00", false},
        {"2024-1-01T10:00:00", false},  {"2024-01-01T10:00:00Z", false},
        {"1979-12-31T10:00:00", false}, {"", false},
        {"2024-0a-01T10:00:00", false},
    };
    for (auto [text, ok] : cases) {
        EXPECT_EQ(parse_wall_time(text).has_value(), ok) << text;
    }
    WallTime t = *parse_wall_time("2024-02-29T23:59:59");
    EXPECT_EQ(t.year, 2024);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.second, 59);
}

TEST(TickClock, AddingTimeCrossesDaysMonthsAndYears) {
    struct Case {
        const char* start;
        std::uint64_t seconds;
        WallTime want;
    };
    // The last case crosses a month of 30 days: 15 days lead from June 15 to June 30, and the
    // other 25 to July 25.
    const Case cases[] = {
        {"2024-12-31T23:59:30", 45, {2025, 1, 1, 0, 0, 15, 0}},
        {"2024-02-28T12:00:00", 86400, {2024, 2, 29, 12, 0, 0, 0}},
        {"2023-02-28T12:00:00", 86400, {2023, 3, 1, 12, 0, 0, 0}},
        {"2024-06-15T08:30:00", 0, {2024, 6, 15, 8, 30, 0, 0}},
        {"2024-06-15T08:30:00", 40 * 86400, {2024, 7, 25, 8, 30, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(add_nanoseconds(*parse_wall_time(c.start), c.seconds * 1000000000ull), c.want)
            << c.start;
    }
    WallTime t = add_nanoseconds(*parse_wall_time("2024-06-15T08:30:00"), 1250000000ull);
    EXPECT_EQ(t.second, 1);
    EXPECT_EQ(t.hundredths, 25);
    EXPECT_EQ(day_of_week(*parse_wall_time("2024-06-15T08:30:00")), 6); // a Saturday
}

TEST(TickClock, VirtualClockMovesOnlyWhenAdvanced) {
    Clock c = Clock::virtual_time(*parse_wall_time("2024-03-10T23:59:59"));
    EXPECT_TRUE(c.is_virtual());
    EXPECT_EQ(c.ticks(), 0u);
    const std::uint32_t bios0 = c.bios_tick_count();
    EXPECT_EQ(bios0, ticks_since_midnight(*parse_wall_time("2024-03-10T23:59:59")));
    c.advance(18);
    EXPECT_EQ(c.ticks(), 18u);
    // The count starts at 1573021, so 18 ticks give 1573039, the last value before the rollover;
    // no modulo is needed here.
    EXPECT_EQ(c.bios_tick_count(), bios0 + 18);
    EXPECT_EQ(c.wall_time().second, 59); // 18 ticks are 0.989 s
    c.advance(1);
    // Nineteen ticks are 1.0436 s, which carries from 23:59:59 into the next day and leaves 4
    // hundredths.
    EXPECT_EQ(c.wall_time(), (WallTime{2024, 3, 11, 0, 0, 0, 4}));
    // The BIOS count rolls over at midnight.
    c.advance(100);
    // After 119 ticks in all, the sum 1573140 wraps to 100.
    EXPECT_LT(c.bios_tick_count(), 200u);
    // The clock stands at tick 119, yet a virtual clock reports no time to wait.
    EXPECT_EQ(c.nanoseconds_until(1000), 0u);

    Clock carried = Clock::virtual_time(*parse_wall_time("2024-03-10T12:00:00"), 500);
    EXPECT_EQ(carried.ticks(), 500u);
}

TEST(TickClock, RealClockCountsFromItsStart) {
    Clock c = Clock::real(*parse_wall_time("2024-01-01T00:00:00"));
    EXPECT_FALSE(c.is_virtual());
    // Allows the test almost two ticks, about 110 ms, between making the clock and reading it.
    EXPECT_LE(c.ticks(), 1u);
    c.advance(1000); // ignored
    EXPECT_LE(c.ticks(), 1u);
    // Ten ticks lie ahead at the start, so this holds as long as fewer than two have gone by.
    EXPECT_GT(c.nanoseconds_until(10), nanoseconds_for_ticks(8));
    EXPECT_EQ(c.wall_time().year, 2024);
}

} // namespace
} // namespace qrv::clock
