#pragma once
// For tests: installs a fresh MemoryPort for the life of the object.

#include "lib/bios/bios_port.h"

namespace qrv::bios {

struct ScopedMemoryPort : MemoryPort {
    ScopedMemoryPort() { set_port(this); }
    ~ScopedMemoryPort() override { set_port(nullptr); }
    ScopedMemoryPort(const ScopedMemoryPort&) = delete;
    ScopedMemoryPort& operator=(const ScopedMemoryPort&) = delete;
};

// Key words of named keys, as the BIOS delivers them.
inline constexpr uint16_t ext(unsigned scan) {
    return static_cast<uint16_t>(scan << 8);
}

// The key words of the keys the tests press (scan code in the high byte, character in the low).
namespace key_words {
inline constexpr uint16_t kEnter = 0x1C0D;
inline constexpr uint16_t kEsc = 0x011B;
inline constexpr uint16_t kTab = 0x0F09;
inline constexpr uint16_t kBksp = 0x0E08;
inline constexpr uint16_t kShiftTab = ext(15);
inline constexpr uint16_t kF2 = ext(60);
inline constexpr uint16_t kF10 = ext(68);
inline constexpr uint16_t kHome = ext(71);
inline constexpr uint16_t kUp = ext(72);
inline constexpr uint16_t kPgUp = ext(73);
inline constexpr uint16_t kLeft = ext(75);
inline constexpr uint16_t kEnd = ext(79);
inline constexpr uint16_t kDown = ext(80);
inline constexpr uint16_t kPgDn = ext(81);
inline constexpr uint16_t kIns = ext(82);
inline constexpr uint16_t kDel = ext(83);
} // namespace key_words

} // namespace qrv::bios
