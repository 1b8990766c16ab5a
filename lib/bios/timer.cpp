/*
 * Measures waits and tones in timer ticks. snd_beep() turns hundredths into ticks and checks the
 * frequency through its divisor, starts the tone on the port, then waits the ticks out, so it
 * returns once the sound's time is over.
 */
#include "lib/bios/timer.h"

#include "lib/bios/bios_port.h"
#include "lib/bios/keyboard.h"

namespace qrv {

namespace {
constexpr unsigned kTimerClock = 1193180;
}

void tmr_wait_ticks(unsigned n) {
    bios::Port& p = bios::port();
    uint32_t last = p.ticks();
    while (n > 0) {
        p.wait_tick();
        const uint32_t now = p.ticks();
        if (now != last) {
            // Unsigned subtraction gives the right distance even when the counter wraps, and ticks
            // that passed together all count.
            const uint32_t passed = now - last;
            n = passed >= n ? 0 : n - passed;
            last = now;
        }
    }
}

unsigned snd_duration_ticks(unsigned hundredths) {
    const uint32_t scaled = static_cast<uint32_t>(hundredths) * 182u;
    return scaled / 1000u + (scaled % 1000u >= 500u ? 1u : 0u);
}

unsigned snd_divisor(unsigned frequency) {
    if (frequency == 0) {
        return 0;
    }
    const unsigned divisor = kTimerClock / frequency;
    if (divisor > 0xFFFF) {
        return 0xFFFF;
    }
    return divisor == 0 ? 1 : divisor;
}

void snd_beep(unsigned frequency, unsigned hundredths) {
    const unsigned ticks = snd_duration_ticks(hundredths);
    const unsigned divisor = snd_divisor(frequency);
    if (divisor != 0 && ticks > 0) {
        // A divisor at either limit no longer matches the request, so the pitch is worked back
        // from it: 10 Hz gives 0xFFFF and sounds as 1193180 / 65535 = 18 Hz.
        const unsigned sounded =
            divisor == 0xFFFF || divisor == 1 ? kTimerClock / divisor : frequency;
        bios::port().tone(sounded, ticks);
    }
    tmr_wait_ticks(ticks);
}

void err_beep() {
    snd_beep(880, 15);
    // Flushing after the beep also drops keys typed while it sounded.
    kbd_flush();
}

} // namespace qrv
