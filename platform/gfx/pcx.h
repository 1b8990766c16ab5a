// PCX pictures: 16 colours in four bit planes and 2 colours in one plane, run-length encoded.
// The header's Xmin and Ymin give the picture's own place on the screen.
#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/gfx/palette.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qrv::gfx {

inline constexpr std::size_t pcx_header_size = 128;

struct PcxHeader {
    std::uint8_t manufacturer = 10;
    std::uint8_t version = 5;
    std::uint8_t encoding = 1;
    std::uint8_t bits_per_pixel = 1;
    std::int16_t xmin = 0;
    std::int16_t ymin = 0;
    std::int16_t xmax = 0;
    std::int16_t ymax = 0;
    std::uint16_t hdpi = 0;
    std::uint16_t vdpi = 0;
    Palette palette{};
    std::uint8_t planes = 4;
    std::uint16_t bytes_per_line = 0;
    std::uint16_t palette_info = 1;

    int width() const { return xmax - xmin + 1; }
    int height() const { return ymax - ymin + 1; }
    int colours() const { return planes == 1 ? 2 : 16; }
    bool operator==(const PcxHeader&) const = default;
};

// Largest picture side the reader accepts.
inline constexpr int pcx_max_side = 4096;

// Reads and checks the 128-byte header; ok, or err_bad_file when it is not a PCX picture the
// kit reads (1 bit per pixel in 1 or 4 planes, run-length encoded, a sane size).
int parse_pcx_header(std::span<const std::uint8_t> data, PcxHeader& out);
std::vector<std::uint8_t> serialise_pcx_header(const PcxHeader& h);

// Decodes a whole PCX file into a bitmap of its size (2 or 16 colours). A stream that ends early
// is err_bad_file and leaves out untouched.
int decode_pcx(std::span<const std::uint8_t> data, Bitmap& out, PcxHeader* header = nullptr);

// Encodes a bitmap as a PCX file placed at (x, y): four planes for a 16-colour bitmap, one for a
// 2-colour bitmap.
std::vector<std::uint8_t> encode_pcx(const Bitmap& bm, const Palette& palette, int x = 0,
                                     int y = 0);

} // namespace qrv::gfx
