/*
 * Rasterises lines, rectangles, ellipses and polygons into an indexed bitmap. The public methods
 * of Painter bring coordinates into range and run their drawing inside shape(), and the pixels
 * finally reach put(), which clips them. In copy mode put() writes straight to the bitmap; in XOR
 * mode it marks a mask that is applied once, when the outermost shape ends. Shapes built from
 * other shapes therefore nest freely, sharing the mask through a thread-local pointer.
 */
#include "platform/gfx/draw.h"

#include "platform/gfx/palette.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qrv::gfx {

namespace {

constexpr std::array<std::array<std::uint8_t, 8>, fill_pattern_count> patterns{{
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
}};

// Coordinates are 16-bit in the programs; clamping keeps every loop bounded.
int clamp16(int v) {
    return std::clamp(v, -32768, 32767);
}

// Collects the pixels of one XOR shape so that each is changed once.
class XorMask {
public:
    explicit XorMask(const Bitmap& bm)
        : w_(bm.width()),
          cells_(static_cast<std::size_t>(bm.width()) * static_cast<std::size_t>(bm.height()), 0) {}
    // Bit 7 records that the cell was touched, so a mark with colour 0 still differs from an
    // untouched cell. A later mark replaces an earlier one. There is no bounds check here; put()
    // has already clipped the point.
    void mark(int x, int y, std::uint8_t c) {
        cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
               static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(c | 0x80);
    }
    void apply(Bitmap& bm) const {
        for (int y = 0; y < bm.height(); ++y) {
            for (int x = 0; x < w_; ++x) {
                const std::uint8_t m =
                    cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) +
                           static_cast<std::size_t>(x)];
                if (m & 0x80) {
                    bm.set(x, y, static_cast<std::uint8_t>(bm.at(x, y) ^ (m & 0x7F)));
                }
            }
        }
    }

private:
    int w_;
    std::vector<std::uint8_t> cells_;
};

// Non-null only while an XOR shape is collecting its pixels. Being per thread, it keeps shapes
// drawn on different threads out of each other's masks.
thread_local XorMask* active_mask = nullptr;

// Runs one shape; in XOR mode through a mask.
template <typename F>
void shape(Bitmap& bm, const DrawState& st, F draw) {
    // A nested XOR shape draws into the mask that is already active; a mask of its own would be
    // applied separately and flip shared pixels twice.
    if (st.write_mode != WriteMode::xor_ || active_mask != nullptr) {
        draw();
        return;
    }
    XorMask mask(bm);
    active_mask = &mask;
    try {
        draw();
    } catch (...) {
        // The mask lives on this stack frame, so the pointer must be cleared before the exception
        // leaves it. The bitmap is unchanged then, as nothing has been applied yet.
        active_mask = nullptr;
        throw;
    }
    active_mask = nullptr;
    mask.apply(bm);
}

} // namespace

const std::array<std::uint8_t, 8>& fill_pattern_rows(int pattern) {
    return patterns[static_cast<std::size_t>(std::clamp(pattern, 0, fill_pattern_count - 1))];
}

// On other than 2-colour bitmaps just the low four bits count, so colour 17 draws as colour 1.
std::uint8_t Painter::map(int colour) const {
    return bm_.colours() == 2 ? two_colour(colour) : static_cast<std::uint8_t>(colour & 15);
}

void Painter::put(int x, int y, std::uint8_t c) {
    if (!bm_.contains(x, y)) {
        return;
    }
    if (active_mask != nullptr) {
        active_mask->mark(x, y, c);
    } else {
        bm_.set(x, y, c);
    }
}

void Painter::pixel(int x, int y, int colour) {
    shape(bm_, st_, [&] { put(x, y, map(colour)); });
}

std::uint16_t Painter::style_bits() const {
    switch (st_.line_style) {
    case LineStyle::dotted:
        return 0xCCCC;
    case LineStyle::centre:
        return 0xFC78;
    case LineStyle::dashed:
        return 0xF8F8;
    case LineStyle::user:
        return st_.user_pattern;
    case LineStyle::solid:
        break;
    }
    return 0xFFFF;
}

