// Little-endian field access over byte buffers. Stored records are read and written field by
// field through these helpers, never by copying structs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qrv {

inline std::uint16_t get_u16(std::span<const std::uint8_t> b, std::size_t off) {
    return static_cast<std::uint16_t>(b[off] | (b[off + 1] << 8));
}
inline std::int16_t get_i16(std::span<const std::uint8_t> b, std::size_t off) {
    return static_cast<std::int16_t>(get_u16(b, off));
}
inline std::uint32_t get_u32(std::span<const std::uint8_t> b, std::size_t off) {
    return static_cast<std::uint32_t>(b[off]) | (static_cast<std::uint32_t>(b[off + 1]) << 8) |
           (static_cast<std::uint32_t>(b[off + 2]) << 16) |
           (static_cast<std::uint32_t>(b[off + 3]) << 24);
}
inline std::int32_t get_i32(std::span<const std::uint8_t> b, std::size_t off) {
    return static_cast<std::int32_t>(get_u32(b, off));
}
inline void put_u16(std::span<std::uint8_t> b, std::size_t off, std::uint16_t v) {
    b[off] = static_cast<std::uint8_t>(v & 0xFF);
    b[off + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put_i16(std::span<std::uint8_t> b, std::size_t off, std::int16_t v) {
    put_u16(b, off, static_cast<std::uint16_t>(v));
}
inline void put_u32(std::span<std::uint8_t> b, std::size_t off, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[off + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
    }
}
inline void put_i32(std::span<std::uint8_t> b, std::size_t off, std::int32_t v) {
    put_u32(b, off, static_cast<std::uint32_t>(v));
}

// 32-bit sums as the stored amounts are added: they wrap instead of overflowing.
inline std::int32_t wrap32(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}
inline std::int32_t add32(std::int32_t a, std::int32_t b) {
    return wrap32(static_cast<std::int64_t>(a) + b);
}
inline std::int32_t sub32(std::int32_t a, std::int32_t b) {
    return wrap32(static_cast<std::int64_t>(a) - b);
}

} // namespace qrv
