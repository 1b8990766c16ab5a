/*
 * Keeps account of how much of each memory kind is left; it allocates nothing itself. A
 * MemoryConfig comes from the environment text or from the defaults, and MemoryPool holds a copy
 * whose free amounts go down with take and up with give. The largest size_t value marks a kind
 * without limit, and such an amount is never changed.
 */
#include "platform/gfx/memory.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace qrv::gfx {

const char* memory_kind_name(MemoryKind k) {
    switch (k) {
    case MemoryKind::ems:
        return "EMS";
    case MemoryKind::xms:
        return "XMS";
    case MemoryKind::disk:
        return "disk";
    case MemoryKind::conventional:
        break;
    }
    return "conventional";
}

namespace {

// Accepts digits with an optional K or M: "4k" gives 4096, while "K" alone is refused. The limit
// of 12 digits keeps even the largest number times 1 M within a 64-bit size_t.
std::optional<std::size_t> parse_bytes(std::string s) {
    if (s.empty()) {
        return std::nullopt;
    }
    std::size_t mult = 1;
    const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(s.back())));
    if (last == 'K' || last == 'M') {
        mult = last == 'K' ? 1024 : 1024 * 1024;
        s.pop_back();
    }
    if (s.empty() || s.size() > 12) {
        return std::nullopt;
    }
    std::size_t v = 0;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        v = v * 10 + static_cast<std::size_t>(c - '0');
    }
    return v * mult;
}

} // namespace

// Both drivers start as absent, so "heap=64K" alone, or an empty value, leaves neither present.
// Tokens apply from left to right: "ems,none" ends with none, "none,ems" with EMS. One bad token
// refuses the whole value.
std::optional<MemoryConfig> parse_memory_config(const std::string& value) {
    MemoryConfig c;
    c.ems = false;
    c.xms = false;
    std::stringstream in(value);
    std::string tok;
    while (std::getline(in, tok, ',')) {
        for (char& ch : tok) {
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        const std::size_t eq = tok.find('=');
        const std::string key = tok.substr(0, eq);
        std::optional<std::size_t> amount;
        if (eq != std::string::npos) {
            amount = parse_bytes(tok.substr(eq + 1));
            if (!amount) {
                return std::nullopt;
            }
        }
        if (key == "ems") {
            c.ems = true;
            // Without an amount the default of 4 MB stays.
            c.ems_free = amount.value_or(c.ems_free);
        } else if (key == "xms") {
            c.xms = true;
            c.xms_free = amount.value_or(c.xms_free);
        } else if (key == "none" && !amount) {
            c.ems = false;
            c.xms = false;
        } else if (key == "heap" && amount) {
            c.heap_free = *amount;
        } else if (key == "disk" && amount) {
            // Empty tokens, as in "ems,,xms", are skipped. Spaces are not trimmed, so " xms" is
            // unknown, as are "heap" without an amount and "none" with one.
            c.disk_free = *amount;
        } else if (!key.empty()) {
            return std::nullopt;
        }
    }
    return c;
}

MemoryConfig memory_config_from_env() {
    const char* v = std::getenv("QRV_MEMORY");
    // An unset variable must be caught here, because a std::string cannot be made from a null
    // pointer.
    if (v == nullptr) {
        return MemoryConfig{};
    }
    return parse_memory_config(v).value_or(MemoryConfig{});
}

bool MemoryPool::present(MemoryKind k) const {
    switch (k) {
    case MemoryKind::ems:
        return cfg_.ems;
    case MemoryKind::xms:
        return cfg_.xms;
    default:
        return true;
    }
}

// Gives the amount to read or change without asking whether the kind is present; free and take ask
// first.
std::size_t& MemoryPool::slot(MemoryKind k) {
    switch (k) {
    case MemoryKind::ems:
        return cfg_.ems_free;
    case MemoryKind::xms:
        return cfg_.xms_free;
    case MemoryKind::disk:
        return cfg_.disk_free;
    case MemoryKind::conventional:
        break;
    }
    return cfg_.heap_free;
}

std::size_t MemoryPool::free(MemoryKind k) const {
    if (!present(k)) {
        return 0;
    }
    // The cast only reaches the non-const slot; the amount is read, not changed.
    return const_cast<MemoryPool*>(this)->slot(k);
}

// A request for exactly what is left succeeds and leaves 0. A refusal changes nothing.
bool MemoryPool::take(MemoryKind k, std::size_t bytes) {
    if (!present(k)) {
        return false;
    }
    std::size_t& s = slot(k);
    if (s == static_cast<std::size_t>(-1)) {
        return true;
    }
    if (bytes > s) {
        return false;
    }
    s -= bytes;
    return true;
}

// Callers should return just what take granted, as the pool does not remember the starting amount.
void MemoryPool::give(MemoryKind k, std::size_t bytes) {
    std::size_t& s = slot(k);
    if (s != static_cast<std::size_t>(-1)) {
        s += bytes;
    }
}

// Rounds up to whole bytes over the whole picture, not per row: 3 x 3 pixels take 5 bytes in 16
// colours and 2 bytes in 2 colours. A negative side counts as 0.
std::size_t buffer_bytes(int width, int height, int colours) {
    const std::size_t px = static_cast<std::size_t>(width > 0 ? width : 0) *
                           static_cast<std::size_t>(height > 0 ? height : 0);
    return colours == 2 ? (px + 7) / 8 : (px + 1) / 2;
}

} // namespace qrv::gfx