void Painter::line(int x1, int y1, int x2, int y2) {
    x1 = clamp16(x1);
    y1 = clamp16(y1);
    x2 = clamp16(x2);
    y2 = clamp16(y2);
    const std::uint8_t c = map(st_.colour);
    const std::uint16_t bits = style_bits();
    const int t = std::max(1, st_.thickness);
    // The pen reaches t / 2 pixels left of and above the point: thickness 3 covers x - 1 to x + 1,
    // thickness 2 covers x - 1 to x.
    const int lo = t / 2;
    shape(bm_, st_, [&] {
        // Thick lines are swept by a square pen; they always go through the mask so that an
        // XOR line changes each pixel once (the mask is only skipped in copy mode).
        const int dx = std::abs(x2 - x1);
        const int dy = -std::abs(y2 - y1);
        const int sx = x1 < x2 ? 1 : -1;
        const int sy = y1 < y2 ? 1 : -1;
        // Integer Bresenham stepping, with dx kept positive and dy negative so that one error term
        // serves every direction. From (0,0) to (4,2), err starts at 4 - 2 = 2 and the points are
        // (0,0), (1,1), (2,1), (3,2), (4,2).
        int err = dx + dy;
        int x = x1;
        int y = y1;
        for (int i = 0;; ++i) {
            // The pattern advances with each step, gaps included, and starts again after 16 steps.
            // Each line begins at bit 15, so the sides of a rectangle do not continue one
            // another's pattern.
            if (bits & (0x8000 >> (i & 15))) {
                if (t == 1) {
                    put(x, y, c);
                } else {
                    for (int py = y - lo; py < y - lo + t; ++py) {
                        for (int px = x - lo; px < x - lo + t; ++px) {
                            put(px, py, c);
                        }
                    }
                }
            }
            // Tested after painting and before stepping, so the end point is included and a line
            // of zero length still paints one point.
            if (x == x2 && y == y2) {
                break;
            }
            // Taken once before both tests, because the x step changes err and the y decision must
            // use the old value.
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
    });
}

// The pattern is anchored to the bitmap and not to the shape, so neighbouring fills join without a
// seam. At x = 10 the column is 10 & 7 = 2, which tests bit 0x20.
void Painter::span_fill(int y, int xa, int xb) {
    if (y < 0 || y >= bm_.height()) {
        return;
    }
    // Clipping both ends first keeps the loop within the bitmap's width; a span wholly outside
    // ends up with xa > xb and paints nothing.
    xa = std::max(xa, 0);
    xb = std::min(xb, bm_.width() - 1);
    const auto& rows = fill_pattern_rows(st_.fill_pattern);
    const std::uint8_t fg = map(st_.fill_colour);
    const std::uint8_t bg = map(st_.background);
    const std::uint8_t bits = rows[static_cast<std::size_t>(y & 7)];
    for (int x = xa; x <= xb; ++x) {
        put(x, y, (bits & (0x80 >> (x & 7))) ? fg : bg);
    }
}

// Opposite corners may come in either order, and both belong to the filled area.
void Painter::fill_rect(int x1, int y1, int x2, int y2) {
    x1 = clamp16(x1);
    y1 = clamp16(y1);
    x2 = clamp16(x2);
    y2 = clamp16(y2);
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    shape(bm_, st_, [&] {
        for (int y = std::max(y1, 0); y <= std::min(y2, bm_.height() - 1); ++y) {
            span_fill(y, x1, x2);
        }
    });
}

void Painter::rectangle(int x1, int y1, int x2, int y2, int mode) {
    if (x1 > x2) {
        std::swap(x1, x2);
    }
    if (y1 > y2) {
        std::swap(y1, y2);
    }
    // The fill and the four sides share this one shape. In XOR mode a corner, drawn by two sides,
    // thus flips once, and under a filled outline the border takes the line colour because it is
    // marked last.
    shape(bm_, st_, [&] {
        if (mode == filled || mode == filled_outline) {
            fill_rect(x1, y1, x2, y2);
        }
        if (mode == outline || mode == filled_outline) {
            line(x1, y1, x2, y1);
            line(x2, y1, x2, y2);
            line(x2, y2, x1, y2);
            line(x1, y2, x1, y1);
        }
    });
}

void Painter::circle(int cx, int cy, int r, int mode) {
    // With the aspect 5/12 a radius of 24 gives a vertical radius of 24 * 5 / 12 = 10, rounded
    // down. An aspect_y that is not positive leaves the two radii equal.
    const int ry = st_.aspect_y > 0 ? r * st_.aspect_x / st_.aspect_y : r;
    ellipse(cx, cy, r, ry, mode);
}

void Painter::ellipse(int cx, int cy, int rx, int ry, int mode) {
    rx = std::clamp(rx, 0, 32767);
    ry = std::clamp(ry, 0, 32767);
    cx = clamp16(cx);
    cy = clamp16(cy);
    const std::uint8_t c = map(st_.colour);
    shape(bm_, st_, [&] {
        // For every row of the ellipse, the half width at that row (pixel centres inside
        // (x/rx)^2 + (y/ry)^2 <= 1, with a half pixel of slack so small circles look round).
        std::vector<int> half(static_cast<std::size_t>(ry) + 1);
        for (int dy = 0; dy <= ry; ++dy) {
            const double fy = ry == 0 ? 0.0 : static_cast<double>(dy) / (ry + 0.5);
            // For rx = ry = 2 the widths before truncation are 2.5, 2.29 and 1.5, so half becomes
            // 2, 2, 1. The max keeps the square root's argument from going negative.
            const double w = (rx + 0.5) * std::sqrt(std::max(0.0, 1.0 - fy * fy));
            half[static_cast<std::size_t>(dy)] = std::min(rx, static_cast<int>(w));
        }
        if (mode == filled || mode == filled_outline) {
            for (int dy = -ry; dy <= ry; ++dy) {
                const int h = half[static_cast<std::size_t>(std::abs(dy))];
                span_fill(cy + dy, cx - h, cx + h);
            }
        }
        // Modes outside 1 to 3 count as outline here, whereas rectangle() draws nothing for them.
        if (mode == outline || mode == filled_outline || mode <= 0 || mode > 3) {
            // The outline: per row the pixels between this row's and the next row's half
            // width, so the curve stays closed where it runs flat.
            for (int dy = 0; dy <= ry; ++dy) {
                const int h = half[static_cast<std::size_t>(dy)];
                // The last row starts at 0, which closes the top and bottom of the curve. With
                // half widths 2, 2, 1 the rows paint x = 2, x = 2 and x = 0 to 1.
                const int inner =
                    dy == ry ? 0 : std::min(h, half[static_cast<std::size_t>(dy) + 1] + 1);
                for (int x = inner; x <= h; ++x) {
                    // One quadrant is mirrored into four. On the axes the mirrored points
                    // coincide, which the mask absorbs in XOR mode.
                    put(cx + x, cy + dy, c);
                    put(cx - x, cy + dy, c);
                    put(cx + x, cy - dy, c);
                    put(cx - x, cy - dy, c);
                }
            }
        }
    });
}

void Painter::polygon(const std::vector<int>& xy, int mode) {
    // A trailing x without its y is dropped. The early return for no points also protects the min
    // and max searches below, which need at least one element.
    const std::size_t n = xy.size() / 2;
    if (n == 0) {
        return;
    }
    std::vector<int> px(n);
    std::vector<int> py(n);
    for (std::size_t i = 0; i < n; ++i) {
        px[i] = clamp16(xy[2 * i]);
        py[i] = clamp16(xy[2 * i + 1]);
    }
    shape(bm_, st_, [&] {
        if (mode == filled || mode == filled_outline) {
            const int ymin = std::max(*std::min_element(py.begin(), py.end()), 0);
            const int ymax = std::min(*std::max_element(py.begin(), py.end()), bm_.height() - 1);
            std::vector<double> xs;
            for (int y = ymin; y <= ymax; ++y) {
                // Rows are sampled at half-integer heights while the corners are integers, so a
                // scan line never passes exactly through a corner. Each edge is then crossed or
                // not without doubt, the crossings come in pairs, and horizontal edges never reach
                // the division.
                const double sy = y + 0.5;
                xs.clear();
                for (std::size_t i = 0; i < n; ++i) {
                    const std::size_t j = (i + 1) % n;
                    const double ya = py[i];
                    const double yb = py[j];
                    if ((ya <= sy && yb > sy) || (yb <= sy && ya > sy)) {
                        xs.push_back(px[i] + (sy - ya) * (px[j] - px[i]) / (yb - ya));
                    }
                }
                std::sort(xs.begin(), xs.end());
                // Even-odd rule: the area between the 1st and 2nd crossing is inside, between the
                // 2nd and 3rd outside, so self-crossing polygons can have holes.
                for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
                    // Takes the pixels whose centres lie between the crossings: 2.0 and 6.0 give
                    // pixels 2 to 5.
                    const int xa = static_cast<int>(std::ceil(xs[k] - 0.5));
                    const int xb = static_cast<int>(std::floor(xs[k + 1] - 0.5));
                    if (xa <= xb) {
                        span_fill(y, xa, xb);
                    }
                }
            }
        }
        // Every mode but filled gets the outline, with the last point joined back to the first.
        if (mode != filled) {
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t j = (i + 1) % n;
                line(px[i], py[i], px[j], py[j]);
            }
        }
    });
}

} // namespace qrv::gfx
