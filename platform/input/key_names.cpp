/*
 * Translates between key words and their script names in both directions, and from raw one-byte
 * codes to words. Special keys come from one table that both directions search, so a name added
 * there can be read and shown; Ctrl and Alt letters are computed instead. The words themselves
 * come from key_word() and char_key_word(), which keeps the scan codes out of this code.
 */
#include "platform/input/key_names.h"

#include <array>
#include <cstdio>
#include <utility>

namespace qrv::input {

namespace {

struct Named {
    std::string_view name;
    Key key;
    unsigned mods;
};

// The count must equal the number of rows. A larger one would add blank entries, and their empty
// name would make key_by_name("") succeed.
constexpr std::array<Named, 29> kNamed = {{
    {"Enter", Key::enter, 0},
    {"Esc", Key::esc, 0},
    {"Tab", Key::tab, 0},
    {"S-Tab", Key::tab, kShift},
    {"Bksp", Key::backspace, 0},
    {"Del", Key::del, 0},
    {"Ins", Key::insert, 0},
    {"Home", Key::home, 0},
    {"End", Key::end, 0},
    {"PgUp", Key::page_up, 0},
    {"PgDn", Key::page_down, 0},
    {"Up", Key::up, 0},
    {"Down", Key::down, 0},
    {"Left", Key::left, 0},
    {"Right", Key::right, 0},
    {"F1", Key::f1, 0},
    {"F2", Key::f2, 0},
    {"F3", Key::f3, 0},
    {"F4", Key::f4, 0},
    {"F5", Key::f5, 0},
    {"F6", Key::f6, 0},
    {"F7", Key::f7, 0},
    {"F8", Key::f8, 0},
    {"F9", Key::f9, 0},
    {"F10", Key::f10, 0},
    {"C-PgUp", Key::page_up, kCtrl},
    {"C-PgDn", Key::page_down, kCtrl},
    {"C-Home", Key::home, kCtrl},
    {"C-End", Key::end, kCtrl},
}};

} // namespace

// Matching is exact and case-sensitive: "enter" and "C-a" give nothing.
std::optional<KeyWord> key_by_name(std::string_view name) {
    for (const Named& n : kNamed) {
        if (n.name == name) {
            return key_word(n.key, n.mods);
        }
    }
    if (name.size() == 3 && name[1] == '-' && name[2] >= 'A' && name[2] <= 'Z') {
        if (name[0] == 'C') {
            // The letter becomes its control code: 'M' - 'A' + 1 = 13, so "C-M" gives the same
            // word as "Enter".
            return char_key_word(static_cast<std::uint8_t>(name[2] - 'A' + 1));
        }
        if (name[0] == 'A') {
            return char_key_word(static_cast<std::uint8_t>(name[2]), kAlt);
        }
    }
    return std::nullopt;
}

std::optional<KeyWord> key_by_code(int code) {
    if (code < 1 || code > 255) {
        return std::nullopt;
    }
    if (code >= 128) {
        // Code 187 becomes scan code 59 (0x3B) with ASCII 0, which is F1.
        return make_key_word(static_cast<std::uint8_t>(code - 128), 0);
    }
    if (code == 127) {
        return make_key_word(0x0E, 0x7F); // Ctrl-Backspace: 127 arrives from the terminal as 8
    }
    // Several words can share a code, and this picks the character: 4 gives Ctrl-D (0x2004),
    // though Ctrl-PgUp has code 4 as well.
    return char_key_word(static_cast<std::uint8_t>(code));
}

std::string key_display_name(KeyWord w) {
    for (const Named& n : kNamed) {
        if (key_word(n.key, n.mods) == w) {
            return std::string(n.name);
        }
    }
    // Runs after the table, so a word with two names shows the table's one: 0x0F09 is "Tab", not
    // "C-I".
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (char_key_word(static_cast<std::uint8_t>(c - 'A' + 1)) == w) {
            return std::string("C-") + c;
        }
        if (char_key_word(static_cast<std::uint8_t>(c), kAlt) == w) {
            return std::string("A-") + c;
        }
    }
    const std::uint8_t a = key_ascii(w);
    if (a >= 0x20 && a < 0x7F) {
        return std::string("'") + static_cast<char>(a) + "'";
    }
    // "0x", four digits and the terminator take 7 bytes; a 16-bit word never needs more digits.
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(w));
    return buf;
}

} // namespace qrv::input
