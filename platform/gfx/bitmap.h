// An indexed bitmap: one byte per pixel holding a palette index. A 16-colour bitmap holds
// 0..15, a 2-colour bitmap 0..1. Every screen, virtual screen and picture of the kit is one.
#pragma once

#include <cstdint>
#include <vector>

namespace qrv::gfx {

// A rectangle with inclusive corners, as the kit's callers give them.
struct Rect {
    int x1 = 0;
    int y1 = 0;
    int x2 = -1;
    int y2 = -1;
    int width() const { return x2 - x1 + 1; }
    int height() const { return y2 - y1 + 1; }
    bool empty() const { return x2 < x1 || y2 < y1; }
    bool operator==(const Rect&) const = default;
};

// The intersection of two rectangles (empty when they do not meet).
Rect intersect(const Rect& a, const Rect& b);

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, int colours = 16);

    int width() const { return width_; }
    int height() const { return height_; }
    int colours() const { return colours_; }
    Rect bounds() const { return Rect{0, 0, width_ - 1, height_ - 1}; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Unchecked access; callers clip first.
    std::uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }
    void set(int x, int y, std::uint8_t c) { pixels_[index(x, y)] = c; }
    // Checked access: outside pixels read as 0 and are not written.
    std::uint8_t get(int x, int y) const { return contains(x, y) ? at(x, y) : 0; }
    void plot(int x, int y, std::uint8_t c) {
        if (contains(x, y)) {
            set(x, y, c);
        }
    }

    std::uint8_t* row(int y) { return pixels_.data() + index(0, y); }
    const std::uint8_t* row(int y) const { return pixels_.data() + index(0, y); }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    void clear(std::uint8_t c);
    // Fills the part of r that lies inside the bitmap.
    void fill(const Rect& r, std::uint8_t c);

    bool operator==(const Bitmap&) const = default;

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    int width_ = 0;
    int height_ = 0;
    int colours_ = 16;
    std::vector<std::uint8_t> pixels_;
};

// Copies the source rectangle src_r of src to dst with its top-left corner at (dx, dy),
// clipped at both bitmaps' edges. A 16-colour source copied into a 2-colour bitmap goes through
// the two-colour table (palette.h).
void blit(Bitmap& dst, int dx, int dy, const Bitmap& src, const Rect& src_r);
// The same, leaving the destination alone wherever the source holds the key colour.
void blit_keyed(Bitmap& dst, int dx, int dy, const Bitmap& src, const Rect& src_r,
                std::uint8_t key);

} // namespace qrv::gfx
