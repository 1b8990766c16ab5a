// PrinterDescriptor: the 155 bytes at image offset 3 of every printer driver image, read and
// written field by field (little-endian).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/printers/engine.h"

namespace qrv {

inline constexpr std::size_t kDescriptorSize = 155;
inline constexpr std::size_t kModeEntrySize = 9;
inline constexpr std::size_t kModeTableSize = 89;
inline constexpr std::size_t kMaxModes = kModeTableSize / kModeEntrySize; // 9

struct PrinterDescriptor {
    std::array<char, 9> name{};             // zero-terminated
    std::uint16_t graphics = 0;             // non-zero: bit-image graphics
    std::uint16_t hres = 0;                 // horizontal graphics dots per inch
    std::uint16_t line_dots = 0;            // dots in a full-width graphics line
    std::uint16_t cell_cpi10 = 0;           // characters per ten inches of the graphics cell
    std::uint16_t colour = 0;               // non-zero: colour printer
    std::array<std::uint16_t, 3> cpi10{};   // characters per ten inches per pitch
    std::array<std::uint16_t, 3> columns{}; // columns per line per pitch
    std::uint32_t raw_output = 0; // far address of the raw output routine (segment:offset)
    std::uint16_t description_offset = 0;
    std::uint8_t version = 0;
    std::uint8_t byte38 = 0;     // not read
    std::uint8_t vres = 0;       // vertical graphics dots per inch
    std::uint16_t work_size = 0; // bytes beyond the image (read from version 6)
    std::array<std::uint8_t, 12> unused42{};
    std::uint8_t kind = 0; // 8 or 9: no bold in pitch 2
    std::array<std::uint8_t, 5> unused55{};
    std::uint16_t raster_width_pt = 0;
    std::uint16_t page_limit = 0;
    std::uint8_t mode_count = 0; // print qualities, the raster graphics modes
    std::uint8_t planes = 0;     // bits per dot of raster output
    std::array<std::uint8_t, kModeTableSize> mode_table{};

    bool operator==(const PrinterDescriptor&) const = default;
};

// Reads the descriptor at the start of `p`; fields past the end of `p` read as 0.
PrinterDescriptor decode_descriptor(std::span<const std::uint8_t> p);
// The 155 stored bytes of `d` (the name's last byte always 0).
std::array<std::uint8_t, kDescriptorSize> encode_descriptor(const PrinterDescriptor& d);

// The built-in "DEFAULT" descriptor.
PrinterDescriptor builtin_descriptor();

// The graphics modes of the table, as many as the count says (at most 9).
std::vector<printers::PrinterGraphicsMode> descriptor_modes(const PrinterDescriptor& d);
void set_descriptor_modes(PrinterDescriptor& d,
                          const std::vector<printers::PrinterGraphicsMode>& modes);

// What an engine reads of the descriptor, with the engine's settings.
printers::EngineSetup engine_setup(const PrinterDescriptor& d, std::string settings);

} // namespace qrv
