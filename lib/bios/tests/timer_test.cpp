/*
 * Checks the tick and divisor arithmetic on tables, then runs the beep and wait routines on a
 * ScopedMemoryPort, whose recorded tones, tick count and remaining keys show what was played, how
 * long the call took and what it discarded.
 */
#include "lib/bios/keyboard.h"
#include "lib/bios/testing.h"
#include "lib/bios/timer.h"

#include <gtest/gtest.h>

namespace qrv {
namespace {

TEST(Beep, DurationInTicksRoundsAtHalf) {
    const struct {
        unsigned hundredths;
        unsigned ticks;
    } cases[] = {
        {15, 3},   // 2730: 2 remainder 730
        {0, 0},    //
        {2, 0},    // 364
        {3, 1},    // 546
        {100, 18}, // 18200: 18 remainder 200
        {25, 5},   // 4550: 4 remainder 550
        {11, 2},   // 2002: 2 remainder 2
    };
    for (const auto& c : cases) {
        EXPECT_EQ(snd_duration_ticks(c.hundredths), c.ticks) << c.hundredths;
    }
}

// 19 Hz gives 62798, which still fits; 18 Hz would give 66287 and is held at 65535. At 5000000 Hz
// the division gives 0, which is raised to 1.
TEST(Beep, DivisorStaysInsideSixteenBits) {
    const struct {
        unsigned frequency;
        unsigned divisor;
    } cases[] = {
        {880, 1355},  {1000, 1193}, {19, 62798},
        {18, 65535},  {1, 65535},   {0, 0}, // silence instead of a division by zero
        {1193180, 1}, {5000000, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(snd_divisor(c.frequency), c.divisor) << c.frequency;
    }
}

TEST(Beep, ErrorBeepSoundsThreeTicksThenDiscardsTypeAhead) {
    bios::ScopedMemoryPort port;
    port.type_ahead("xyz");
    port.push_key('k');
    err_beep();
    ASSERT_EQ(port.tones().size(), 1u);
    EXPECT_EQ(port.tones()[0], (bios::MemoryPort::Tone{880, 3}));
    EXPECT_EQ(port.ticks(), 3u);
    EXPECT_EQ(port.keys_left(), 1u) << "a key not yet typed survives the flush";
}

// Divisor 0 skips the tone but not the wait, so a silent beep of 100 hundredths still takes 18
// ticks.
TEST(Beep, ZeroFrequencyWaitsSilently) {
    bios::ScopedMemoryPort port;
    snd_beep(0, 100);
    EXPECT_TRUE(port.tones().empty());
    EXPECT_EQ(port.ticks(), 18u);
}

TEST(Timer, WaitTicksIsNotCutShortByAWaitingKey) {
    bios::ScopedMemoryPort port;
    port.type_ahead("a");
    tmr_wait_ticks(7);
    EXPECT_EQ(port.ticks(), 7u);
    EXPECT_EQ(port.keys_left(), 1u);
}

} // namespace
} // namespace qrv
