// The PC speaker as the window plays it: a square wave of the programmed frequency.
#pragma once

#include <cstdint>

namespace qrv::window {

inline constexpr int speaker_sample_rate = 44100;
inline constexpr std::int16_t speaker_level = 6000;

// Fills n samples (signed 16-bit, mono, speaker_sample_rate) with a square wave of frequency Hz,
// carrying the phase over from one buffer to the next; 0 (and anything above 20 kHz) is silence.
void fill_square_wave(std::int16_t* out, int n, std::uint32_t frequency, std::uint32_t& phase);

} // namespace qrv::window
