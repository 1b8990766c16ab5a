#pragma once
// Counts over a rectangle of a snapshot or a printed page (both corners included).

#include "platform/video/png_writer.h"

namespace qrv::test_support {

// The dots of colour `c` from (x1, y1) to (x2, y2).
inline int count_colour(const video::RgbImage& img, video::Rgb c, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            n += img.at(x, y) == c ? 1 : 0;
        }
    }
    return n;
}

// The dots that differ between two pictures of one size from (x1, y1) to (x2, y2).
inline int count_differing(const video::RgbImage& a, const video::RgbImage& b, int x1, int y1,
                           int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            n += a.at(x, y) == b.at(x, y) ? 0 : 1;
        }
    }
    return n;
}

} // namespace qrv::test_support
