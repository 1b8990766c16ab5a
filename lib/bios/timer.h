#pragma once
// The timer-tick wait, the speaker tone and the error beep.

#include <cstdint>

namespace qrv {

// Lets n timer ticks (18.2 a second) pass.
void tmr_wait_ticks(unsigned n);

// The ticks a tone of duration hundredths of a second lasts: duration x 182 / 1000, plus one when
// the remainder is 500 or more.
unsigned snd_duration_ticks(unsigned hundredths);

// The timer divisor for a frequency (1193180 / frequency), kept inside the 16-bit divisor: 0 Hz
// has none (silence), frequencies below 19 Hz get the largest divisor, above 1193180 Hz the
// smallest.
unsigned snd_divisor(unsigned frequency);

// Sounds the frequency for the duration (hundredths of a second).
void snd_beep(unsigned frequency, unsigned hundredths);

// The reaction to a refused key: 880 Hz for 15 hundredths, then the type-ahead is discarded.
void err_beep();

} // namespace qrv
