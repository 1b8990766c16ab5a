#pragma once
// Key codes and the key readers that every input loop of the library uses.
//
// A key code is 1-255: a key whose BIOS ASCII byte is non-zero is that byte; an extended key is
// its scan code + 128, cut to 8 bits. Insert (210) is never returned: the readers skip it.

#include <cstdint>
#include <functional>

namespace qrv {

using KeyCode = std::uint8_t;

inline constexpr KeyCode KEY_BS = 8;
inline constexpr KeyCode KEY_TAB = 9;
inline constexpr KeyCode KEY_ENTER = 13;
inline constexpr KeyCode KEY_ESC = 27;
inline constexpr KeyCode KEY_SPACE = 32;
inline constexpr KeyCode KEY_SHIFT_TAB = 143;
inline constexpr KeyCode KEY_ALT_X = 173;
inline constexpr KeyCode KEY_F1 = 187;
inline constexpr KeyCode KEY_F2 = 188;
inline constexpr KeyCode KEY_F3 = 189;
inline constexpr KeyCode KEY_F4 = 190;
inline constexpr KeyCode KEY_F5 = 191;
inline constexpr KeyCode KEY_F6 = 192;
inline constexpr KeyCode KEY_F7 = 193;
inline constexpr KeyCode KEY_F8 = 194;
inline constexpr KeyCode KEY_F9 = 195;
inline constexpr KeyCode KEY_F10 = 196;
inline constexpr KeyCode KEY_HOME = 199;
inline constexpr KeyCode KEY_UP = 200;
inline constexpr KeyCode KEY_PGUP = 201;
inline constexpr KeyCode KEY_LEFT = 203;
inline constexpr KeyCode KEY_RIGHT = 205;
inline constexpr KeyCode KEY_END = 207;
inline constexpr KeyCode KEY_DOWN = 208;
inline constexpr KeyCode KEY_PGDN = 209;
inline constexpr KeyCode KEY_INS = 210;
inline constexpr KeyCode KEY_DEL = 211;
inline constexpr KeyCode KEY_CTRL_END = 245;
inline constexpr KeyCode KEY_CTRL_PGDN = 246;
inline constexpr KeyCode KEY_CTRL_HOME = 247;
inline constexpr KeyCode KEY_CTRL_PGUP = 4; // scan 132 + 128 cut to 8 bits, the same as Ctrl-D

// The keyboard's state: the key the menus, lists and forms last read or forced (the readers here
// do not set it).
struct KeyboardState {
    uint16_t last_key = 0;

    // The state at program start; test fixtures call it before each case.
    void reset() { *this = KeyboardState{}; }
};
extern KeyboardState g_keyboard_state;
// The name the menus, lists and forms use, a member of g_keyboard_state.
extern uint16_t& g_last_key;

// The idle callback: called at every tick change while no key is waiting; a non-zero result is
// returned as the key.
using KeyIdle = std::function<int()>;

// The key code of a BIOS key word (scan << 8 | ASCII).
KeyCode kbd_convert(uint16_t word);

KeyCode kbd_wait_key_idle(const KeyIdle& idle);
// Reads one key. A program that installed its own readers (kbd_install_readers) gets its own.
KeyCode kbd_get_key();
// Waits at most seconds x 183 / 10 tick changes; returns default_key when they have passed.
KeyCode kbd_get_key_timeout(unsigned seconds, KeyCode default_key);
// Reads and discards every waiting key (or runs the program's own flush, when installed).
void kbd_flush();

// A program's own key reader and flush, which every library routine that reads or flushes keys
// then calls in place of the library's (a program whose slides need Insert like any other key).
// Empty functions put the library's back.
struct KeyReaders {
    std::function<KeyCode()> get_key;
    std::function<void()> flush;
};
void kbd_install_readers(KeyReaders readers);
// Waits until a key is waiting without reading it; a waiting Esc is read and discarded.
void kbd_wait_any();

} // namespace qrv
