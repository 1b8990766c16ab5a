// Turns the bytes a terminal sends into BIOS key words. A pure state machine: bytes go in, words
// come out, and the caller says when the input has gone quiet (timeout()), which is how a lone
// Esc is told apart from the start of an escape sequence.
//
// Understood: printable ASCII and control codes (Backspace as 8 whether 8 or 127 arrives), the
// xterm CSI and SS3 sequences for arrows, Home, End, PgUp, PgDn, Ins, Del and F1-F12 with their
// Shift/Alt/Ctrl modifier parameter, the rxvt modifier finals, the Linux console's F1-F5
// (ESC [ [ A-E), Shift-Tab (ESC [ Z), Alt with a character as an Esc prefix. Complete sequences
// that mean no key (mouse, focus, paste brackets, unknown finals) are dropped. Bytes of UTF-8
// characters beyond ASCII are dropped.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/input/key_word.h"

namespace qrv::input {

class KeyDecoder {
public:
    // How long the input must stay quiet before a held Esc counts as the Esc key.
    static constexpr int kEscTimeoutMs = 40;

    void feed(std::uint8_t byte, std::vector<KeyWord>& out);
    void feed(std::span<const std::uint8_t> bytes, std::vector<KeyWord>& out);
    // The input went quiet: a held Esc is the Esc key, Esc with one character is Alt with it,
    // and a longer unfinished sequence gives Esc followed by its other bytes as ordinary keys.
    void timeout(std::vector<KeyWord>& out);
    // True while bytes are held that the next byte or a timeout decides.
    bool pending() const;

private:
    enum class State { ground, esc, csi, csi_skip, csi_linux, ss3, utf8 };
    static constexpr std::size_t kMaxParams = 16;

    void ground(std::uint8_t byte, std::vector<KeyWord>& out);
    void finish_csi(std::uint8_t final_byte, std::vector<KeyWord>& out);
    void finish_ss3(std::uint8_t final_byte, std::vector<KeyWord>& out);
    void reset();

    State state_ = State::ground;
    int utf8_left_ = 0;
    std::string held_; // the bytes of the unfinished sequence, Esc first
};

} // namespace qrv::input
