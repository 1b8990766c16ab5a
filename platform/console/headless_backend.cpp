/*
 * Runs the console without a screen or keyboard: a key script supplies the input, and virtual time
 * moves only when the program waits. A key wait plays script steps until a key is in the queue,
 * the deadline is reached or the script ends; a time wait just jumps the clock. After each advance
 * the script position and clock go into the environment, where the constructor of the next
 * program's backend picks them up. Tones and snapshots are written to the snapshot folder.
 */
#include "platform/console/headless_backend.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/console/snapshot.h"
#include "platform/diagnostics/diagnostics.h"

namespace qrv::console {

namespace {

// 1 << 20 is 1,048,576 bytes. A script of exactly this size is accepted; the check runs after each
// block of up to 4096 bytes.
constexpr std::size_t kMaxScriptBytes = 1 << 20;

[[noreturn]] void fail_setting(const std::string& message) {
    diagnostics::fail(message);
}

// Makes a path absolute and writes it back into the environment, so that the next program,
// which may start in another directory, finds the same file.
std::filesystem::path absolute_setting(const char* variable, const char* value) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(value, ec);
    if (ec) {
        fail_setting(std::string(variable) + ": " + ec.message());
    }
    p = p.lexically_normal();
    ::setenv(variable, p.c_str(), 1);
    return p;
}

std::string read_script(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read the key script " + path.string());
    }
    std::string text;
    char buf[4096];
    // A short last block makes read() fail while gcount() still counts its bytes, so the second
    // test keeps the tail. A file of 5000 bytes is appended as 4096 and then 904.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxScriptBytes) {
            throw std::runtime_error("the key script " + path.string() + " is too long");
        }
    }
    return text;
}

} // namespace

HeadlessSettings HeadlessSettings::from_environment() {
    HeadlessSettings s;
    if (const char* keys = std::getenv("QRV_KEYS"); keys != nullptr && *keys != '\0') {
        s.keys = absolute_setting("QRV_KEYS", keys);
    }
    if (const char* dir = std::getenv("QRV_SNAPDIR"); dir != nullptr && *dir != '\0') {
        s.snapdir = absolute_setting("QRV_SNAPDIR", dir);
    } else {
        s.snapdir = absolute_setting("QRV_SNAPDIR", ".");
    }
    if (const char* clock = std::getenv("QRV_CLOCK"); clock != nullptr && *clock != '\0') {
        s.start = clock::parse_wall_time(clock);
        if (!s.start) {
            fail_setting(std::string("QRV_CLOCK must be YYYY-MM-DDTHH:MM:SS, not ") + clock);
        }
    }
    // An empty value is passed on here, unlike above; parse_resume turns it down later.
    if (const char* resume = std::getenv(kResumeVariable); resume != nullptr) {
        s.resume = resume;
    }
    return s;
}

// settings_ has to be declared before player_, because player_ is built from the settings already
// moved into the member.
HeadlessBackend::HeadlessBackend(ConsoleState& state, HeadlessSettings settings)
    : state_(state), settings_(std::move(settings)),
      player_(settings_.keys ? parse_key_script(read_script(*settings_.keys))
                             : std::vector<ScriptStep>{}) {
    // The id must not be empty, since parse_resume rejects an empty script. With "-", runs without
    // a script still hand on their clock.
    script_id_ = settings_.keys ? settings_.keys->string() : std::string("-");
    std::uint64_t ticks_already = 0;
    if (settings_.resume) {
        auto r = parse_resume(*settings_.resume);
        // Only the state this very script left counts.
        if (r && r->script == script_id_) {
            player_.seek(r->position);
            player_.wait_left = r->wait_left;
            ticks_already = r->virtual_ticks;
        }
    }
    clock::WallTime start = settings_.start ? *settings_.start : clock::Clock::real().wall_time();
    // A set clock starts on a full second, so repeated runs see the same times.
    start.hundredths = settings_.start ? 0 : start.hundredths;
    state_.clock = clock::Clock::virtual_time(start, ticks_already);
    on_exhausted = [this] {
        snapshot("exhausted");
        std::exit(kExitScriptExhausted);
    };
}

