// GIF pictures (through giflib): the first image of a file, read into a 2- or 16-colour bitmap.
#pragma once

#include "platform/gfx/bitmap.h"
#include "platform/gfx/palette.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qrv::gfx {

// The image types a picture header reports: 1 = 2 colours (a buffer of width x height / 8
// bytes), 4 = 16 colours (width x height / 2 bytes), 8 = 256 colours (not drawable by the kit).
enum GifImageType : int { gif_2_colour = 1, gif_16_colour = 4, gif_256_colour = 8 };

struct GifInfo {
    int screen_width = 0;
    int screen_height = 0;
    int left = 0; // the first image's place on the logical screen
    int top = 0;
    int width = 0;
    int height = 0;
    int type = gif_16_colour;
    int colours = 16; // entries in the colour map used by the image
    Palette palette{};
    // Bytes of a kit buffer for this image: width x height x bits per pixel / 8, in 32 bits.
    std::uint32_t buffer_size() const;
};

inline constexpr int gif_max_side = 4096;

// Reads the header of the first image (no pixel data): ok or err_bad_file.
int read_gif_info(std::span<const std::uint8_t> data, GifInfo& out);
// Decodes the first image into a bitmap of its size: 2 colours for type 1, 16 for type 4.
// Type 8 is err_unsupported.
int decode_gif(std::span<const std::uint8_t> data, Bitmap& out, GifInfo* info = nullptr);
// Encodes a bitmap as a GIF with a 2- or 16-entry colour map.
std::vector<std::uint8_t> encode_gif(const Bitmap& bm, const Palette& palette);

} // namespace qrv::gfx
