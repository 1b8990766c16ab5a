// Key scripts of the headless harness (QRV_KEYS): whitespace-separated tokens, '#' to the end of
// the line a comment. "text" types each character (\" and \\ inside), a key name (Enter, F1,
// C-A, ...; see platform/input/key_names.h) types that key, #N types the raw key code N, wait:N
// lets N ticks pass before the next key, snap:NAME writes a snapshot.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key_word.h"

namespace qrv::console {

struct ScriptStep {
    enum class Kind { key, wait, snap };
    Kind kind = Kind::key;
    input::KeyWord key = 0;
    std::uint32_t ticks = 0;
    std::string name;
    friend bool operator==(const ScriptStep&, const ScriptStep&) = default;
};

class KeyScriptError : public std::runtime_error {
public:
    KeyScriptError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// A snapshot name: 1-64 letters, digits, '_', '-' and '.', not "." or "..", so that it names a
// file inside the snapshot folder.
bool valid_snapshot_name(std::string_view name);

// One step per key typed. Throws KeyScriptError naming the line of the first bad token.
std::vector<ScriptStep> parse_key_script(std::string_view text);

// Plays a parsed script: the position survives exec through an environment variable, so the
// next program carries on where this one stopped.
class KeyScriptPlayer {
public:
    explicit KeyScriptPlayer(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

    bool at_end() const { return next_ >= steps_.size(); }
    // The next step, consumed. Only when !at_end().
    const ScriptStep& take() { return steps_[next_++]; }
    std::size_t position() const { return next_; }
    void seek(std::size_t position) { next_ = std::min(position, steps_.size()); }

    // Ticks still to pass from a wait:N step before the next step.
    std::uint64_t wait_left = 0;

private:
    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
};

// The carried state: "position wait_left virtual_ticks script_path".
struct ScriptResume {
    std::size_t position = 0;
    std::uint64_t wait_left = 0;
    std::uint64_t virtual_ticks = 0;
    std::string script;
    friend bool operator==(const ScriptResume&, const ScriptResume&) = default;
};
std::string format_resume(const ScriptResume& r);
std::optional<ScriptResume> parse_resume(std::string_view text);

} // namespace qrv::console
