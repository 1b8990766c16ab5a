/*
 * Holds key words in arrival order, with a break flag beside them that has its own life: popping
 * or clearing keys leaves it raised until take_break().
 */
#include "platform/input/key_queue.h"

namespace qrv::input {

bool KeyQueue::push(KeyWord w) {
    // Comes before the capacity check, so Ctrl-C raises the flag even when the queue is full and
    // its word is dropped.
    if (w == kWordCtrlC || w == kWordCtrlBreak) {
        break_flag_ = true;
    }
    if (keys_.size() >= kCapacity) {
        return false;
    }
    keys_.push_back(w);
    return true;
}

std::optional<KeyWord> KeyQueue::peek() const {
    if (keys_.empty()) {
        return std::nullopt;
    }
    return keys_.front();
}

std::optional<KeyWord> KeyQueue::pop() {
    if (keys_.empty()) {
        return std::nullopt;
    }
    KeyWord w = keys_.front();
    keys_.pop_front();
    return w;
}

bool KeyQueue::take_break() {
    bool was = break_flag_;
    break_flag_ = false;
    return was;
}

} // namespace qrv::input
