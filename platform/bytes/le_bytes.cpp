/*
 * Implements the fixed-width text fields and the checked walk of ByteReader. Reads test has()
 * before touching the buffer, and failures end in fail(), which clears ok_ for good. The position
 * never exceeds the buffer size, which keeps remaining() from wrapping around.
 */
#include "platform/bytes/le_bytes.h"

#include <algorithm>

namespace qrv {

std::string get_text(std::span<const std::uint8_t> b, std::size_t at, std::size_t width) {
    std::string s;
    if (at >= b.size()) {
        return s;
    }
    // Limiting width to the bytes left before adding avoids an overflow of at + width.
    const std::size_t end = at + std::min(width, b.size() - at);
    for (std::size_t i = at; i < end && b[i] != 0; ++i) {
        s.push_back(static_cast<char>(b[i]));
    }
    return s;
}

void put_text(std::span<std::uint8_t> b, std::size_t at, std::size_t width, std::string_view s) {
    if (at >= b.size() || width == 0) {
        return;
    }
    const std::size_t field = std::min(width, b.size() - at);
    // Derived from the full width, not the clipped field: width 4 with 2 bytes left keeps 3
    // characters, of which 2 are stored.
    const std::size_t keep = std::min(s.size(), width - 1);
    for (std::size_t i = 0; i < field; ++i) {
        b[at + i] = i < keep ? static_cast<std::uint8_t>(s[i]) : 0;
    }
}

ByteReader::ByteReader(std::span<const std::uint8_t> bytes, std::size_t at) : bytes_(bytes) {
    seek(at);
}

// Returns false so that callers can record the failure and return in one statement.
bool ByteReader::fail() {
    ok_ = false;
    return false;
}

bool ByteReader::seek(std::size_t at) {
    if (at > bytes_.size()) {
        // A failed seek or skip parks at the end, whereas a failed read leaves the position alone.
        at_ = bytes_.size();
        return fail();
    }
    at_ = at;
    return true;
}

bool ByteReader::skip(std::size_t count) {
    if (!has(count)) {
        at_ = bytes_.size();
        return fail();
    }
    at_ += count;
    return true;
}

std::uint8_t ByteReader::u8() {
    if (!has(1)) {
        fail();
        return 0;
    }
    return bytes_[at_++];
}

std::uint16_t ByteReader::u16() {
    if (!has(2)) {
        fail();
        return 0;
    }
    const std::uint16_t v = get_u16(bytes_, at_);
    at_ += 2;
    return v;
}

std::uint32_t ByteReader::u32() {
    if (!has(4)) {
        fail();
        return 0;
    }
    const std::uint32_t v = get_u32(bytes_, at_);
    at_ += 4;
    return v;
}

bool ByteReader::bytes(std::span<std::uint8_t> out) {
    const auto in = take(out.size());
    // Comparing sizes, not testing for empty, lets a zero-length request succeed.
    if (in.size() != out.size()) {
        return false;
    }
    std::copy(in.begin(), in.end(), out.begin());
    return true;
}

std::span<const std::uint8_t> ByteReader::take(std::size_t count) {
    if (!has(count)) {
        fail();
        return {};
    }
    const auto part = bytes_.subspan(at_, count);
    at_ += count;
    return part;
}

std::string ByteReader::text(std::size_t width) {
    const auto field = take(width);
    return field.size() == width ? get_text(field, 0, width) : std::string();
}

void ByteWriter::text(std::string_view s, std::size_t width) {
    const std::size_t at = out_.size();
    // The field must exist before put_text, which writes only inside its span; the span is formed
    // after the resize, so it refers to the current storage.
    out_.resize(at + width, 0);
    put_text(out_, at, width, s);
}

} // namespace qrv
