// Shows the kit's screen on the console's graphics screen (whichever backend the console runs:
// terminal, window or headless) and paces the kit's effects by the console's clock.
#pragma once

#include "platform/gfx/kit.h"

namespace qrv::console {
class Console;
}

namespace qrv::gfx {

class ConsolePresenter : public Presenter {
public:
    explicit ConsolePresenter(console::Console& con) : con_(con) {}
    // Copies the screen and palette into the console's video and switches its BIOS mode when
    // the kit's mode differs.
    void present(const Bitmap& screen, const Palette& palette, int bios_mode) override;
    // Real clocks sleep; the headless backend's virtual clock advances by whole ticks as the
    // milliseconds add up.
    void wait_ms(int ms) override;
    // The console's speaker for the duration.
    void tone(unsigned frequency, int ms) override;

private:
    console::Console& con_;
    long long pending_us_ = 0;
};

// Attaches the process's kit to the process's console (Console::instance()).
void attach_kit_to_console();

} // namespace qrv::gfx
