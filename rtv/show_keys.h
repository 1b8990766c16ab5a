// The slide show's own key routines. They replace the library's kbd_get_key and kbd_flush for
// every library routine inside this program (rtv_install_key_readers), and they add the timed
// waits the slides pause with. Unlike the library's reader, Insert (210) is a key like any other.
#pragma once

#include <cstdint>
#include <functional>

#include "lib/bios/keyboard.h"

namespace qrv::rtv {

// The last key the slide engine acted on (0 = none).
extern int g_show_key;

// Waits for a key; at every change of the BIOS tick count the callback runs, and a non-zero
// answer ends the wait as the key. A waiting key is looked at before the tick count.
qrv::KeyCode kbd_wait_key_ticks(const std::function<int()>& idle);
// Waits at most hundredths x 183 / 1000 tick changes (plus the one that ends the wait); then
// answers default_key.
qrv::KeyCode kbd_wait_key_hundredths(int hundredths, qrv::KeyCode default_key);
// Reads every waiting key and returns the last; g_show_key when none is waiting.
int kbd_drain_keys();
// The program's reader and flush.
qrv::KeyCode rtv_get_key();
void rtv_flush();
// Makes the library call the two above.
void rtv_install_key_readers();

} // namespace qrv::rtv
