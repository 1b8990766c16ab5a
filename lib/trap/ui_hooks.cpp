/*
 * Holds one set of hooks for the whole process and sends each ui_ call to its hook, or to a
 * fallback when that hook is empty. The hook is looked up at every call, so installing or
 * resetting takes effect at once.
 */
#include "lib/trap/ui_hooks.h"

#include <cstdio>

namespace qrv {

namespace {

UiHooks s_hooks;
std::uint16_t s_fallback_cursor = 0x0607;

} // namespace

UiHooks& ui_hooks() {
    return s_hooks;
}

void ui_set_hooks(const UiHooks& hooks) {
    // Copies a hook only when it is set, so several modules can each install their part. Passing
    // an empty member therefore does not remove a hook installed earlier.
    auto take = [](auto& dst, const auto& src) {
        if (src)
            dst = src;
    };
    take(s_hooks.msg_open, hooks.msg_open);
    take(s_hooks.msg_at, hooks.msg_at);
    take(s_hooks.msg_close, hooks.msg_close);
    take(s_hooks.get_key, hooks.get_key);
    take(s_hooks.kbd_flush, hooks.kbd_flush);
    take(s_hooks.get_cursor_shape, hooks.get_cursor_shape);
    take(s_hooks.set_cursor_shape, hooks.set_cursor_shape);
    take(s_hooks.normal_cursor_shape, hooks.normal_cursor_shape);
    take(s_hooks.end_page, hooks.end_page);
}

void ui_reset_hooks() {
    // The fallback cursor shape lies outside the hooks and keeps its last value.
    s_hooks = UiHooks{};
}

void ui_msg_open() {
    if (s_hooks.msg_open)
        s_hooks.msg_open();
}

void ui_msg_at(int row, int column, std::string_view text) {
    if (s_hooks.msg_at) {
        s_hooks.msg_at(row, column, text);
        return;
    }
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void ui_msg_close() {
    if (s_hooks.msg_close)
        s_hooks.msg_close();
}

std::uint16_t ui_get_key() {
    return s_hooks.get_key ? s_hooks.get_key() : UI_KEY_ENTER;
}

void ui_kbd_flush() {
    if (s_hooks.kbd_flush)
        s_hooks.kbd_flush();
}

std::uint16_t ui_get_cursor_shape() {
    return s_hooks.get_cursor_shape ? s_hooks.get_cursor_shape() : s_fallback_cursor;
}

void ui_set_cursor_shape(std::uint16_t shape) {
    if (s_hooks.set_cursor_shape)
        s_hooks.set_cursor_shape(shape);
    else
        s_fallback_cursor = shape;
}

std::uint16_t ui_normal_cursor_shape() {
    return s_hooks.normal_cursor_shape ? s_hooks.normal_cursor_shape() : 0x0105;
}

void ui_end_page() {
    if (s_hooks.end_page)
        s_hooks.end_page();
}

} // namespace qrv
