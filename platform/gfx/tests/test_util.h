// Small helpers shared by the kit's tests.
#pragma once

#include "platform/gfx/bitmap.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace qrv::gfx::testing {

// A bitmap with repeatable pseudo-random content.
inline Bitmap noise(int w, int h, int colours, std::uint32_t seed) {
    Bitmap bm(w, h, colours);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The seed runs on from dot to dot, row by row, so equal arguments give equal bitmaps.
            // The arithmetic wraps at 32 bits, and the dot is taken from the upper half because
            // the low bits of such a generator repeat after short periods.
            seed = seed * 1103515245u + 12345u;
            bm.set(x, y, static_cast<std::uint8_t>((seed >> 16) % static_cast<unsigned>(colours)));
        }
    }
    return bm;
}

// Dots of colour c, and the box around them.
inline int count(const Bitmap& bm, int c) {
    int n = 0;
    for (int y = 0; y < bm.height(); ++y) {
        for (int x = 0; x < bm.width(); ++x) {
            n += bm.at(x, y) == c ? 1 : 0;
        }
    }
    return n;
}

inline Rect box_of(const Bitmap& bm, int c) {
    // The box starts inside out so that the first match sets all four edges, which are inclusive:
    // dots at (2,1) and (5,3) give 2,1,5,3. Without a match the inverted box comes back.
    Rect r{bm.width(), bm.height(), -1, -1};
    for (int y = 0; y < bm.height(); ++y) {
        for (int x = 0; x < bm.width(); ++x) {
            if (bm.at(x, y) == c) {
                r.x1 = std::min(r.x1, x);
                r.y1 = std::min(r.y1, y);
                r.x2 = std::max(r.x2, x);
                r.y2 = std::max(r.y2, y);
            }
        }
    }
    return r;
}

inline std::string str(const Rect& r) {
    std::ostringstream o;
    o << "(" << r.x1 << "," << r.y1 << ")-(" << r.x2 << "," << r.y2 << ")";
    return o.str();
}

} // namespace qrv::gfx::testing
