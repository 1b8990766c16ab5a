#include "lib/help/help_directory.h"

#include "platform/bytes/le_bytes.h"

#include <array>
#include <cstring>

namespace qrv::help {

namespace {

constexpr std::uint8_t kLineFeed = 10;
// The smallest chained entry: next offset, a line feed, a 16-bit value.
constexpr std::uint64_t kMinChainedEntry = 7;

std::array<std::uint8_t, kHelpNameSize> name_field(std::string_view name) {
    std::array<std::uint8_t, kHelpNameSize> field{};
    const std::size_t n = name.size() < kHelpNameSize ? name.size() : kHelpNameSize;
    std::memcpy(field.data(), name.data(), n);
    return field;
}

// Compares the name line at `pos` with `name`; on a match returns the offset after its line feed.
std::optional<std::uint64_t> match_name_line(HelpSource& file, std::uint64_t pos,
                                             std::string_view name) {
    std::uint8_t buf[256];
    std::size_t done = 0;
    // Read the stored name in chunks of at most name.size() + 1 bytes, the longest that can match.
    while (done <= name.size()) {
        const std::size_t want = std::min(sizeof buf, name.size() + 1 - done);
        const std::size_t got = file.read_at(pos + done, std::span(buf, want));
        if (got == 0) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < got; ++i, ++done) {
            const std::uint8_t b = buf[i];
            if (done == name.size()) {
                if (b != kLineFeed) {
                    return std::nullopt;
                }
                return pos + done + 1;
            }
            const auto c = static_cast<std::uint8_t>(name[done]);
            if (b == kLineFeed || (b != c && b != '?')) {
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

// The offset after the name line that starts at `pos`, or nullopt when no line feed follows.
std::optional<std::uint64_t> skip_name_line(HelpSource& file, std::uint64_t pos) {
    std::uint8_t buf[256];
    for (;;) {
        const std::size_t got = file.read_at(pos, buf);
        if (got == 0) {
            return std::nullopt;
        }
        const void* lf = std::memchr(buf, kLineFeed, got);
        if (lf != nullptr) {
            return pos + static_cast<std::size_t>(static_cast<const std::uint8_t*>(lf) - buf) + 1;
        }
        pos += got;
    }
}

} // namespace

std::optional<HelpHeader> help_read_header(HelpSource& file) {
    std::uint8_t head[kHelpHeaderSize] = {};
    const std::size_t got = file.read_at(0, head);
    if (got < 4) {
        return std::nullopt;
    }
    HelpHeader header;
    if (head[0] == 0xFF && head[1] == 0xFF && head[2] == 0xFF && head[3] == 0xFF) {
        header.layout = HelpLayout::Hashed;
        // A hashed file cut inside its header has no directory.
        header.slot_count = got == kHelpHeaderSize ? qrv::get_u16(head, 8) : 0;
    }
    return header;
}

std::uint16_t help_hash_name(std::string_view name, std::uint16_t slot_count) {
    const auto field = name_field(name);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < kHelpNameSize; i += 4) {
        sum += qrv::get_u32(field, i);
    }
    return static_cast<std::uint16_t>(sum % slot_count);
}

std::optional<std::uint32_t> help_find_hashed(std::string_view name, const HelpHeader& header,
                                              HelpSource& file) {
    const std::uint16_t count = header.slot_count;
    if (count == 0 || name.empty()) {
        return std::nullopt;
    }
    const auto key = name_field(name);
    std::uint32_t slot = help_hash_name(name, count);
    // Chains may run on into slots past the first S (a table of S = 1 holds every name in the
    // chain of slot 0), but never past the file; a walk longer than the slots the file can hold
    // is a loop.
    const std::uint64_t room = file.size() > kHelpHeaderSize ? file.size() - kHelpHeaderSize : 0;
    const std::uint64_t max_steps = room / kHelpSlotSize;
    for (std::uint64_t step = 0; step < max_steps; ++step) {
        std::uint8_t record[kHelpSlotSize];
        if (!file.read_exact(kHelpHeaderSize + std::uint64_t{kHelpSlotSize} * slot, record)) {
            return std::nullopt;
        }
        if (std::memcmp(record, key.data(), kHelpNameSize) == 0) {
            return qrv::get_u32(record, kSlotRecordOffset);
        }
        const auto next = qrv::get_i16(record, kSlotNextOffset);
        if (next < 0) {
            return std::nullopt;
        }
        slot = static_cast<std::uint32_t>(next);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> help_find_chained(std::string_view name, HelpSource& file) {
    if (name.empty()) {
        return std::nullopt;
    }
    // Each entry takes at least kMinChainedEntry bytes, so a walk with more steps than that
    // allows has met a loop.
    const std::uint64_t max_steps = file.size() / kMinChainedEntry + 1;
    std::uint64_t entry = 0;
    for (std::uint64_t step = 0; step < max_steps; ++step) {
        const auto next = file.u32_at(entry);
        if (!next) {
            return std::nullopt;
        }
        const auto after = match_name_line(file, entry + 4, name);
        if (after) {
            std::uint64_t pos = *after;
            auto value = file.u16_at(pos);
            std::uint32_t link = *next;
            // The value 0 shares the text of the following entry, whose name line is skipped.
            while (value && *value == 0) {
                if (link == 0 || ++step >= max_steps) {
                    return std::nullopt;
                }
                const auto following = file.u32_at(link);
                const auto body = skip_name_line(file, std::uint64_t{link} + 4);
                if (!following || !body) {
                    return std::nullopt;
                }
                link = *following;
                pos = *body;
                value = file.u16_at(pos);
            }
            if (!value || pos > UINT32_MAX) {
                return std::nullopt;
            }
            return static_cast<std::uint32_t>(pos);
        }
        if (*next == 0) {
            return std::nullopt;
        }
        entry = *next;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> help_find_topic(std::string_view name, HelpSource& file) {
    const auto header = help_read_header(file);
    if (!header) {
        return std::nullopt;
    }
    if (header->layout == HelpLayout::Hashed) {
        return help_find_hashed(name, *header, file);
    }
    return help_find_chained(name, file);
}

} // namespace qrv::help
