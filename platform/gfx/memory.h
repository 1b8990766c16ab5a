// The kinds of memory a virtual screen can live in, and how much of each there is.
//
// QRV_MEMORY sets what the kit finds: a comma-separated list of
//   ems | xms          that driver is present (with 4 MB free unless given: ems=BYTES)
//   none               neither EMS nor XMS
//   heap=BYTES         conventional memory left for buffers (unset: no limit)
//   disk=BYTES         disk virtual memory (unset: no limit)
// BYTES may end in K or M. Unset, QRV_MEMORY means "ems,xms". A buffer takes its size in bytes:
// width x height / 2 for 16 colours, width x height / 8 for 2 colours.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace qrv::gfx {

enum class MemoryKind { conventional = 0, ems = 1, xms = 2, disk = 3 };
const char* memory_kind_name(MemoryKind k);

struct MemoryConfig {
    bool ems = true;
    bool xms = true;
    std::size_t ems_free = 4u << 20;
    std::size_t xms_free = 4u << 20;
    std::size_t heap_free = static_cast<std::size_t>(-1);
    std::size_t disk_free = static_cast<std::size_t>(-1);
    bool operator==(const MemoryConfig&) const = default;
};

// Parses a QRV_MEMORY value; nullopt for a token it does not know (the caller keeps defaults).
std::optional<MemoryConfig> parse_memory_config(const std::string& value);
// The configuration from the environment (defaults when unset or not understood).
MemoryConfig memory_config_from_env();

class MemoryPool {
public:
    explicit MemoryPool(MemoryConfig c = {}) : cfg_(c) {}
    bool present(MemoryKind k) const;
    std::size_t free(MemoryKind k) const;
    // Reserves bytes of that kind; false when the kind is missing or too full.
    bool take(MemoryKind k, std::size_t bytes);
    void give(MemoryKind k, std::size_t bytes);
    const MemoryConfig& config() const { return cfg_; }

private:
    std::size_t& slot(MemoryKind k);
    MemoryConfig cfg_;
};

// Bytes a buffer of that size takes.
std::size_t buffer_bytes(int width, int height, int colours);

} // namespace qrv::gfx
