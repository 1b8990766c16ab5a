// The few screen and keyboard services that the traps and the store need in order to show a
// message: the message box, the key reader, type-ahead, the cursor shape and the end of a printed
// page. The window and output modules install their routines here; until they do, a plain
// fallback writes the texts to standard error and answers every key wait with Enter, so nothing
// ever blocks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qrv {

struct UiHooks {
    // Opens the message box (its on-open and re-activate hooks doing nothing).
    std::function<void()> msg_open;
    // Writes a text at a row and column of the open message box.
    std::function<void(int row, int column, std::string_view text)> msg_at;
    // Closes the message box.
    std::function<void()> msg_close;
    // Waits for a key and returns its BIOS key word (scan code high, ASCII low).
    std::function<std::uint16_t()> get_key;
    // Discards type-ahead.
    std::function<void()> kbd_flush;
    std::function<std::uint16_t()> get_cursor_shape;
    std::function<void(std::uint16_t)> set_cursor_shape;
    // The program's normal cursor shape (g_cursor_shape).
    std::function<std::uint16_t()> normal_cursor_shape;
    // Ends the printed page (after Ctrl-Break broke off a report that asked for it).
    std::function<void()> end_page;
};

// The hooks in force. Members left empty use the fallback.
UiHooks& ui_hooks();
// Installs hooks; empty members keep the fallback.
void ui_set_hooks(const UiHooks& hooks);
// Back to the fallback everywhere.
void ui_reset_hooks();

// Calls through the hooks (or the fallback).
void ui_msg_open();
void ui_msg_at(int row, int column, std::string_view text);
void ui_msg_close();
std::uint16_t ui_get_key();
void ui_kbd_flush();
std::uint16_t ui_get_cursor_shape();
void ui_set_cursor_shape(std::uint16_t shape);
std::uint16_t ui_normal_cursor_shape();
void ui_end_page();

// Key words the dialogs test.
inline constexpr std::uint16_t UI_KEY_ENTER = 0x1C0D;
inline constexpr std::uint16_t UI_KEY_ESC = 0x011B;

} // namespace qrv
