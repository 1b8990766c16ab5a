// The PC speaker: a square wave of a frequency, switched on and off. This tracks the tone that is
// sounding so that a backend that cannot play it (a log, the terminal bell) learns what was played
// and for how many ticks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qrv::sound {

struct Tone {
    std::uint32_t frequency = 0; // Hz
    std::uint64_t ticks = 0;     // how long it sounded
    friend bool operator==(const Tone&, const Tone&) = default;
};

// The frequency the speaker plays for a timer divisor (1193180 / divisor; 0 counts as 65536).
std::uint32_t frequency_for_divisor(std::uint16_t divisor);

class ToneTracker {
public:
    // Starts a tone (0 Hz switches off). A tone already sounding ends there and is returned.
    std::optional<Tone> on(std::uint32_t frequency, std::uint64_t now_tick);
    // Ends the sounding tone and returns it; nothing when the speaker was off.
    std::optional<Tone> off(std::uint64_t now_tick);
    bool sounding() const { return frequency_ != 0; }
    std::uint32_t frequency() const { return frequency_; }

private:
    std::uint32_t frequency_ = 0;
    std::uint64_t since_ = 0;
};

// One line of the sound log: "frequency ticks\n".
std::string sound_log_line(const Tone& tone);

// What the terminal does with a tone: ring the bell or stay silent. Read from QRV_SOUND
// ("bell", the default, or "off").
enum class BellPolicy { bell, silent };
BellPolicy bell_policy(const char* setting);

} // namespace qrv::sound
