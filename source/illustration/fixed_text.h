// A NUL-terminated text inside a fixed-width stored field. Whatever is copied in, the last byte
// stays NUL, so a text read from a file is always bounded and terminated.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qrv {

template <std::size_t N>
struct FixedText {
    static_assert(N >= 1);
    std::array<char, N> bytes{};

    std::string_view view() const {
        const auto end = std::find(bytes.begin(), bytes.end() - 1, '\0');
        return {bytes.data(), static_cast<std::size_t>(end - bytes.begin())};
    }
    std::string str() const { return std::string(view()); }
    bool empty() const { return bytes[0] == '\0'; }

    // Zero-fills the field, then copies at most N-1 characters.
    void set(std::string_view s) {
        bytes.fill('\0');
        const std::size_t n = std::min(s.size(), N - 1);
        std::copy_n(s.begin(), n, bytes.begin());
    }
    void clear() { bytes.fill('\0'); }

    // Copies raw bytes from a stored field (at most N; the rest is zeroed), then terminates.
    void load(std::span<const std::uint8_t> src) {
        bytes.fill('\0');
        const std::size_t n = std::min(src.size(), N);
        for (std::size_t i = 0; i < n; ++i) {
            bytes[i] = static_cast<char>(src[i]);
        }
        bytes[N - 1] = '\0';
    }
    // Writes the field's bytes (at most dst.size()).
    void store(std::span<std::uint8_t> dst) const {
        const std::size_t n = std::min(dst.size(), N);
        for (std::size_t i = 0; i < n; ++i) {
            dst[i] = static_cast<std::uint8_t>(bytes[i]);
        }
    }
    bool operator==(const FixedText&) const = default;
};

} // namespace qrv
