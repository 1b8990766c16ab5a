/*
 * Reads keys through the BIOS port for the whole program. The timed and plain waits share one
 * loop, kbd_wait_key_ticks, and differ only in the callback that may end it.
 */
#include "rtv/show_keys.h"

#include "lib/bios/bios_port.h"

namespace qrv::rtv {

int g_show_key = 0;

qrv::KeyCode kbd_wait_key_ticks(const std::function<int()>& idle) {
    qrv::bios::Port& p = qrv::bios::port();
    std::uint32_t last = p.ticks();
    for (;;) {
        if (p.key_waiting()) {
            return qrv::kbd_convert(p.read_key());
        }
        const std::uint32_t now = p.ticks();
        // Tested for inequality, so a tick count that starts again from 0 still counts as a
        // change.
        if (now != last) {
            last = now;
            if (const int r = idle ? idle() : 0; r != 0) {
                return static_cast<qrv::KeyCode>(r);
            }
            continue;
        }
        p.wait_event();
    }
}

qrv::KeyCode kbd_wait_key_hundredths(int hundredths, qrv::KeyCode default_key) {
    // 500 hundredths give 500 x 183 / 1000 = 91 ticks, the fraction dropped; the 92nd change ends
    // the wait. A default_key of 0 never ends it, as the loop takes 0 for no answer.
    std::int32_t counter =
        static_cast<std::int32_t>(static_cast<std::int64_t>(hundredths) * 183 / 1000);
    return kbd_wait_key_ticks([&counter, default_key]() -> int {
        if (counter > 0) {
            --counter;
            return 0;
        }
        return default_key;
    });
}

int kbd_drain_keys() {
    qrv::bios::Port& p = qrv::bios::port();
    if (!p.key_waiting()) {
        return g_show_key;
    }
    int last = 0;
    while (p.key_waiting()) {
        last = qrv::kbd_convert(p.read_key());
    }
    return last;
}

qrv::KeyCode rtv_get_key() {
    return kbd_wait_key_ticks([] { return 0; });
}

void rtv_flush() {
    qrv::bios::Port& p = qrv::bios::port();
    while (p.key_waiting()) {
        p.read_key();
    }
}

void rtv_install_key_readers() {
    qrv::kbd_install_readers({rtv_get_key, rtv_flush});
}

} // namespace qrv::rtv
