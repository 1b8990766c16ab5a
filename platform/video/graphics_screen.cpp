/*
 * Holds the picture as palette indices in one flat buffer, row after row, with the colours kept
 * apart, so that a colour can change without touching a pixel. reset() sets size, buffer and
 * palette together, and the drawing methods stay within the bounds it stored. Changes made through
 * these methods raise a version number, by which a reader can tell that the picture is newer than
 * the one it last saw.
 */
#include "platform/video/graphics_screen.h"

#include <algorithm>

namespace qrv::video {

const Palette& standard_palette() {
    static const Palette p = {{{0x00, 0x00, 0x00},
                               {0x00, 0x00, 0xAA},
                               {0x00, 0xAA, 0x00},
                               {0x00, 0xAA, 0xAA},
                               {0xAA, 0x00, 0x00},
                               {0xAA, 0x00, 0xAA},
                               {0xAA, 0x55, 0x00},
                               {0xAA, 0xAA, 0xAA},
                               {0x55, 0x55, 0x55},
                               {0x55, 0x55, 0xFF},
                               {0x55, 0xFF, 0x55},
                               {0x55, 0xFF, 0xFF},
                               {0xFF, 0x55, 0x55},
                               {0xFF, 0x55, 0xFF},
                               {0xFF, 0xFF, 0x55},
                               {0xFF, 0xFF, 0xFF}}};
    return p;
}

GraphicsScreen::GraphicsScreen() {
    reset(GraphicsGeometry{640, 480, 16, 1.0});
}

void GraphicsScreen::reset(const GraphicsGeometry& geometry) {
    geometry_ = geometry;
    // Negative sizes become 0, which leaves an empty buffer and puts every coordinate out of
    // bounds.
    geometry_.width = std::max(geometry_.width, 0);
    geometry_.height = std::max(geometry_.height, 0);
    geometry_.colours = std::clamp(geometry_.colours, 2, 16);
    pixels_.assign(
        static_cast<std::size_t>(geometry_.width) * static_cast<std::size_t>(geometry_.height), 0);
    palette_ = standard_palette();
    if (geometry_.colours == 2) {
        palette_[1] = standard_palette()[15];
    }
    ++version_;
}

std::uint8_t GraphicsScreen::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= geometry_.width || y >= geometry_.height) {
        return 0;
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(geometry_.width) +
                   static_cast<std::size_t>(x)];
}

void GraphicsScreen::set_pixel(int x, int y, std::uint8_t index) {
    if (x < 0 || y < 0 || x >= geometry_.width || y >= geometry_.height) {
        return;
    }
    // The colour count minus one serves as a bit mask, which fits counts that are powers of two:
    // with 16 colours the mask is 15, and index 17 is stored as 1.
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(geometry_.width) +
            static_cast<std::size_t>(x)] =
        static_cast<std::uint8_t>(index & (geometry_.colours - 1));
    ++version_;
}

void GraphicsScreen::fill(std::uint8_t index) {
    std::fill(pixels_.begin(), pixels_.end(),
              static_cast<std::uint8_t>(index & (geometry_.colours - 1)));
    ++version_;
}

std::span<std::uint8_t> GraphicsScreen::row(int y) {
    if (y < 0 || y >= geometry_.height) {
        return {};
    }
    // The span points into the pixel buffer, so a later reset() may leave it dangling. Values
    // written through it are not masked.
    return std::span<std::uint8_t>(pixels_).subspan(static_cast<std::size_t>(y) *
                                                        static_cast<std::size_t>(geometry_.width),
                                                    static_cast<std::size_t>(geometry_.width));
}

void GraphicsScreen::set_palette_entry(int index, Rgb colour) {
    // The bound is the palette size and not the mode's colour count, so entries beyond a
    // two-colour mode's range can be set too.
    if (index < 0 || index >= 16) {
        return;
    }
    palette_[static_cast<std::size_t>(index)] = colour;
    ++version_;
}

void GraphicsScreen::set_palette(const Palette& palette) {
    palette_ = palette;
    ++version_;
}

} // namespace qrv::video
