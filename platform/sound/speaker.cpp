/*
 * Turns on and off events, stamped with the caller's tick count, into finished tones with a
 * length. A stored frequency of 0 is the mark that nothing sounds.
 */
#include "platform/sound/speaker.h"

#include <cstring>

namespace qrv::sound {

std::uint32_t frequency_for_divisor(std::uint16_t divisor) {
    return static_cast<std::uint32_t>(1193180u / (divisor == 0 ? 65536u : divisor));
}

std::optional<Tone> ToneTracker::on(std::uint32_t frequency, std::uint64_t now_tick) {
    std::optional<Tone> ended = off(now_tick);
    frequency_ = frequency;
    since_ = now_tick;
    return ended;
}

std::optional<Tone> ToneTracker::off(std::uint64_t now_tick) {
    if (frequency_ == 0) {
        return std::nullopt;
    }
    // A tick count that has gone back gives a length of 0; the plain unsigned subtraction would
    // wrap round to a huge one.
    Tone t{frequency_, now_tick >= since_ ? now_tick - since_ : 0};
    frequency_ = 0;
    return t;
}

std::string sound_log_line(const Tone& tone) {
    return std::to_string(tone.frequency) + " " + std::to_string(tone.ticks) + "\n";
}

BellPolicy bell_policy(const char* setting) {
    if (setting != nullptr && std::strcmp(setting, "off") == 0) {
        return BellPolicy::silent;
    }
    return BellPolicy::bell;
}

} // namespace qrv::sound
