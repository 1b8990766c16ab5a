// Little-endian field access on byte buffers, for every file format of the graphics kit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qrv::gfx {

inline std::uint16_t get_u16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::int16_t get_i16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int16_t>(get_u16(b, at));
}
inline std::uint32_t get_u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
inline void put_u16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put_u32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
    }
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
// A text field of a fixed width: read up to the first NUL, never past the field.
inline std::string get_text(std::span<const std::uint8_t> b, std::size_t at, std::size_t width) {
    std::string s;
    for (std::size_t i = 0; i < width && b[at + i] != 0; ++i) {
        s.push_back(static_cast<char>(b[at + i]));
    }
    return s;
}
// Writes at most width - 1 characters and NUL-pads the rest of the field.
inline void put_text(std::vector<std::uint8_t>& b, std::size_t at, std::size_t width,
                     const std::string& s) {
    for (std::size_t i = 0; i < width; ++i) {
        b[at + i] = i + 1 < width && i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0;
    }
}

// Reads a whole host file; false when it cannot be opened or read.
bool read_host_file(const std::string& path, std::vector<std::uint8_t>& out);
// Writes a whole host file through a temporary name, so a failure leaves no half-written file.
bool write_host_file(const std::string& path, std::span<const std::uint8_t> data);

} // namespace qrv::gfx
