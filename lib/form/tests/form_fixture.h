// A form test bench: an in-memory screen, the configuration in a known state, a plain base
// window over rows 1-22 for the form, and key scripts.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lib/bios/keyboard.h"
#include "lib/config/client_config.h"
#include "lib/form/field_editors.h"
#include "lib/form/form_engine.h"
#include "lib/form/form_hint.h"
#include "lib/window/testing.h"
#include "lib/window/window.h"
#include "lib/window/window_text.h"

namespace qrv {

struct FormFixture : ::testing::Test {
    ScreenFixture screen;
    std::uint16_t base_colour = 0x07;
    Window base{WIN_TYPE_BACKDROP, 0, 1, 22, 80, &base_colour, nullptr, nullptr, FRAME_NONE};

    FormFixture() {
        g_config_state.reset();
        g_config.display_type = DISPLAY_MONO;
        g_config.colour_screen = 0x07;
        g_form_state.reset();
        g_field_edit_state.reset();
        g_form_hint_state.reset();
        g_keyboard_state.reset();
        EXPECT_EQ(win_open(&base), WIN_OK);
    }

    // Queues one key code (extended keys as scan code + 128).
    void key(KeyCode code) {
        screen.port.push_key(code >= 128 ? bios::ext(code - 128)
                                         : static_cast<std::uint16_t>(code));
    }
    void keys(std::initializer_list<KeyCode> codes) {
        for (KeyCode c : codes) {
            key(c);
        }
    }
    void type(const std::string& text) {
        for (char c : text) {
            key(static_cast<KeyCode>(static_cast<unsigned char>(c)));
        }
    }
    // Runs `steps` one by one: each time the program waits for a key with none left, the next
    // step runs (it looks at the screen and queues more keys).
    void script(std::vector<std::function<void()>> steps) {
        std::size_t next = 0;
        screen.port.on_wait = [this, steps, next]() mutable {
            if (next < steps.size() && screen.port.keys_left() == 0) {
                steps[next++]();
            }
        };
    }
    // Characters of the form window's row (row 0 is screen row 1).
    std::string at(int row, int col, int n) const { return screen.at(row + 1, col, n); }
    std::uint8_t attr(int row, int col) const { return screen.port.attr(row + 1, col); }
    int beeps() const {
        int n = 0;
        for (const auto& t : screen.port.tones()) {
            n += t.frequency == 880 ? 1 : 0;
        }
        return n;
    }
};

} // namespace qrv
