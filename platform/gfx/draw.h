// Drawing primitives on an indexed bitmap, all clipped at the bitmap's edges.
//
// Colours are 16-colour indexes; on a 2-colour bitmap they go through two_colour(). In XOR mode
// every pixel of a shape is changed exactly once (thick lines too), so drawing the same shape
// twice restores what was there.
#pragma once

#include "platform/gfx/bitmap.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qrv::gfx {

enum class WriteMode { copy, xor_ };

// Line styles: the 16-bit pattern is repeated along the line, bit 15 first.
enum class LineStyle { solid = 0, dotted = 1, centre = 2, dashed = 3, user = 4 };

// Fill patterns, 8x8, bit 7 of a row is the leftmost dot. A dot that is set takes the fill
// colour; a clear dot takes the background colour, except that pattern 0 (empty) paints
// everything in the background colour:
//  0 empty      1 solid        2 horizontal lines   3 light slashes   4 heavy slashes
//  5 heavy backslashes  6 light backslashes  7 light hatch  8 heavy cross hatch
//  9 interleaved lines  10 50 % halftone (shadows, greyed shapes)  11 sparse dots
inline constexpr int fill_pattern_count = 12;
const std::array<std::uint8_t, 8>& fill_pattern_rows(int pattern);

// Rectangle, circle and polygon draw modes.
enum DrawMode : int { outline = 1, filled = 2, filled_outline = 3 };

struct DrawState {
    int colour = 15;      // lines and outlines
    int background = 0;   // clear screen, clear dots of fill patterns
    int fill_colour = 15; // fills
    int fill_pattern = 1; // 0..11, see above
    LineStyle line_style = LineStyle::solid;
    std::uint16_t user_pattern = 0xFFFF;
    int thickness = 1; // pen size in pixels (square pen)
    WriteMode write_mode = WriteMode::copy;
    int aspect_x = 1; // pixel aspect for circles: the y radius is r * aspect_x /
    int aspect_y = 1; // aspect_y (VGA 1/1, the 2-colour display 5/12)
    bool operator==(const DrawState&) const = default;
};

class Painter {
public:
    Painter(Bitmap& target, const DrawState& state) : bm_(target), st_(state) {}

    void pixel(int x, int y, int colour);
    void line(int x1, int y1, int x2, int y2);
    void rectangle(int x1, int y1, int x2, int y2, int mode);
    // A circle whose horizontal radius is r; the vertical one follows the pixel aspect.
    void circle(int cx, int cy, int r, int mode);
    void ellipse(int cx, int cy, int rx, int ry, int mode);
    // A closed polygon: points as x, y pairs.
    void polygon(const std::vector<int>& xy, int mode);
    // Fills r with the fill pattern (no outline).
    void fill_rect(int x1, int y1, int x2, int y2);

private:
    std::uint8_t map(int colour) const;
    void put(int x, int y, std::uint8_t c);
    void span_fill(int y, int xa, int xb);
    std::uint16_t style_bits() const;

    Bitmap& bm_;
    const DrawState& st_;
};

} // namespace qrv::gfx
