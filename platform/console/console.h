// The console: the BIOS-level screen, keyboard, clock and speaker services of the program,
// shown through one backend chosen by QRV_DISPLAY ("terminal", "window" or "headless").
//
//   auto& con = qrv::console::Console::instance();
//   con.video().text().write_char_attr('A', 0x1F);
//   qrv::input::KeyWord k = con.read_key();
//
// Single-threaded. Screen writes go straight into video(); they are shown before the program
// next waits or polls the keyboard (or at present()).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/console/backend.h"
#include "platform/input/key_word.h"

namespace qrv::console {

class Console {
public:
    // The process's console, created on first use with the backend QRV_DISPLAY names. An unknown
    // or unavailable display ends the program with a message and exit code 3.
    static Console& instance();

    // A console of its own on the given backend (tests; the instance above is made this way).
    // With `inherit_screen` the video memory is the process's shared one, which the program
    // before (across exec) left and the next program will find.
    explicit Console(const BackendFactory& factory, bool inherit_screen = false);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    video::Video& video() { return state_.video; }
    std::string_view backend_name() const { return backend_->name(); }
    Backend& backend() { return *backend_; }

    // Shows whatever changed now.
    void present();

    // Keyboard (BIOS keyboard service). peek_key answers "is a key waiting?" with the word, and
    // never waits; read_key takes the next key, waiting for one when none is there.
    std::optional<input::KeyWord> peek_key();
    input::KeyWord read_key();
    // Waits until a key is waiting (true) or `ticks` ticks have passed (false); no limit waits
    // for a key. Reads nothing. wait_key(1) is "a key or the next tick change".
    bool wait_key(std::optional<std::uint32_t> ticks = std::nullopt);
    // The break flag that Ctrl-C and Ctrl-Break raise. Both first take in the keys that have
    // arrived (and show what changed), so a long job that only checks for a break still notices
    // a Ctrl-C typed meanwhile and keeps its screen up to date.
    bool break_pending();
    bool take_break();

    // Clock. ticks() counts from the console's start; bios_tick_count() is the tick count since
    // midnight; wait_ticks sleeps until n more ticks have passed (keys typed meanwhile are kept).
    std::uint64_t ticks() const { return state_.clock.ticks(); }
    std::uint32_t bios_tick_count() const { return state_.clock.bios_tick_count(); }
    clock::WallTime wall_time() const { return state_.clock.wall_time(); }
    void wait_ticks(std::uint32_t n);

    // Speaker. beep is on, wait_ticks(ticks), off. tone starts a tone that ends by itself after
    // `ticks` ticks: the console switches it off in the first wait, poll or break check that
    // reaches its end (a wait is split there), or when another tone or speaker call comes.
    void speaker_on(std::uint32_t frequency);
    void speaker_off();
    void beep(std::uint32_t frequency, std::uint32_t ticks);
    void tone(std::uint32_t frequency, std::uint32_t ticks);

    // Console output (the CON device): each byte through the text screen's teletype (CR, LF and
    // BS move the cursor, the page scrolls at the bottom), BEL as a short tone.
    void write_teletype(std::string_view bytes);
    static constexpr std::uint32_t kBellFrequency = 896;
    static constexpr std::uint32_t kBellTicks = 9;

    // Records the screen under a name (headless runs write snapshot files; others do nothing).
    void snapshot(std::string_view name);

    // Runs the backend's end of process work once (restore the terminal, write the exit
    // snapshot). The instance does this at exit by itself.
    void finish();

private:
    void present_if_changed();
    void end_tone_if_due();
    void backend_wait(WaitKind kind, std::optional<std::uint64_t> deadline);

    ConsoleState state_;
    std::unique_ptr<Backend> backend_;
    std::uint64_t presented_version_ = ~std::uint64_t{0};
    bool finished_ = false;
    std::optional<std::uint64_t> tone_end_;
};

} // namespace qrv::console
