#pragma once
// Counts over a rectangle of a snapshot or a printed page (both corners included), and a picture
// against its golden PNG.

#include <gtest/gtest.h>

#include <filesystem>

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

// Whether the picture is its golden PNG dot for dot; the failure says how many dots differ.
inline ::testing::AssertionResult same_picture(const video::RgbImage& got,
                                               const std::filesystem::path& golden) {
    if (!std::filesystem::exists(golden)) {
        return ::testing::AssertionFailure() << "no golden picture " << golden;
    }
    const video::RgbImage want = video::read_png_rgb(golden);
    if (got.width != want.width || got.height != want.height) {
        return ::testing::AssertionFailure()
               << got.width << "x" << got.height << " dots, but " << golden << " has " << want.width
               << "x" << want.height;
    }
    const int differ = count_differing(got, want, 0, 0, got.width - 1, got.height - 1);
    if (differ != 0) {
        return ::testing::AssertionFailure() << differ << " dots differ from " << golden;
    }
    return ::testing::AssertionSuccess();
}

} // namespace qrv::test_support
