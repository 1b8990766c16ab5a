// Little-endian fields in byte buffers: the one codec of every file format of the suite.
//
// Every file is read and written field by field through these functions, never by copying
// structures. `ByteReader` walks a buffer and fails on any read past its end: the read gives 0
// (or an empty text), reads nothing, and `ok()` stays false from then on, so a caller checks
// once after a group of fields. `ByteWriter` appends to a byte vector. Text fields have a fixed
// width: reading stops at the first NUL and never leaves the field; writing keeps at most
// width - 1 characters and pads with NULs, so a written field is always terminated.
//
// The free functions read and write one field at a fixed offset of a span and check the bounds:
// a field that does not lie wholly inside the span reads as 0 and is not written. A caller that
// must tell a short record from a zero field asks `fits` first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qrv {

inline bool fits(std::size_t size, std::size_t at, std::size_t width) {
    return at <= size && width <= size - at;
}

inline std::uint16_t get_u16(std::span<const std::uint8_t> b, std::size_t at) {
    if (!fits(b.size(), at, 2)) {
        return 0;
    }
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::int16_t get_i16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int16_t>(get_u16(b, at));
}
inline std::uint32_t get_u32(std::span<const std::uint8_t> b, std::size_t at) {
    if (!fits(b.size(), at, 4)) {
        return 0;
    }
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
inline std::int32_t get_i32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(get_u32(b, at));
}
inline void put_u16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
    if (fits(b.size(), at, 2)) {
        b[at] = static_cast<std::uint8_t>(v & 0xFF);
        b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
}
inline void put_i16(std::span<std::uint8_t> b, std::size_t at, std::int16_t v) {
    put_u16(b, at, static_cast<std::uint16_t>(v));
}
inline void put_u32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    if (fits(b.size(), at, 4)) {
        for (std::size_t i = 0; i < 4; ++i) {
            b[at + i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
        }
    }
}
inline void put_i32(std::span<std::uint8_t> b, std::size_t at, std::int32_t v) {
    put_u32(b, at, static_cast<std::uint32_t>(v));
}
inline void append_u16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void append_u32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    }
}
inline void append_i16(std::vector<std::uint8_t>& b, std::int16_t v) {
    append_u16(b, static_cast<std::uint16_t>(v));
}
inline void append_i32(std::vector<std::uint8_t>& b, std::int32_t v) {
    append_u32(b, static_cast<std::uint32_t>(v));
}

// A text field of `width` bytes at `at`: the characters before the first NUL, never past the
// field or the span.
std::string get_text(std::span<const std::uint8_t> b, std::size_t at, std::size_t width);
// Writes at most width - 1 characters and NUL-pads the rest of the field (inside the span).
void put_text(std::span<std::uint8_t> b, std::size_t at, std::size_t width, std::string_view s);

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes, std::size_t at = 0);

    // False once a read or a seek went past the end.
    bool ok() const { return ok_; }
    std::size_t position() const { return at_; }
    std::size_t size() const { return bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - at_; }
    bool has(std::size_t count) const { return count <= remaining(); }

    // Moves to `at` (the end itself is allowed).
    bool seek(std::size_t at);
    bool skip(std::size_t count);

    std::uint8_t u8();
    std::uint16_t u16();
    std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32();
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    // Copies out.size() bytes; nothing when fewer are left.
    bool bytes(std::span<std::uint8_t> out);
    // The next `count` bytes in place; empty when fewer are left.
    std::span<const std::uint8_t> take(std::size_t count);
    // A text field of `width` bytes (see get_text).
    std::string text(std::size_t width);

private:
    bool fail();

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    std::size_t size() const { return out_.size(); }
    void u8(std::uint8_t v) { out_.push_back(v); }
    void u16(std::uint16_t v) { append_u16(out_, v); }
    void i16(std::int16_t v) { append_i16(out_, v); }
    void u32(std::uint32_t v) { append_u32(out_, v); }
    void i32(std::int32_t v) { append_i32(out_, v); }
    void bytes(std::span<const std::uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
    void zeros(std::size_t count) { out_.insert(out_.end(), count, 0); }
    // A text field of `width` bytes (see put_text).
    void text(std::string_view s, std::size_t width);

private:
    std::vector<std::uint8_t>& out_;
};

} // namespace qrv
