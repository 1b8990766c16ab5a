/*
 * Checks the tone tracker with hand-picked ticks, the divisor arithmetic and the bell setting, so
 * no clock or speaker is needed.
 */
#include "platform/sound/speaker.h"

#include <gtest/gtest.h>

namespace qrv::sound {
namespace {

TEST(Speaker, TonesLastFromOnToOff) {
    ToneTracker t;
    EXPECT_FALSE(t.off(5));
    EXPECT_FALSE(t.on(880, 10));
    EXPECT_TRUE(t.sounding());
    EXPECT_EQ(t.off(13), (Tone{880, 3}));
    EXPECT_FALSE(t.sounding());
    // A new frequency while sounding ends the old tone there.
    t.on(440, 20);
    EXPECT_EQ(t.on(660, 22), (Tone{440, 2}));
    EXPECT_EQ(t.on(0, 30), (Tone{660, 8}));
    EXPECT_FALSE(t.sounding());
    EXPECT_EQ(sound_log_line(Tone{880, 3}), "880 3\n");
}

TEST(Speaker, FrequencyOfTimerDivisors) {
    // 1193180 / 1356 is about 879.9 and integer division drops the fraction; divisor 0 gives
    // 1193180 / 65536, about 18.2, hence 18.
    EXPECT_EQ(frequency_for_divisor(1356), 879u);
    EXPECT_EQ(frequency_for_divisor(1), 1193180u);
    EXPECT_EQ(frequency_for_divisor(0), 18u);
}

TEST(Speaker, BellSetting) {
    EXPECT_EQ(bell_policy(nullptr), BellPolicy::bell);
    EXPECT_EQ(bell_policy("bell"), BellPolicy::bell);
    EXPECT_EQ(bell_policy("off"), BellPolicy::silent);
}

} // namespace
} // namespace qrv::sound
