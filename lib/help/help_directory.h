// The topic directory of a help file: which of the two layouts a file has, and where the record
// of a named topic starts.
//
// Hashed layout: a 16-byte header (0xFFFF 0xFFFF, slot count S at offset 8) followed by S slots
// of 64 bytes {name[40], -, next slot i16 at 41, record offset u32 at 43, -}; the chain of a name
// starts at its hash slot and may run on into slots after the first S. Chained layout (anything
// else): entries {next u32, name line ended by a line feed, then a topic record or the u16 value 0
// that shares the text of the entry that follows}; a "?" in a stored name matches any one
// character.
//
// Every walk is bounded by the file: slot counts of 0, chains that leave the file or loop,
// offsets past the end and endless alias runs all end in "not found".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "lib/help/help_source.h"

namespace qrv::help {

inline constexpr std::size_t kHelpHeaderSize = 16;
inline constexpr std::size_t kHelpSlotSize = 64;
inline constexpr std::size_t kHelpNameSize = 40;
inline constexpr std::size_t kSlotNextOffset = 41;
inline constexpr std::size_t kSlotRecordOffset = 43;

enum class HelpLayout { Hashed, Chained };

struct HelpHeader {
    HelpLayout layout = HelpLayout::Chained;
    std::uint16_t slot_count = 0; // hashed layout only
};

// Reads the first 16 bytes; nullopt when the file is shorter than 4 bytes. A chained file may be
// shorter than 16 bytes.
std::optional<HelpHeader> help_read_header(HelpSource& file);

// The hash slot of a name: its first 40 bytes in a zero-cleared field, summed as ten 32-bit
// little-endian words (modulo 2^32), modulo S. S must not be 0.
std::uint16_t help_hash_name(std::string_view name, std::uint16_t slot_count);

// Offset of the named topic's record in a hashed file, or nullopt.
std::optional<std::uint32_t> help_find_hashed(std::string_view name, const HelpHeader& header,
                                              HelpSource& file);

// Offset of the named topic's record in a chained file, or nullopt.
std::optional<std::uint32_t> help_find_chained(std::string_view name, HelpSource& file);

// Either layout: the offset of the topic record, or nullopt. An empty name is never found.
std::optional<std::uint32_t> help_find_topic(std::string_view name, HelpSource& file);

} // namespace qrv::help
