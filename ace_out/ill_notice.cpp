/*
 * Shows a notice in a box and waits for a key before closing it.
 */
#include "ace_out/ill_notice.h"

#include "lib/bios/keyboard.h"
#include "lib/bios/timer.h"
#include "lib/window/message_box.h"

namespace qrv {

void ill_show_notice(const Notice& notice) {
    if (notice.wait_for_key) {
        err_beep();
    }
    // With wait_for_key the detail line is left out; a box that fails to open is not waited for.
    if (msg_show(notice.text.c_str(), notice.wait_for_key ? "" : notice.detail.c_str(), nullptr) ==
        WIN_OK) {
        kbd_get_key();
        msg_close();
    }
}

void ill_show_result(const LoadResult& result) {
    if (result.notice) {
        ill_show_notice(*result.notice);
    }
}

} // namespace qrv
