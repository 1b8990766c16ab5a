/*
 * Works out the BIOS key word for a named key or a character. Named keys are looked up in a table
 * with one row per Key and one column per modifier. Characters take their scan code from a second
 * table, with control codes traced back to the letter or symbol that produces them. Backspace,
 * Tab, Enter and Esc arriving as characters are passed on to key_word(), so both routes give the
 * same word.
 */
#include "platform/input/key_word.h"

#include <array>

namespace qrv::input {

namespace {

// One column per modifier, with no room for combinations; key_word() settles on a single column.
struct KeyRow {
    std::uint16_t normal, shift, ctrl, alt; // 0xFFFF: no key
};

// The marker cannot be 0, because 0x0000 is a word in its own right, the one queued for
// Ctrl-Break.
constexpr std::uint16_t kNone = 0xFFFF;

// Indexed by Key.
constexpr std::array<KeyRow, 26> kKeys = {{
    {0x011B, 0x011B, 0x011B, 0x0100}, // esc
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00}, // enter
    {0x0F09, 0x0F00, 0x9400, 0xA500}, // tab
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00}, // backspace
    {0x5200, 0x5200, 0x9200, 0xA200}, // insert
    {0x5300, 0x5300, 0x9300, 0xA300}, // del
    {0x4700, 0x4700, 0x7700, 0x9700}, // home
    {0x4F00, 0x4F00, 0x7500, 0x9F00}, // end
    {0x4900, 0x4900, 0x8400, 0x9900}, // page_up
    {0x5100, 0x5100, 0x7600, 0xA100}, // page_down
    {0x4800, 0x4800, 0x8D00, 0x9800}, // up
    {0x5000, 0x5000, 0x9100, 0xA000}, // down
    {0x4B00, 0x4B00, 0x7300, 0x9B00}, // left
    {0x4D00, 0x4D00, 0x7400, 0x9D00}, // right
    {0x3B00, 0x5400, 0x5E00, 0x6800}, // f1
    {0x3C00, 0x5500, 0x5F00, 0x6900}, // f2
    {0x3D00, 0x5600, 0x6000, 0x6A00}, // f3
    {0x3E00, 0x5700, 0x6100, 0x6B00}, // f4
    {0x3F00, 0x5800, 0x6200, 0x6C00}, // f5
    {0x4000, 0x5900, 0x6300, 0x6D00}, // f6
    {0x4100, 0x5A00, 0x6400, 0x6E00}, // f7
    {0x4200, 0x5B00, 0x6500, 0x6F00}, // f8
    {0x4300, 0x5C00, 0x6600, 0x7000}, // f9
    {0x4400, 0x5D00, 0x6700, 0x7100}, // f10
    {0x8500, 0x8700, 0x8900, 0x8B00}, // f11
    {0x8600, 0x8800, 0x8A00, 0x8C00}, // f12
}};

// Scan codes of the printable ASCII characters 32-126 on a US keyboard.
constexpr std::array<std::uint8_t, 95> kCharScan = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35,
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C,
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18,
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29};

// The character must be in 32-126, as the index is not checked; callers sort out other values
// first. 'A' is 65, so it reads entry 33, which is 0x1E.
std::uint8_t scan_of(std::uint8_t ch) {
    return kCharScan[static_cast<std::size_t>(ch - 32)];
}

} // namespace

std::optional<KeyWord> key_word(Key key, unsigned modifiers) {
    // The enum value is the row number, so a key added to or moved in Key needs the same change in
    // kKeys.
    const KeyRow& row = kKeys[static_cast<std::size_t>(key)];
    // The order of the tests is the precedence: Alt, then Ctrl, then Shift. F3 with Ctrl and Shift
    // reads the ctrl column and gives 0x6000.
    std::uint16_t w = (modifiers & kAlt)     ? row.alt
                      : (modifiers & kCtrl)  ? row.ctrl
                      : (modifiers & kShift) ? row.shift
                                             : row.normal;
    if (w == kNone) {
        return std::nullopt;
    }
    return static_cast<KeyWord>(w);
}

std::optional<KeyWord> char_key_word(std::uint8_t ch, unsigned modifiers) {
    if (modifiers & kAlt) {
        // Both cases of a letter give one Alt word: 'x' and 'X' both end as 0x2D00.
        if (ch >= 'a' && ch <= 'z') {
            ch = static_cast<std::uint8_t>(ch - 'a' + 'A');
        }
        if (ch >= 'A' && ch <= 'Z') {
            return make_key_word(scan_of(ch), 0);
        }
        if (ch >= '1' && ch <= '9') {
            // Alt with a digit does not use the digit key's own scan code: '1' to '9' give 0x78 to
            // 0x80, and '0' follows below with 0x81.
            return make_key_word(static_cast<std::uint8_t>(0x78 + (ch - '1')), 0);
        }
        switch (ch) {
        case '0':
            return make_key_word(0x81, 0);
        case '-':
            return make_key_word(0x82, 0);
        case '=':
            return make_key_word(0x83, 0);
        case '[':
        case ']':
        case ';':
        case '\'':
        case '`':
        case '\\':
        case ',':
        case '.':
        case '/':
            // Only the unshifted character of each of these keys is listed, so '[' gives 0x1A00
            // while '{' falls through to no word.
            return make_key_word(scan_of(ch), 0);
        case 8:
        case 127:
            return key_word(Key::backspace, kAlt);
        case 9:
            return key_word(Key::tab, kAlt);
        case 13:
            return key_word(Key::enter, kAlt);
        case 27:
            return key_word(Key::esc, kAlt);
        default:
            return std::nullopt;
        }
    }
    // These codes must be taken out before the letter rule below, which would otherwise turn 8, 9
    // and 13 into Ctrl-H, Ctrl-I and Ctrl-M with those letters' scan codes.
    switch (ch) {
    case 8:
    case 127:
        return key_word(Key::backspace);
    case 9:
        return key_word(Key::tab);
    case 13:
        return key_word(Key::enter);
    case 27:
        return key_word(Key::esc);
    case 0:
        return make_key_word(0x03, 0); // Ctrl-2 / Ctrl-@
    case 0x1C:
        return make_key_word(0x2B, 0x1C); // Ctrl-backslash
    case 0x1D:
        return make_key_word(0x1B, 0x1D); // Ctrl-]
    case 0x1E:
        return make_key_word(0x07, 0x1E); // Ctrl-6
    case 0x1F:
        return make_key_word(0x0C, 0x1F); // Ctrl--
    default:
        break;
    }
    // Code 3 maps back to 'C' (3 + 65 - 1 = 67), whose scan code is 0x2E, giving 0x2E03, the word
    // that raises the break flag.
    if (ch < 27) {
        // Ctrl with a letter: the control code and the letter's scan code.
        return make_key_word(scan_of(static_cast<std::uint8_t>(ch + 'A' - 1)), ch);
    }
    // Codes 27 to 31 have returned above, so ch is at least 32 here and within the range scan_of()
    // needs.
    if (ch < 127) {
        return make_key_word(scan_of(ch), ch);
    }
    return make_key_word(0, ch);
}

} // namespace qrv::input
