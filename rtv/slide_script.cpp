/*
 * Executes a slide's steps in order, sending the drawing to a ScriptHost and taking keys from the
 * keyboard into g_show_key. The mark in progress decides whether a step runs as new, is repeated
 * plainly or is passed over. Of the two key tests, one filters what a wait accepts and the other
 * stops the slide early.
 */
#include "rtv/slide_script.h"

#include "rtv/show_keys.h"

namespace qrv::rtv {

using namespace qrv;

bool script_is_wait_end_key(int key) {
    switch (key) {
    case KEY_ENTER:
    case KEY_ESC:
    case 'P':
    case 'p':
    case KEY_F2:
    case KEY_HOME:
    case KEY_PGUP:
    case KEY_END:
    case KEY_PGDN:
        return true;
    default:
        return false;
    }
}

// Narrower than the wait-ending set: Enter, "P", "p" and PgDn can finish a wait but do not stop
// the script here.
bool script_is_slide_end_key(int key) {
    switch (key) {
    case KEY_ESC:
    case KEY_F2:
    case KEY_HOME:
    case KEY_PGUP:
    case KEY_END:
        return true;
    default:
        return false;
    }
}

void script_wait_end_key() {
    // Keys typed before the wait began are thrown away, so an earlier keystroke cannot end it.
    kbd_flush();
    do {
        g_show_key = kbd_get_key();
    } while (!script_is_wait_end_key(g_show_key));
}

namespace {

void take_wait_key(int key) {
    g_show_key = script_is_wait_end_key(key) ? key : 0;
}

} // namespace

int script_run(ScriptHost& host, std::span<const ScriptStep> script, std::int16_t& progress,
               bool redraw) {
    std::size_t i = 0;
    bool done = false;
    while (!done && i < script.size()) {
        const ScriptStep step = script[i];
        // With progress at 4, steps 0 to 3 are old and step 4 runs as new again. Old steps draw
        // only under redraw; without it they are skipped. A progress of 0 makes every step new.
        const bool is_new = static_cast<int>(i) >= progress;
        const bool draw = redraw || is_new;
        switch (step.op) {
        case op_clear:
            if (draw) {
                host.clear(step.arg);
            }
            break;
        case op_picture_fx:
            if (is_new) {
                host.picture_fx(step.arg);
            } else if (redraw) {
                host.picture(step.arg);
            }
            break;
        case op_picture:
            if (draw) {
                host.picture(step.arg);
            }
            break;
        case op_library_picture:
            if (draw) {
                host.library_picture(step.arg);
            }
            break;
        case op_reserved:
            if (draw) {
                host.reserved(step.arg);
            }
            break;
        case op_text:
            if (draw) {
                host.text(step.arg);
            }
            break;
        case op_text_shadow:
            if (draw) {
                host.text_shadow(step.arg);
            }
            break;
        case op_timed_wait:
            kbd_flush();
            if (is_new) {
                take_wait_key(kbd_wait_key_hundredths(step.arg, KEY_ENTER));
            }
            break;
        case op_key_wait:
            if (is_new) {
                kbd_flush();
                take_wait_key(kbd_get_key());
            }
            break;
        // Unlike the other waits, this step does not look at the mark, so it holds the slide on a
        // redraw too. The tax-rate entry also runs regardless of the mark.
        case op_wait_and_end:
            kbd_flush();
            script_wait_end_key();
            done = true;
            break;
        case op_end:
            done = true;
            break;
        case op_vga_picture_or_cga_clear:
            if (draw) {
                if (host.vga()) {
                    host.library_picture(step.arg);
                } else {
                    host.clear(0);
                }
            }
            break;
        case op_vga_timed_wait:
            if (is_new && host.vga()) {
                take_wait_key(kbd_wait_key_hundredths(step.arg, KEY_ENTER));
            }
            break;
        case op_vga_picture:
            if (draw && host.vga()) {
                host.library_picture(step.arg);
            }
            break;
        case op_tax_rate:
            host.tax_rate_entry();
            break;
        default:
            break;
        }
        g_show_key = kbd_drain_keys();
        if (script_is_slide_end_key(g_show_key)) {
            done = true;
        }
        ++i;
    }
    // i has already moved past the last executed step, hence the minus 1: a script that ends at
    // index 6 leaves i at 7 and stores 6. An empty script stores -1.
    progress = static_cast<std::int16_t>(i - 1);
    return 1;
}

} // namespace qrv::rtv
