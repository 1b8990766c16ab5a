/*
 * Turns the byte stream of a terminal into key words with a state machine that takes one byte at a
 * time. The state and the bytes held since the last Esc survive between calls, so a sequence may
 * arrive in pieces. A final byte hands the held text to finish_csi or finish_ss3, which look up
 * the key and its modifiers. No clock is kept here: while pending() is true, the caller has to
 * call timeout once no more bytes come, or a lone Esc would stay held.
 */
#include "platform/input/key_decoder.h"

#include <charconv>
#include <optional>

namespace qrv::input {

namespace {

void emit(std::vector<KeyWord>& out, std::optional<KeyWord> w) {
    if (w) {
        out.push_back(*w);
    }
}

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8).
unsigned modifiers_of(int param) {
    // A missing modifier arrives as 1 and an empty one as 0; both mean none. For example 6 gives
    // bits 5, which is Shift with Ctrl. Meta is folded into Alt.
    if (param < 2) {
        return 0;
    }
    unsigned bits = static_cast<unsigned>(param - 1);
    unsigned mods = 0;
    if (bits & 1) {
        mods |= kShift;
    }
    if (bits & (2 | 8)) {
        mods |= kAlt;
    }
    if (bits & 4) {
        mods |= kCtrl;
    }
    return mods;
}

std::optional<Key> tilde_key(int n) {
    // The numbers skip 16, so F1 to F5 are 11 to 15 and F6 to F10 are 17 to 21. The arithmetic
    // needs each of these two groups to be consecutive in Key: 21 gives f6 + 4.
    switch (n) {
    case 1:
    case 7:
        return Key::home;
    case 2:
        return Key::insert;
    case 3:
        return Key::del;
    case 4:
    case 8:
        return Key::end;
    case 5:
        return Key::page_up;
    case 6:
        return Key::page_down;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return static_cast<Key>(static_cast<int>(Key::f1) + (n - 11));
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
        return static_cast<Key>(static_cast<int>(Key::f6) + (n - 17));
    case 23:
        return Key::f11;
    case 24:
        return Key::f12;
    default:
        return std::nullopt;
    }
}

// Finals shared by CSI and SS3 sequences.
std::optional<Key> letter_key(std::uint8_t final_byte) {
    switch (final_byte) {
    case 'A':
        return Key::up;
    case 'B':
        return Key::down;
    case 'C':
        return Key::right;
    case 'D':
        return Key::left;
    case 'H':
        return Key::home;
    case 'F':
        return Key::end;
    case 'P':
        return Key::f1;
    case 'Q':
        return Key::f2;
    case 'R':
        return Key::f3;
    case 'S':
        return Key::f4;
    default:
        return std::nullopt;
    }
}

// rxvt's lower-case arrows: Shift after CSI, Ctrl after SS3.
std::optional<Key> rxvt_arrow(std::uint8_t final_byte) {
    switch (final_byte) {
    case 'a':
        return Key::up;
    case 'b':
        return Key::down;
    case 'c':
        return Key::right;
    case 'd':
        return Key::left;
    default:
        return std::nullopt;
    }
}

// Parses "n;m" parameters; a private marker (< = > ?) or anything else odd gives nothing.
std::optional<std::vector<int>> parse_params(std::string_view text) {
    std::vector<int> params;
    if (text.empty()) {
        return params;
    }
    std::size_t pos = 0;
    while (true) {
        std::size_t end = text.find(';', pos);
        std::string_view part = text.substr(pos, end == std::string_view::npos ? end : end - pos);
        int value = 0;
        // An empty part counts as 0 and keeps its place, so ";5" gives 0 and 5. A part must be a
        // number to its last character and fit an int, otherwise the whole text is refused.
        if (!part.empty()) {
            auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
            if (ec != std::errc{} || p != part.data() + part.size()) {
                return std::nullopt;
            }
        }
        params.push_back(value);
        if (end == std::string_view::npos) {
            return params;
        }
        pos = end + 1;
    }
}

} // namespace

void KeyDecoder::reset() {
    state_ = State::ground;
    held_.clear();
}

