#pragma once
// For tests: a fresh in-memory screen, a display type to set, and a window stack emptied again
// when the test ends.

#include "lib/bios/heap_budget.h"
#include "lib/bios/testing.h"
#include "lib/window/screen_settings.h"
#include "lib/window/window.h"

#include <string>

namespace qrv {

struct ScreenFixture {
    bios::ScopedMemoryPort port;
    uint16_t& display_type = g_config.display_type;
    uint16_t colour = 0x1F;
    const ClientConfig saved_config = g_config;

    ScreenFixture() {
        display_type = DISPLAY_MONO;
        heap_set_budget(-1);
    }
    ~ScreenFixture() {
        win_forget_all();
        g_config = saved_config;
        heap_set_budget(-1);
    }
    ScreenFixture(const ScreenFixture&) = delete;
    ScreenFixture& operator=(const ScreenFixture&) = delete;

    // The characters of row from col, n wide.
    std::string at(int row, int col, int n) const {
        return port.row_text(row).substr(static_cast<size_t>(col), static_cast<size_t>(n));
    }
    // Fills the screen with a pattern no window draws.
    void fill_pattern() {
        for (int r = 0; r < bios::kRows; ++r) {
            for (int c = 0; c < bios::kCols; ++c) {
                port.write_cell(
                    r, c, static_cast<uint16_t>(((r * 3 + c) % 7 + 1) << 8 | ('a' + (r + c) % 26)));
            }
        }
    }
};

} // namespace qrv
