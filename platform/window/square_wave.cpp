#include "platform/window/square_wave.h"

namespace qrv::window {

void fill_square_wave(std::int16_t* out, int n, std::uint32_t frequency, std::uint32_t& phase) {
    constexpr std::uint32_t rate = speaker_sample_rate;
    for (int i = 0; i < n; ++i) {
        if (frequency == 0 || frequency > 20000) {
            out[i] = 0;
            continue;
        }
        // phase counts in 1/rate of a period: high for the first half, low for the second.
        phase += frequency;
        if (phase >= rate) {
            phase -= rate;
        }
        out[i] = phase < rate / 2 ? speaker_level : static_cast<std::int16_t>(-speaker_level);
    }
}

} // namespace qrv::window
