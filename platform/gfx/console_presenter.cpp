/*
 * Carries the kit's frames, delays and tones to the console. Tones and delays share one waiting
 * routine, which also presents the console so that finished drawing is visible during the pause.
 */
#include "platform/gfx/console_presenter.h"

#include "platform/console/console.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace qrv::gfx {

namespace {
// One tick of the PC timer in microseconds: 65536 / 1193180 s.
constexpr long long tick_us = 54925;
} // namespace

void ConsolePresenter::present(const Bitmap& screen, const Palette& palette, int bios_mode) {
    video::Video& v = con_.video();
    if (v.mode() != bios_mode) {
        v.set_mode(static_cast<std::uint8_t>(bios_mode));
    }
    if (v.text_mode()) {
        con_.present();
        return;
    }
    video::GraphicsScreen& g = v.graphics();
    // The copy relies on equal dimensions; on a mismatch the frame is left out and the mode switch
    // above still stands.
    if (g.width() == screen.width() && g.height() == screen.height()) {
        const auto& src = screen.pixels();
        auto dst = g.pixels();
        std::copy(src.begin(), src.end(), dst.begin());
        video::Palette p{};
        for (std::size_t i = 0; i < 16; ++i) {
            p[i] = video::Rgb{palette[i].r, palette[i].g, palette[i].b};
        }
        if (!(p == g.palette())) {
            g.set_palette(p);
        }
        g.touch();
    }
}

void ConsolePresenter::tone(unsigned frequency, int ms) {
    con_.speaker_on(frequency);
    wait_ms(ms);
    con_.speaker_off();
}

void ConsolePresenter::wait_ms(int ms) {
    if (ms <= 0) {
        return;
    }
    if (con_.backend_name() == "headless") {
        con_.present();
        // Microseconds left over from earlier waits count towards the next tick. From zero, a wait
        // of 100 ms gives 100000 / 54925 = 1 tick and keeps 45075 us, so short waits are not lost
        // to rounding.
        pending_us_ += static_cast<long long>(ms) * 1000;
        const long long ticks = pending_us_ / tick_us;
        if (ticks > 0) {
            pending_us_ -= ticks * tick_us;
            con_.wait_ticks(static_cast<std::uint32_t>(ticks));
        }
        return;
    }
    con_.present();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void attach_kit_to_console() {
    // Static, because the kit is given its address and may use it after this function returns.
    static ConsolePresenter presenter(console::Console::instance());
    kit().set_presenter(&presenter);
}

} // namespace qrv::gfx
