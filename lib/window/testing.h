#pragma once
// For tests: a fresh in-memory screen, a display type to set, and a window stack emptied again
// when the test ends.

#include "lib/bios/heap_budget.h"
#include "lib/bios/keyboard.h"
#include "lib/bios/testing.h"
#include "lib/window/message_box.h"
#include "lib/window/screen_settings.h"
#include "lib/window/window.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qrv {

// The BIOS key word of a library key code (codes from 128 are scan code + 128).
inline uint16_t key_word(unsigned code) {
    return static_cast<uint16_t>(code < 128 ? code : (code - 128) << 8);
}

// The whole screen as text, a line a row.
inline std::string screen_text(const bios::MemoryPort& port) {
    std::string s;
    for (int r = 0; r < bios::kRows; ++r) {
        s += port.row_text(r) + "\n";
    }
    return s;
}

// Answers each key wait of a screen with the next of `keys` (library key codes; Esc once they run
// out), keeping the whole screen as it stood at each wait.
struct ScriptedKeys {
    std::vector<unsigned> keys;
    std::size_t next = 0;
    std::vector<std::string> screens;

    void answer_waits(bios::MemoryPort& port) {
        port.on_wait = [this, &port] {
            screens.push_back(screen_text(port));
            port.push_key(key_word(next < keys.size() ? keys[next++] : KEY_ESC));
        };
    }
};

// The text without its trailing blanks.
inline std::string trimmed(std::string t) {
    const size_t end = t.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : t.substr(0, end + 1);
}

struct ScreenFixture {
    bios::ScopedMemoryPort port;
    uint16_t& display_type = g_config.display_type;
    uint16_t colour = 0x1F;

    ScreenFixture() {
        // The window stack, the library's own window records, the configuration and the heap
        // budget start as at program start, whatever an earlier test left.
        reset_state();
        display_type = DISPLAY_MONO;
        g_config.colour_screen = 0x07;
        g_config.colour_backdrop = 0x07;
        g_config.colour_popup = g_config.colour_bar_menu = 0x70;
        g_config.colour_message = g_config.colour_help_box = 0x70;
    }
    ~ScreenFixture() { reset_state(); }
    ScreenFixture(const ScreenFixture&) = delete;
    ScreenFixture& operator=(const ScreenFixture&) = delete;

    static void reset_state() {
        g_window_state.reset();
        g_message_box_state.reset();
        g_config_state.reset();
        g_heap_budget_state.reset();
    }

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
