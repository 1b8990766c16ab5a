// The terminal backend: the text screen shown on the controlling terminal (its own handle on
// /dev/tty, since the programs reopen standard output and error on "nul"), keys read from it in
// raw mode, the speaker as the bell. The terminal is put back as it was at every exit, crash and
// fatal signal; an exec hands the raw terminal on to the next program, which puts it back.
#pragma once

#include <termios.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/backend.h"
#include "platform/console/terminal_renderer.h"
#include "platform/input/key_decoder.h"
#include "platform/sound/speaker.h"

namespace qrv::console {

struct TerminalOptions {
    int fd = -1;               // the terminal; the backend takes it over and closes it
    bool own_signals = true;   // install the restoring signal handlers
    TerminalFeatures features; // from terminfo by default
    sound::BellPolicy bell = sound::BellPolicy::bell;
    std::optional<TerminalGeometry> fixed_size; // instead of asking the terminal
};

// The environment variable that hands the terminal's original settings on across exec.
inline constexpr const char* kTerminalStateVariable = "QRV_TERMINAL_STATE";

// The terminal settings as text (field by field, hex) and back.
std::string format_termios(const termios& t);
std::optional<termios> parse_termios(const std::string& text);
// The raw mode: no echo, no line editing, no signals from keys, XON/XOFF, discard and
// literal-next off, 8-bit characters, reads that return at once.
termios raw_termios(const termios& original);

class TerminalBackend : public Backend {
public:
    // Throws std::runtime_error when fd is no terminal.
    TerminalBackend(ConsoleState& state, TerminalOptions options);
    ~TerminalBackend() override;

    std::string_view name() const override { return "terminal"; }
    void present() override;
    void wait(WaitKind kind, std::optional<std::uint64_t> deadline) override;
    void poll() override;
    void speaker(std::uint32_t frequency) override;
    void finish() override;

    std::uint64_t bytes_written() const { return bytes_written_; }

private:
    void write_all(const std::string& bytes);
    TerminalGeometry size() const;
    // Reads what is there (waiting up to timeout_ns, -1 for ever) and decodes it.
    void read_input(long long timeout_ns);
    void deliver(const std::vector<input::KeyWord>& words);
    void handle_signal_flags();

    ConsoleState& state_;
    TerminalOptions options_;
    int fd_;
    termios original_{};
    TerminalRenderer renderer_;
    input::KeyDecoder decoder_;
    std::uint64_t last_byte_ns_ = 0;
    std::uint64_t bytes_written_ = 0;
    bool finished_ = false;
};

std::unique_ptr<Backend> make_terminal_backend(ConsoleState& state);

} // namespace qrv::console
