// BIOS key words: the scan code in the high byte, the ASCII byte in the low byte (0 for the
// extended keys), exactly as the BIOS keyboard service delivers them, and the table that gives the
// word of every key with Shift, Ctrl or Alt held.
#pragma once

#include <cstdint>
#include <optional>

namespace qrv::input {

using KeyWord = std::uint16_t;

constexpr KeyWord make_key_word(std::uint8_t scan, std::uint8_t ascii) {
    return static_cast<KeyWord>((scan << 8) | ascii);
}
constexpr std::uint8_t key_scan(KeyWord w) {
    return static_cast<std::uint8_t>(w >> 8);
}
constexpr std::uint8_t key_ascii(KeyWord w) {
    return static_cast<std::uint8_t>(w & 0xFF);
}

// The one-byte key code the library's readers make of a word: the ASCII byte when it is non-zero,
// else the scan code + 128 cut to 8 bits.
constexpr std::uint8_t key_code(KeyWord w) {
    return key_ascii(w) != 0 ? key_ascii(w) : static_cast<std::uint8_t>(key_scan(w) + 128);
}

// Words with a meaning of their own.
inline constexpr KeyWord kWordCtrlC = 0x2E03;     // also raises the break flag
inline constexpr KeyWord kWordCtrlBreak = 0x0000; // what the BIOS queues for Ctrl-Break

// The keys that are not characters.
enum class Key {
    esc,
    enter,
    tab,
    backspace,
    insert,
    del,
    home,
    end,
    page_up,
    page_down,
    up,
    down,
    left,
    right,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
};

// Modifier bits; the BIOS gives Alt precedence over Ctrl, and Ctrl over Shift.
enum Modifier : unsigned { kShift = 1, kAlt = 2, kCtrl = 4 };

// The word of a named key with modifiers, or nothing when the BIOS delivers no key for the
// combination.
std::optional<KeyWord> key_word(Key key, unsigned modifiers = 0);

// The word a character key gives on a US keyboard: printable ASCII (Shift is implied by the
// character), the control codes 0-31 and 127 as Ctrl with a letter or symbol (8 is Backspace,
// 9 Tab, 13 Enter, 27 Esc, 127 Backspace too), and with kAlt the Alt word of the key (letters,
// digits, '-', '=' and the unshifted punctuation keys). Characters 128-255 come as that ASCII byte
// with scan code 0. Nothing for Alt with a character that has no Alt word.
std::optional<KeyWord> char_key_word(std::uint8_t ch, unsigned modifiers = 0);

} // namespace qrv::input
