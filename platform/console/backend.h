// What a display backend implements. The console owns the machine state (screens, key buffer,
// clock); a backend shows the screens, delivers keys into the buffer, makes time pass and plays
// the speaker. Backends: "terminal" and "headless" (built in), "window" (registered by the
// program that links it). See README.md in this folder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock/tick_clock.h"
#include "platform/input/key_queue.h"
#include "platform/video/video.h"

namespace qrv::console {

// The machine state every backend works on. The console creates it with a real clock; a
// backend may replace the clock (the headless backend runs on virtual time).
struct ConsoleState {
    video::Video video;
    input::KeyQueue keys;
    clock::Clock clock = clock::Clock::real();
};

// What a wait is for. A key wait ends at the first key (or at the deadline); a time wait ends
// only at the deadline, but keys that arrive meanwhile are still put into the buffer.
enum class WaitKind { key, time };

class Backend {
public:
    virtual ~Backend() = default;

    virtual std::string_view name() const = 0;

    // Shows the screens as they are now: the text screen and its cursor in a text mode, the
    // graphics screen with its palette in a graphics mode. The console calls it before every
    // wait and poll when anything changed (video().version() moved), and when the program asks.
    // A backend sends only what differs from what it showed last.
    virtual void present() = 0;

    // Blocks until state.clock reaches the tick `deadline` or, for a key wait, until the key
    // buffer is not empty. No deadline: a key wait waits for a key however long it takes (a time
    // wait without deadline returns at once). Every key that arrives goes into state.keys. Must
    // sleep in the kernel (poll, an event wait), never spin.
    virtual void wait(WaitKind kind, std::optional<std::uint64_t> deadline) = 0;

    // Puts the keys that have already arrived into state.keys, without waiting. This is how the
    // BIOS "is a key waiting?" question is answered; it must not invent keys (the headless
    // backend types script keys only in wait()).
    virtual void poll() = 0;

    // The speaker: a square wave of `frequency` Hz from now on; 0 switches it off.
    virtual void speaker(std::uint32_t frequency) = 0;

    // Records the screen under a name (headless: files in QRV_SNAPDIR). Others ignore it.
    virtual void snapshot(std::string_view name) { (void)name; }

    // Called once when the process ends (not when it execs the next program), after the last
    // present(): restore what was changed (the terminal), write what is left (the exit
    // snapshot).
    virtual void finish() {}
};

using BackendFactory = std::function<std::unique_ptr<Backend>(ConsoleState&)>;

// Makes a backend available under a name for QRV_DISPLAY. Call it before the console is first
// used (the window backend registers itself this way). A later registration replaces an earlier.
void register_backend(std::string name, BackendFactory factory);

// The display used when QRV_DISPLAY is unset: "terminal" unless the program says otherwise
// (graphics programs choose "window"). Call before the console is first used.
void set_default_display(std::string name);

} // namespace qrv::console
