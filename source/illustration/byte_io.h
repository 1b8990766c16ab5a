// The 32-bit arithmetic of stored amounts; their fields are read and written through
// platform/bytes/le_bytes.h (included here for the record codecs).
#pragma once

#include "platform/bytes/le_bytes.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace qrv {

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
