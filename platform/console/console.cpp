/*
 * Chooses a display backend by name and runs screen output, key input and sound through it. The
 * single console is made on first use, so backends and the default display must be registered
 * before that. Waits and key checks first present a changed screen, then let the backend collect
 * keys into the shared state. A timed tone has no timer of its own: it is switched off when a
 * later console call finds its end tick reached.
 */
#include "platform/console/console.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/console/builtin_backends.h"
#include "platform/console/headless_backend.h"
#include "platform/diagnostics/diagnostics.h"
#include "platform/video/shared_video.h"

namespace qrv::console {

namespace {

struct Registry {
    std::map<std::string, BackendFactory, std::less<>> factories;
    std::string default_display = "terminal";
};

// Never destroyed: the exit routines of a program that ends early may still ask for a console.
Registry& registry() {
    // Built on the first call, so a backend can register itself before main() whatever the order
    // of static initialisation.
    static Registry& r = *[] {
        auto* fresh = new Registry;
        fresh->factories["headless"] = make_headless_backend;
        register_builtin_backends(fresh->factories);
        return fresh;
    }();
    return r;
}

Console* g_instance = nullptr;

void finish_instance() {
    if (g_instance != nullptr) {
        g_instance->finish();
    }
}

} // namespace

void register_backend(std::string name, BackendFactory factory) {
    registry().factories[std::move(name)] = std::move(factory);
}

void set_default_display(std::string name) {
    registry().default_display = std::move(name);
}

Console& Console::instance() {
    if (g_instance == nullptr) {
        const char* env = std::getenv("QRV_DISPLAY");
        // An empty QRV_DISPLAY counts as unset.
        std::string name = env != nullptr && *env != '\0' ? env : registry().default_display;
        auto it = registry().factories.find(name);
        if (it == registry().factories.end()) {
            std::string known;
            for (const auto& [display, factory] : registry().factories) {
                known += (known.empty() ? "" : ", ") + display;
            }
            // The call must not return, because the iterator used below would be the end of the
            // map.
            diagnostics::fail("QRV_DISPLAY: this program has no display \"" + name + "\" (it has " +
                              known + ")");
        }
        // Never destroyed: exit routines of the program may still use the screen after the
        // console has finished.
        g_instance = new Console(it->second, true);
        // The instance is never deleted, so this handler takes the place of its destructor. Exit
        // handlers run in reverse order of registration, so those registered before the first use
        // of the console run after it has finished.
        std::atexit(finish_instance);
    }
    return *g_instance;
}

Console::Console(const BackendFactory& factory, bool inherit_screen) {
    if (inherit_screen) {
        if (video::VideoMemory* memory = video::shared_video_memory()) {
            // The shared screen is attached before the factory runs, so the backend starts with
            // the inherited contents.
            state_.video.attach(memory);
        }
    }
    backend_ = factory(state_);
}

Console::~Console() {
    finish();
}

void Console::present_if_changed() {
    if (finished_) {
        return;
    }
    // The version is read before presenting, so a change made during present() is picked up by the
    // next call.
    const std::uint64_t v = state_.video.version();
    if (v != presented_version_) {
        backend_->present();
        presented_version_ = v;
    }
}

void Console::present() {
    if (finished_) {
        return;
    }
    backend_->present();
    presented_version_ = state_.video.version();
}

void Console::end_tone_if_due() {
    if (tone_end_ && state_.clock.ticks() >= *tone_end_) {
        tone_end_.reset();
        backend_->speaker(0);
    }
}

void Console::backend_wait(WaitKind kind, std::optional<std::uint64_t> deadline) {
    // A tone that ends before the wait does is switched off on the way.
    while (tone_end_ && (!deadline || *deadline > *tone_end_)) {
        backend_->wait(kind, tone_end_);
        end_tone_if_due();
        if (kind == WaitKind::key && !state_.keys.empty()) {
            return;
        }
    }
    backend_->wait(kind, deadline);
    end_tone_if_due();
}

std::optional<input::KeyWord> Console::peek_key() {
    end_tone_if_due();
    present_if_changed();
    if (state_.keys.empty()) {
        backend_->poll();
    }
    return state_.keys.peek();
}

input::KeyWord Console::read_key() {
    // A wait may come back without a key, so it is repeated until one is there; only then is the
    // pop below valid.
    while (!wait_key()) {
    }
    return *state_.keys.pop();
}

bool Console::wait_key(std::optional<std::uint32_t> ticks) {
    present_if_changed();
    // Keys that have already arrived are collected first, so the call returns at once without a
    // wait when there is one.
    if (state_.keys.empty()) {
        backend_->poll();
    }
    if (!state_.keys.empty()) {
        return true;
    }
    std::optional<std::uint64_t> deadline;
    if (ticks) {
        deadline = state_.clock.ticks() + *ticks;
    }
    backend_wait(WaitKind::key, deadline);
    return !state_.keys.empty();
}

bool Console::break_pending() {
    end_tone_if_due();
    present_if_changed();
    // Polls even when keys are queued, unlike peek_key, so that a break arriving behind unread
    // keys is noticed.
    backend_->poll();
    return state_.keys.break_pending();
}

bool Console::take_break() {
    end_tone_if_due();
    present_if_changed();
    backend_->poll();
    return state_.keys.take_break();
}

void Console::wait_ticks(std::uint32_t n) {
    present_if_changed();
    backend_wait(WaitKind::time, state_.clock.ticks() + n);
}

void Console::speaker_on(std::uint32_t frequency) {
    present_if_changed();
    // Forgets the end of an earlier tone, which would otherwise cut the new sound short.
    tone_end_.reset();
    backend_->speaker(frequency);
}

void Console::speaker_off() {
    tone_end_.reset();
    backend_->speaker(0);
}

void Console::tone(std::uint32_t frequency, std::uint32_t ticks) {
    speaker_on(frequency);
    // Set after speaker_on, which clears it. The call returns while the tone sounds; with 0 ticks
    // the next line silences it immediately.
    tone_end_ = state_.clock.ticks() + ticks;
    end_tone_if_due();
}

void Console::write_teletype(std::string_view bytes) {
    for (char c : bytes) {
        if (c == '\a') {
            tone(kBellFrequency, kBellTicks);
        } else {
            // The cast keeps bytes above 127 positive where char is signed. The text is shown at
            // the next present, which a bell in the same string also triggers.
            state_.video.text().write_teletype(static_cast<std::uint8_t>(c));
        }
    }
}

// Unlike tone(), this blocks until the sound is over.
void Console::beep(std::uint32_t frequency, std::uint32_t ticks) {
    speaker_on(frequency);
    wait_ticks(ticks);
    speaker_off();
}

void Console::snapshot(std::string_view name) {
    backend_->snapshot(name);
}

void Console::finish() {
    if (finished_) {
        return;
    }
    // Must come before the flag is set, since a finished console presents nothing more. The flag
    // in turn makes a second call, from the destructor or the exit handler, do nothing.
    present_if_changed();
    finished_ = true;
    backend_->finish();
}

} // namespace qrv::console
