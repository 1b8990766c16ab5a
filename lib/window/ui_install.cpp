/*
 * Fills a UiHooks record with lambdas that forward to the message box and the BIOS port, then
 * hands it to ui_set_hooks, so code that knows the hooks alone can show messages and read keys.
 */
#include "lib/window/ui_install.h"

#include "lib/bios/bios_port.h"
#include "lib/bios/video.h"
#include "lib/trap/ui_hooks.h"
#include "lib/window/message_box.h"

namespace qrv {

namespace {

// Scan code 82, the Insert key, with a character byte of 0. get_key discards this word and reads
// on, so Insert does not answer a message.
constexpr std::uint16_t kInsertWord = 82 << 8;

} // namespace

void win_install_ui_hooks() {
    UiHooks h;
    h.msg_open = [] { msg_open(); };
    h.msg_at = [](int row, int column, std::string_view text) {
        win_put_inside(row, column, text);
    };
    h.msg_close = [] { msg_close(); };
    h.get_key = []() -> std::uint16_t {
        for (;;) {
            const std::uint16_t word = bios::port().read_key();
            if (word != kInsertWord) {
                return word;
            }
        }
    };
    h.kbd_flush = [] {
        while (bios::port().key_waiting()) {
            bios::port().read_key();
        }
    };
    h.get_cursor_shape = [] { return bios::port().cursor_shape(); };
    h.set_cursor_shape = [](std::uint16_t shape) { bios::port().set_cursor_shape(shape); };
    h.normal_cursor_shape = [] { return g_cursor_shape; };
    ui_set_hooks(h);
}

} // namespace qrv
