// The headless backend of the test harness: renders into memory only, types the key script
// (QRV_KEYS) when the program waits for a key, runs on virtual time, writes snapshots and the
// sound log into QRV_SNAPDIR. See README.md for the whole contract.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/console/backend.h"
#include "platform/console/key_script.h"
#include "platform/sound/speaker.h"

namespace qrv::console {

// Where a headless run reads and writes; normally taken from the environment.
struct HeadlessSettings {
    std::optional<std::filesystem::path> keys;  // QRV_KEYS
    std::filesystem::path snapdir = ".";        // QRV_SNAPDIR
    std::optional<clock::WallTime> start;       // QRV_CLOCK
    std::optional<std::string> resume;          // QRV_KEYS_STATE, left by the program before
    static HeadlessSettings from_environment(); // exits with a message on a bad setting
};

// The environment variable that carries the script position across exec.
inline constexpr const char* kResumeVariable = "QRV_KEYS_STATE";
// The exit code of a run whose script ran out while the program waited for a key.
inline constexpr int kExitScriptExhausted = 97;

class HeadlessBackend : public Backend {
public:
    // Throws KeyScriptError or std::runtime_error for a bad or unreadable script.
    HeadlessBackend(ConsoleState& state, HeadlessSettings settings);

    std::string_view name() const override { return "headless"; }
    void present() override {}
    void wait(WaitKind kind, std::optional<std::uint64_t> deadline) override;
    void poll() override {}
    void speaker(std::uint32_t frequency) override;
    void snapshot(std::string_view name) override;
    void finish() override;

    // What happens when the script runs out during a key wait; by default the "exhausted"
    // snapshot and exit code 97. Tests replace it with one that throws.
    std::function<void()> on_exhausted;

private:
    void save_position();
    void log_tone(const std::optional<sound::Tone>& tone);

    ConsoleState& state_;
    HeadlessSettings settings_;
    KeyScriptPlayer player_;
    std::string script_id_;
    sound::ToneTracker tone_;
};

std::unique_ptr<Backend> make_headless_backend(ConsoleState& state);

} // namespace qrv::console
