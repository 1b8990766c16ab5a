// The printer driver image (a .QRD file, and the body of the record QRVdrvr):
//
//   offset 0      0xE9, a near jump whose 16-bit displacement (offset 1) leads to the engine
//                 signature
//   offset 3      the 155-byte PrinterDescriptor
//   description   245 bytes: the printer's name and two lines of "More Information", each
//                 zero-terminated, one after the other
//   signature     "QRVNATIV", a format byte (1), the engine name (a length byte and 1-15
//                 characters), the engine's settings (a 16-bit length and that many bytes)
//
// The signature follows the description block directly. An image without it, or with an engine
// name that no native engine answers to, cannot be loaded.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lib/printer/printer_descriptor.h"

namespace qrv {

inline constexpr std::uint8_t kImageFirstByte = 0xE9;
inline constexpr std::size_t kImageHeadSize = 3 + kDescriptorSize; // 158
inline constexpr std::size_t kDescriptionSize = 245;
inline constexpr std::size_t kMaxEngineName = 15;
inline constexpr std::size_t kMaxEngineSettings = 1024;

struct DescriptionTexts {
    std::string name;
    std::string info1;
    std::string info2;
};

struct PrinterDriverImage {
    PrinterDescriptor descriptor;
    DescriptionTexts texts;
    std::string engine;
    std::string settings;
};

// The image bytes of a driver. The descriptor's description offset is set to follow it.
std::vector<std::uint8_t> build_driver_image(const PrinterDriverImage& image);

// The three texts of a 245-byte description block; nothing when a text is not terminated
// inside the block.
std::optional<DescriptionTexts> parse_description(std::span<const std::uint8_t> block);

// The driver of an image; nothing when the image is not one of ours or is damaged: the first
// byte, the size, the mode count (at most 9), the description offset and its texts' bounds, the
// jump and the signature are all checked.
std::optional<PrinterDriverImage> parse_driver_image(std::span<const std::uint8_t> bytes);

} // namespace qrv