void HeadlessBackend::save_position() {
    // Saved after each step and not at the end, because exec replaces the process without running
    // destructors.
    ScriptResume r{player_.position(), player_.wait_left, state_.clock.ticks(), script_id_};
    ::setenv(kResumeVariable, format_resume(r).c_str(), 1);
}

void HeadlessBackend::wait(WaitKind kind, std::optional<std::uint64_t> deadline) {
    if (kind == WaitKind::time) {
        // A script wait in progress is left as it is: only key waits use it up.
        if (deadline && *deadline > state_.clock.ticks()) {
            state_.clock.advance(*deadline - state_.clock.ticks());
            save_position();
        }
        return;
    }
    while (state_.keys.empty()) {
        const std::uint64_t now = state_.clock.ticks();
        // Tested before a step is taken, so a wait that times out leaves the next step for a later
        // wait.
        if (deadline && now >= *deadline) {
            return;
        }
        if (player_.wait_left > 0) {
            std::uint64_t step = player_.wait_left;
            if (deadline) {
                // The deadline is still ahead here, so the subtraction cannot wrap. With 30 ticks
                // left in the script and a deadline 10 away, the clock moves by 10, wait_left
                // becomes 20 and the next round returns.
                step = std::min(step, *deadline - now);
            }
            state_.clock.advance(step);
            player_.wait_left -= step;
            save_position();
            continue;
        }
        // This holds for timed waits too: the run ends at once and does not idle until the
        // deadline. The return serves a handler that comes back.
        if (player_.at_end()) {
            on_exhausted();
            return;
        }
        const ScriptStep& step = player_.take();
        switch (step.kind) {
        case ScriptStep::Kind::key:
            state_.keys.push(step.key);
            break;
        case ScriptStep::Kind::wait:
            player_.wait_left = step.ticks;
            break;
        case ScriptStep::Kind::snap:
            snapshot(step.name);
            break;
        }
        save_position();
    }
}

void HeadlessBackend::log_tone(const std::optional<sound::Tone>& tone) {
    if (!tone) {
        return;
    }
    // Opened for appending and closed after each line, so programs that follow one another add to
    // the same log and exec loses no buffered text.
    const std::filesystem::path log = settings_.snapdir / "sound.log";
    if (std::FILE* f = std::fopen(log.c_str(), "a")) {
        const std::string line = sound::sound_log_line(*tone);
        std::fputs(line.c_str(), f);
        std::fclose(f);
    }
}

void HeadlessBackend::speaker(std::uint32_t frequency) {
    const std::uint64_t now = state_.clock.ticks();
    // Both calls give back the tone that has just ended, if there was one, so a tone is logged
    // with its length once it stops.
    log_tone(frequency == 0 ? tone_.off(now) : tone_.on(frequency, now));
}

void HeadlessBackend::snapshot(std::string_view name) {
    if (!valid_snapshot_name(name)) {
        std::fprintf(stderr, "headless: no snapshot under the name \"%.*s\"\n",
                     static_cast<int>(name.size()), name.data());
        return;
    }
    try {
        write_snapshot(settings_.snapdir, name, state_.video);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "headless: %s\n", e.what());
    }
}

void HeadlessBackend::finish() {
    // Ends a tone that is still sounding, so that it reaches the log.
    speaker(0);
    snapshot("exit");
}

std::unique_ptr<Backend> make_headless_backend(ConsoleState& state) {
    HeadlessSettings settings = HeadlessSettings::from_environment();
    // Copied now because settings is moved from below, and the error message still needs the path.
    const std::string script = settings.keys ? settings.keys->string() : std::string();
    try {
        return std::make_unique<HeadlessBackend>(state, std::move(settings));
    } catch (const KeyScriptError& e) {
        fail_setting("QRV_KEYS " + script + ": " + e.what());
    } catch (const std::exception& e) {
        fail_setting(e.what());
    }
}

} // namespace qrv::console