bool KeyDecoder::pending() const {
    // An unfinished UTF-8 character is left out because it will yield no key however it ends. A
    // skipped overlong sequence does count, so that timeout can end it.
    return state_ != State::ground && state_ != State::utf8;
}

void KeyDecoder::feed(std::span<const std::uint8_t> bytes, std::vector<KeyWord>& out) {
    for (std::uint8_t b : bytes) {
        feed(b, out);
    }
}

void KeyDecoder::ground(std::uint8_t b, std::vector<KeyWord>& out) {
    if (b == 0x1B) {
        state_ = State::esc;
        held_.assign(1, '\x1B');
    } else if (b >= 0x80) {
        // A UTF-8 lead byte starts a character we drop with its continuation bytes; a stray
        // continuation byte or an invalid byte is dropped alone.
        utf8_left_ = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
        state_ = utf8_left_ > 0 ? State::utf8 : State::ground;
    } else {
        emit(out, char_key_word(b));
    }
}

void KeyDecoder::feed(std::uint8_t b, std::vector<KeyWord>& out) {
    switch (state_) {
    case State::ground:
        ground(b, out);
        return;
    case State::utf8:
        // Only continuation bytes use up the count. Any other byte means the character was cut
        // short, and it is then handled as a fresh byte so that a key after it is not lost.
        if ((b & 0xC0) == 0x80) {
            if (--utf8_left_ == 0) {
                state_ = State::ground;
            }
            return;
        }
        state_ = State::ground;
        ground(b, out);
        return;
    case State::esc:
        if (b == '[') {
            state_ = State::csi;
            held_.push_back('[');
        } else if (b == 'O') {
            state_ = State::ss3;
            held_.push_back('O');
        } else if (b == 0x1B) {
            // Esc pressed twice: the first is a key of its own, the second waits again.
            out.push_back(*key_word(Key::esc));
        } else if (b >= 0x80) {
            reset();
            ground(b, out);
        } else {
            reset();
            emit(out, char_key_word(b, kAlt));
        }
        return;
    case State::csi:
        // Only a second '[' straight after the first opens the Linux console form of F1 to F5;
        // size 2 means that just Esc and '[' are held.
        if (b == '[' && held_.size() == 2) {
            state_ = State::csi_linux;
            held_.push_back('[');
        } else if (b >= 0x20 && b <= 0x3F) {
            // The 2 stands for Esc and '[', so kMaxParams limits the parameter bytes alone and
            // keeps the held text bounded.
            if (held_.size() >= 2 + kMaxParams) {
                state_ = State::csi_skip; // far too long to be a key: drop it to its end
                held_.clear();
                return;
            }
            held_.push_back(static_cast<char>(b));
        } else if (b >= 0x40 && b <= 0x7E) {
            finish_csi(b, out);
        } else {
            // A control byte breaks the sequence off; the byte counts on its own.
            reset();
            ground(b, out);
        }
        return;
    case State::csi_skip:
        // Parameter bytes are swallowed, a final byte from 0x40 to 0x7E ends the sequence without
        // a key, and anything else breaks it off and is handled on its own.
        if (b < 0x20 || b > 0x7E) {
            reset();
            ground(b, out);
        } else if (b >= 0x40) {
            reset();
        }
        return;
    case State::csi_linux:
        // One byte settles this form, so the state is cleared first. 'C' gives f1 + 2, which is
        // F3; other printable bytes are dropped with the sequence.
        reset();
        if (b >= 'A' && b <= 'E') {
            emit(out, key_word(static_cast<Key>(static_cast<int>(Key::f1) + (b - 'A'))));
        } else if (b < 0x20 || b >= 0x7F) {
            ground(b, out);
        }
        return;
    case State::ss3:
        // At most two digits are held after Esc and 'O', which keeps the number small enough for
        // std::stoi in finish_ss3.
        if (b >= '0' && b <= '9' && held_.size() < 4) {
            held_.push_back(static_cast<char>(b));
        } else if (b >= 0x40 && b <= 0x7E) {
            finish_ss3(b, out);
        } else {
            reset();
            ground(b, out);
        }
        return;
    }
}

