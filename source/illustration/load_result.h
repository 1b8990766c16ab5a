// What a reader reports. A reader never shows anything itself: where a message box belongs, the
// result carries its exact texts, and only when the caller asked for messages (an explicit
// load). While a picker builds a candidate list the caller passes Messages::Silent.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace qrv {

enum class Messages { Show, Silent };

enum class LoadStatus {
    Loaded,
    NotHandled,  // the path's extension belongs to no reader of this kind
    CannotOpen,  // the file could not be opened or read
    Missing,     // a needed block is not in the file
    Unsupported, // a block version this program does not read
    BadFormat,   // the content does not follow the format
    Damaged,     // a length, count or size that the file itself contradicts
};

// The message box a failed load shows. With wait_for_key the box has the third line
// "Press any key to continue.", sounds the error beep and waits for a key; otherwise it is the
// error box with `detail` (the system's error text, or empty) under `text`.
struct Notice {
    std::string text;
    std::string detail;
    bool wait_for_key = false;
    bool operator==(const Notice&) const = default;
};

struct LoadResult {
    LoadStatus status = LoadStatus::NotHandled;
    std::optional<Notice> notice;

    bool loaded() const { return status == LoadStatus::Loaded; }
    explicit operator bool() const { return loaded(); }

    static LoadResult ok() { return {LoadStatus::Loaded, std::nullopt}; }
    static LoadResult fail(LoadStatus s) { return {s, std::nullopt}; }
    static LoadResult fail(LoadStatus s, Messages m, Notice n) {
        if (m == Messages::Silent) {
            return {s, std::nullopt};
        }
        return {s, std::move(n)};
    }
};

} // namespace qrv

namespace qrv {
// The message of a file whose own lengths or sizes contradict it, where a format has no message
// of its own for it.
inline constexpr const char* kDamagedFileText = "The illustration file is damaged.";
} // namespace qrv
