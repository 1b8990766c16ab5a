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

} // namespace qrv::bios
