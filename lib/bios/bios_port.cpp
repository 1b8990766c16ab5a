/*
 * Connects the library to one machine at a time and supplies an in-memory one as the default. The
 * scroll is built on the virtual cell calls alone, so other ports can inherit it. In the memory
 * port, scripted keys sit in a queue and count as typed only once wait_event has reached them;
 * that call also moves the tick count on and gives up on a program that waits too long.
 */
#include "lib/bios/bios_port.h"

#include <algorithm>

namespace qrv::bios {

namespace {

MemoryPort& builtin_port() {
    // One object for the whole run, so going back to it with a null pointer finds its screen and
    // queue as they were left.
    static MemoryPort p;
    return p;
}

// The installed port; wiring, not state: it names which machine the library talks to, and the
// installer (a program at start, ScopedMemoryPort for a test) sets and clears it.
Port* s_port = nullptr;

} // namespace

Port& port() {
    return s_port ? *s_port : builtin_port();
}

void set_port(Port* p) {
    s_port = p;
}

void Port::scroll(int top, int left, int bottom, int right, uint8_t attr, int lines) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, kRows - 1);
    right = std::min(right, kCols - 1);
    if (top > bottom || left > right) {
        return;
    }
    const int height = bottom - top + 1;
    const uint16_t blank = static_cast<uint16_t>(attr << 8 | ' ');
    const int n = lines < 0 ? -lines : lines;
    if (lines == 0 || n >= height) {
        for (int r = top; r <= bottom; ++r) {
            for (int c = left; c <= right; ++c) {
                write_cell(r, c, blank);
            }
        }
        return;
    }
    if (lines > 0) {
        // Going from the top down reads each source row before it is overwritten; the downward
        // scroll runs from the bottom for the same reason. Rows 5 to 9 with lines = 2: row 5 takes
        // row 7, rows 8 and 9 go blank.
        for (int r = top; r <= bottom; ++r) {
            for (int c = left; c <= right; ++c) {
                write_cell(r, c, r + n <= bottom ? read_cell(r + n, c) : blank);
            }
        }
    } else {
        for (int r = bottom; r >= top; --r) {
            for (int c = left; c <= right; ++c) {
                write_cell(r, c, r - n >= top ? read_cell(r - n, c) : blank);
            }
        }
    }
}

MemoryPort::MemoryPort() : cells_(kRows * kCols, kBlankCell) {}

void MemoryPort::set_video_mode(int mode) {
    mode_ = mode;
    std::fill(cells_.begin(), cells_.end(), kBlankCell);
    row_ = col_ = 0;
}

uint16_t MemoryPort::read_cell(int row, int col) {
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) {
        return kBlankCell;
    }
    return cells_[static_cast<size_t>(row * kCols + col)];
}

void MemoryPort::write_cell(int row, int col, uint16_t cell) {
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) {
        return;
    }
    cells_[static_cast<size_t>(row * kCols + col)] = cell;
}

void MemoryPort::get_cursor(int& row, int& col) {
    row = row_;
    col = col_;
}

void MemoryPort::set_cursor(int row, int col) {
    row_ = row;
    col_ = col;
}

bool MemoryPort::key_waiting() {
    // Only the front counts: type-ahead queued behind an untyped key waits its turn.
    return !keys_.empty() && keys_.front().typed;
}

uint16_t MemoryPort::peek_key() {
    return key_waiting() ? keys_.front().word : 0;
}

uint16_t MemoryPort::read_key() {
    while (!key_waiting()) {
        wait_event();
    }
    const uint16_t word = keys_.front().word;
    keys_.pop_front();
    idle_ = 0;
    return word;
}

void MemoryPort::wait_event() {
    if (key_waiting()) {
        return;
    }
    if (on_wait) {
        on_wait();
    }
    // Checked after on_wait, so a key queued there can be typed in the same call. A key due at 5
    // with the count at 3 takes two calls to reach 5 and a third to be typed.
    if (!keys_.empty() && keys_.front().due <= ticks_) {
        keys_.front().typed = true;
        return;
    }
    // Waiting for a queued key that is not yet due does not count as idle; read_key sets the count
    // back to 0.
    if (keys_.empty() && ++idle_ > idle_limit) {
        throw KeysExhausted{};
    }
    ++ticks_;
}

void MemoryPort::tone(unsigned frequency, unsigned ticks) {
    tones_.push_back({frequency, ticks});
}

void MemoryPort::push_key(uint16_t word, uint32_t due) {
    keys_.push_back({word, due, false});
}

void MemoryPort::type_ahead(const std::string& text) {
    // The unsigned type keeps a byte such as 0xE1 at 0x00E1; sign extension would fill the scan
    // code half.
    for (unsigned char ch : text) {
        keys_.push_back({ch, 0, true});
    }
}

void MemoryPort::type(const std::string& text) {
    for (unsigned char ch : text) {
        push_key(ch);
    }
}

std::string MemoryPort::row_text(int row) const {
    std::string line;
    for (int c = 0; c < kCols; ++c) {
        line += static_cast<char>(chr(row, c));
    }
    return line;
}

std::string MemoryPort::text() const {
    std::string all;
    for (int r = 0; r < kRows; ++r) {
        all += row_text(r);
        if (r + 1 < kRows) {
            all += '\n';
        }
    }
    return all;
}

uint8_t MemoryPort::attr(int row, int col) const {
    // Indexes cells_ directly: row must be 0 to 24 and col 0 to 79.
    return static_cast<uint8_t>(cells_[static_cast<size_t>(row * kCols + col)] >> 8);
}

uint8_t MemoryPort::chr(int row, int col) const {
    return static_cast<uint8_t>(cells_[static_cast<size_t>(row * kCols + col)] & 0xFF);
}

} // namespace qrv::bios
