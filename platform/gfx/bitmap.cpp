/*
 * Fills bitmaps and copies rectangles between them, with or without a transparent colour. Both
 * copies pass through one clipping step, which works out the visible part and hands it on row by
 * row as pointers and a count, so the per-row code needs no bounds checks. Colours are reduced
 * inside that per-row code, when a 16-colour source meets a 2-colour destination.
 */
#include "platform/gfx/bitmap.h"

#include "platform/gfx/palette.h"

#include <algorithm>
#include <stdexcept>

namespace qrv::gfx {

// Rectangles that do not meet give a right edge left of the left edge, or a bottom above the top,
// which empty() recognises.
Rect intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2),
                std::min(a.y2, b.y2)};
}

// Negative sizes become 0, and any colour count other than 2 becomes 16. The pixel count uses the
// clamped members, which are declared before pixels_ and so are set first.
Bitmap::Bitmap(int width, int height, int colours)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), colours_(colours == 2 ? 2 : 16),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

void Bitmap::clear(std::uint8_t c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
}

void Bitmap::fill(const Rect& r, std::uint8_t c) {
    const Rect k = intersect(r, bounds());
    for (int y = k.y1; y <= k.y2; ++y) {
        std::fill(row(y) + k.x1, row(y) + k.x2 + 1, c);
    }
}

namespace {

// The clipped copy shared by both blits: calls put(dst_row, src_row, count) per row.
template <typename Put>
void clip_copy(Bitmap& dst, int dx, int dy, const Bitmap& src, const Rect& src_r, Put put) {
    Rect s = intersect(src_r, src.bounds());
    // Shift the destination by what the source clip removed.
    dx += s.x1 - src_r.x1;
    dy += s.y1 - src_r.y1;
    // A copy starting left of the destination skips source columns instead: dx = -3 moves s.x1
    // three to the right, and dx becomes 0.
    if (dx < 0) {
        s.x1 -= dx;
        dx = 0;
    }
    if (dy < 0) {
        s.y1 -= dy;
        dy = 0;
    }
    // Corners are inclusive, hence the -1: with a width of 640, dx = 630 and s.x1 = 0, the last
    // column copied is 9.
    s.x2 = std::min(s.x2, s.x1 + (dst.width() - dx) - 1);
    s.y2 = std::min(s.y2, s.y1 + (dst.height() - dy) - 1);
    // Clipping can leave nothing, and the row pointers and width below would then be invalid.
    if (s.empty()) {
        return;
    }
    for (int y = s.y1; y <= s.y2; ++y) {
        put(dst.row(dy + y - s.y1) + dx, src.row(y) + s.x1, s.width());
    }
}

} // namespace

void blit(Bitmap& dst, int dx, int dy, const Bitmap& src, const Rect& src_r) {
    const bool reduce = dst.colours() == 2 && src.colours() != 2;
    clip_copy(dst, dx, dy, src, src_r, [reduce](std::uint8_t* d, const std::uint8_t* s, int n) {
        if (!reduce) {
            std::copy(s, s + n, d);
            return;
        }
        for (int i = 0; i < n; ++i) {
            d[i] = two_colour(s[i]);
        }
    });
}

void blit_keyed(Bitmap& dst, int dx, int dy, const Bitmap& src, const Rect& src_r,
                std::uint8_t key) {
    const bool reduce = dst.colours() == 2 && src.colours() != 2;
    clip_copy(dst, dx, dy, src, src_r,
              [reduce, key](std::uint8_t* d, const std::uint8_t* s, int n) {
                  if (reduce) {
                      for (int i = 0; i < n; ++i) {
                          // The key is compared with the source's own index, before any reduction
                          // to two colours.
                          if (s[i] != key) {
                              d[i] = two_colour(s[i]);
                          }
                      }
                      return;
                  }
                  // A select rather than a branch, so the compiler can do many dots at once.
                  for (int i = 0; i < n; ++i) {
                      // With the key, keep is 0xFF and the old dot survives. Otherwise it is 0 and
                      // the source dot replaces it.
                      const std::uint8_t keep = s[i] == key ? 0xFF : 0x00;
                      d[i] = static_cast<std::uint8_t>((d[i] & keep) | (s[i] & ~keep));
                  }
              });
}

} // namespace qrv::gfx
