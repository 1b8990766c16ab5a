/*
 * Turns BIOS key words into one-byte codes and waits for them on the installed port.
 * kbd_wait_key_idle() is the polling loop behind both the plain and the timed read. A program's
 * installed readers take over kbd_get_key() and kbd_flush(), but the timed read and kbd_wait_any()
 * still go to the port.
 */
#include "lib/bios/keyboard.h"

#include "lib/bios/bios_port.h"

#include <utility>

namespace qrv {

KeyboardState g_keyboard_state;
uint16_t& g_last_key = g_keyboard_state.last_key;

namespace {
KeyReaders& installed_readers() {
    static KeyReaders readers;
    return readers;
}
} // namespace

void kbd_install_readers(KeyReaders readers) {
    installed_readers() = std::move(readers);
}

KeyCode kbd_convert(uint16_t word) {
    const unsigned ascii = word & 0xFF;
    if (ascii != 0) {
        return ascii;
    }
    // An extended key has a zero low byte, so its scan code decides: Up, scan 72, gives 72 + 128 =
    // 200.
    return ((word >> 8) + 128) & 0xFF;
}

KeyCode kbd_wait_key_idle(const KeyIdle& idle) {
    bios::Port& p = bios::port();
    uint32_t last = p.ticks();
    for (;;) {
        if (p.key_waiting()) {
            const KeyCode key = kbd_convert(p.read_key());
            if (key != KEY_INS) {
                return key;
            }
            continue;
        }
        const uint32_t now = p.ticks();
        // Several ticks passing between two looks count as one change, and so as one idle call.
        if (now != last) {
            last = now;
            if (idle) {
                if (const int r = idle(); r != 0) {
                    return static_cast<KeyCode>(r);
                }
            }
            continue;
        }
        p.wait_event();
    }
}

KeyCode kbd_get_key() {
    if (const auto& own = installed_readers().get_key) {
        return own();
    }
    return kbd_wait_key_idle(nullptr);
}

KeyCode kbd_get_key_timeout(unsigned seconds, KeyCode default_key) {
    // Multiplying before dividing keeps the fraction: 2 s give 366 / 10 = 36 changes, and the next
    // one returns default_key, which must be non-zero to end the wait.
    uint32_t count = static_cast<uint32_t>(seconds) * 183u / 10u;
    return kbd_wait_key_idle([&count, default_key]() -> int {
        if (count > 0) {
            --count;
            return 0;
        }
        return static_cast<int>(default_key);
    });
}

void kbd_flush() {
    if (const auto& own = installed_readers().flush) {
        own();
        return;
    }
    bios::Port& p = bios::port();
    while (p.key_waiting()) {
        p.read_key();
    }
}

void kbd_wait_any() {
    bios::Port& p = bios::port();
    while (!p.key_waiting()) {
        p.wait_event();
    }
    if ((p.peek_key() & 0xFF) == KEY_ESC) {
        p.read_key();
    }
}

} // namespace qrv
