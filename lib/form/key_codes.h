// Key codes as the field editors and the form engine see them: printable ASCII and control keys
// as themselves, extended keys as BIOS scan code + 128.
#pragma once

#include <cstdint>

namespace qrv {

using KeyCode = std::uint8_t;

inline constexpr KeyCode KEY_BACKSPACE = 8;
inline constexpr KeyCode KEY_TAB = 9;
inline constexpr KeyCode KEY_ENTER = 13;
inline constexpr KeyCode KEY_ESC = 27;
inline constexpr KeyCode KEY_SHIFT_TAB = 143;
inline constexpr KeyCode KEY_ALT_X = 173;
inline constexpr KeyCode KEY_F1 = 187;
inline constexpr KeyCode KEY_F7 = 193;
inline constexpr KeyCode KEY_F10 = 196;
inline constexpr KeyCode KEY_HOME = 199;
inline constexpr KeyCode KEY_UP = 200;
inline constexpr KeyCode KEY_PGUP = 201;
inline constexpr KeyCode KEY_LEFT = 203;
inline constexpr KeyCode KEY_RIGHT = 205;
inline constexpr KeyCode KEY_END = 207;
inline constexpr KeyCode KEY_DOWN = 208;
inline constexpr KeyCode KEY_PGDN = 209;
inline constexpr KeyCode KEY_DEL = 211;

// The default end-of-edit predicate of the forms: 0 for the keys the field editors consume
// (Backspace, 32-142, 144-172, 174-178), 1 for every other key.
int form_key_ends_edit(KeyCode key);

// Backspace or Del.
inline bool kbd_is_delete(KeyCode key) {
    return key == KEY_BACKSPACE || key == KEY_DEL;
}

} // namespace qrv
