// The indexed graphics screen of the BIOS graphics modes: one byte per pixel holding a palette
// index, and the 16-entry palette that turns indices into colours. The graphics layer draws into
// it; a backend shows it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace qrv::video {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

using Palette = std::array<Rgb, 16>;

// The standard 16 colours of the colour adapters (black, blue, ... white).
const Palette& standard_palette();

// Geometry of one graphics mode.
struct GraphicsGeometry {
    int width = 0;
    int height = 0;
    int colours = 0;
    // Width over height of one pixel as shown on a 4:3 screen (640x200: 5/12 of its height).
    double pixel_aspect = 1.0;
};

class GraphicsScreen {
public:
    GraphicsScreen();

    // Reallocates for the geometry, fills with index 0 and resets the palette to the standard
    // colours (index 1 white when there are two colours).
    void reset(const GraphicsGeometry& geometry);

    const GraphicsGeometry& geometry() const { return geometry_; }
    int width() const { return geometry_.width; }
    int height() const { return geometry_.height; }
    int colours() const { return geometry_.colours; }

    // Pixel access, clipped: reads outside give 0, writes outside are dropped. Written indices are
    // masked to the mode's colour count.
    std::uint8_t pixel(int x, int y) const;
    void set_pixel(int x, int y, std::uint8_t index);
    void fill(std::uint8_t index);

    // Row-major pixels for drawing code that works on whole rows. After writing through it, call
    // touch() so that the change is shown.
    std::span<std::uint8_t> pixels() { return pixels_; }
    std::span<const std::uint8_t> pixels() const { return pixels_; }
    std::span<std::uint8_t> row(int y);

    const Palette& palette() const { return palette_; }
    void set_palette_entry(int index, Rgb colour);
    void set_palette(const Palette& palette);

    void touch() { ++version_; }
    std::uint64_t version() const { return version_; }

private:
    GraphicsGeometry geometry_;
    std::vector<std::uint8_t> pixels_;
    Palette palette_{};
    std::uint64_t version_ = 0;
};

} // namespace qrv::video
