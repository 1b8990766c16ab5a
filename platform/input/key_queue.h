// The keyboard buffer: BIOS key words waiting to be read, and the break flag that Ctrl-C and
// Ctrl-Break raise when they are pushed.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "platform/input/key_word.h"

namespace qrv::input {

class KeyQueue {
public:
    // Room for far more type-ahead than the BIOS buffer's 15 keys; keys beyond it are dropped.
    static constexpr std::size_t kCapacity = 64;

    // Returns false when the queue was full and the key was dropped.
    bool push(KeyWord w);
    std::optional<KeyWord> peek() const;
    std::optional<KeyWord> pop();
    bool empty() const { return keys_.empty(); }
    std::size_t size() const { return keys_.size(); }
    void clear() { keys_.clear(); }

    bool break_pending() const { return break_flag_; }
    // Returns the flag and clears it.
    bool take_break();
    void raise_break() { break_flag_ = true; }

private:
    std::deque<KeyWord> keys_;
    bool break_flag_ = false;
};

} // namespace qrv::input