void KeyDecoder::finish_csi(std::uint8_t final_byte, std::vector<KeyWord>& out) {
    // The text is copied before reset clears held_; the first two characters are Esc and '['.
    const std::string params_text = held_.substr(2);
    reset();
    auto params = parse_params(params_text);
    if (!params) {
        return; // private or malformed: mouse reports and the like
    }
    auto param = [&](std::size_t i, int fallback) {
        return i < params->size() ? (*params)[i] : fallback;
    };
    switch (final_byte) {
    case '~':
    case '^':
    case '$':
    case '@': {
        auto key = tilde_key(param(0, 0));
        if (!key) {
            return;
        }
        // "3;5~" is Delete with modifier 5, which is Ctrl. The rxvt finals add to this: "3^" is
        // Ctrl-Delete, and '@' brings both Ctrl and Shift.
        unsigned mods = modifiers_of(param(1, 1));
        if (final_byte == '^' || final_byte == '@') {
            mods |= kCtrl;
        }
        if (final_byte == '$' || final_byte == '@') {
            mods |= kShift;
        }
        emit(out, key_word(*key, mods));
        return;
    }
    case 'Z':
        // CSI Z is the back-tab that terminals send for Shift-Tab.
        emit(out, key_word(Key::tab, kShift));
        return;
    default:
        break;
    }
    if (auto key = letter_key(final_byte)) {
        // The modifier is the second parameter, so "1;5A" is Ctrl-Up, and a bare "A" falls back to
        // 1, no modifier.
        emit(out, key_word(*key, modifiers_of(param(1, 1))));
    } else if (auto arrow = rxvt_arrow(final_byte)) {
        emit(out, key_word(*arrow, kShift));
    }
}

void KeyDecoder::finish_ss3(std::uint8_t final_byte, std::vector<KeyWord>& out) {
    const std::string digits = held_.substr(2);
    reset();
    unsigned mods = 0;
    // Here the modifier is the only number and stands before the final byte: Esc O 5 P is Ctrl-F1.
    if (!digits.empty()) {
        mods = modifiers_of(std::stoi(digits));
    }
    if (auto key = letter_key(final_byte)) {
        emit(out, key_word(*key, mods));
    } else if (auto arrow = rxvt_arrow(final_byte)) {
        emit(out, key_word(*arrow, kCtrl));
    } else if (final_byte == 'M') {
        emit(out, key_word(Key::enter, mods));
    } else if (final_byte >= 'j' && final_byte <= 'y') {
        // The keypad in application mode: * + , - . / and the digits.
        static constexpr char kPad[] = "*+,-./0123456789";
        // The finals run in step with the table: 'j' is index 0, '*', and 'p' is index 6, '0'.
        emit(out, char_key_word(static_cast<std::uint8_t>(kPad[final_byte - 'j'])));
    }
}

void KeyDecoder::timeout(std::vector<KeyWord>& out) {
    if (state_ == State::utf8) {
        // The rest of a dropped character is no longer awaited, and no key comes of it.
        state_ = State::ground;
        return;
    }
    if (!pending()) {
        return;
    }
    // A copy is needed because reset empties held_ and the feed calls below may fill it again.
    const std::string held = held_;
    reset();
    if (held.empty()) {
        return; // the end of an overlong sequence never came: nothing to give back
    }
    if (held.size() == 2) {
        // Esc and one character typed as one: Alt with it (Alt-[ or Alt-O).
        emit(out, char_key_word(static_cast<std::uint8_t>(held[1]), kAlt));
        return;
    }
    // A lone Esc is the key itself. With three or more bytes held, the sequence is taken as typed:
    // Esc [ 1 gives Esc, then '[' and '1' as plain characters, fed from the ground state.
    out.push_back(*key_word(Key::esc));
    for (std::size_t i = 1; i < held.size(); ++i) {
        feed(static_cast<std::uint8_t>(held[i]), out);
    }
    if (pending()) {
        timeout(out);
    }
}

} // namespace qrv::input
