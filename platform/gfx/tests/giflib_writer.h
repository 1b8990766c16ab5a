// GIF files written straight through giflib, independently of the kit's encoder, for the tests of
// every reader of GIF pictures (the kit's codec, the printed presentation's .GPH pictures).
#pragma once

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace qrv::gfx::testing {

struct GiflibPicture {
    int width = 0;
    int height = 0;
    std::function<int(int x, int y)> pixel; // the colour index of each dot
    int colours = 16;                       // entries of the colour map; entry i is (i, 2i, 7)
    bool global_map = true;                 // the map is the screen's; else the image's own
    bool interlace = false;                 // rows in the four interlaced passes
    int left = 0;                           // the image's place on a screen that ends with it
    int top = 0;
    int colour_resolution = 8;
};

inline std::vector<std::uint8_t> giflib_write(const GiflibPicture& p) {
    std::vector<std::uint8_t> out;
    int err = 0;
    GifFileType* g = EGifOpen(
        &out,
        [](GifFileType* f, const GifByteType* b, int n) {
            auto* o = static_cast<std::vector<std::uint8_t>*>(f->UserData);
            o->insert(o->end(), b, b + n);
            return n;
        },
        &err);
    std::vector<GifColorType> colours(static_cast<std::size_t>(p.colours));
    for (int i = 0; i < p.colours; ++i) {
        colours[static_cast<std::size_t>(i)] =
            GifColorType{static_cast<GifByteType>(i), static_cast<GifByteType>(2 * i), 7};
    }
    ColorMapObject* map = GifMakeMapObject(p.colours, colours.data());
    EGifPutScreenDesc(g, p.left + p.width, p.top + p.height, p.colour_resolution, 0,
                      p.global_map ? map : nullptr);
    EGifPutImageDesc(g, p.left, p.top, p.width, p.height, p.interlace,
                     p.global_map ? nullptr : map);
    std::vector<GifPixelType> line(static_cast<std::size_t>(p.width));
    auto put = [&](int y) {
        for (int x = 0; x < p.width; ++x) {
            line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(p.pixel(x, y));
        }
        EGifPutLine(g, line.data(), p.width);
    };
    if (p.interlace) {
        const int start[4] = {0, 4, 2, 1};
        const int step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = start[pass]; y < p.height; y += step[pass]) {
                put(y);
            }
        }
    } else {
        for (int y = 0; y < p.height; ++y) {
            put(y);
        }
    }
    EGifCloseFile(g, &err);
    GifFreeMapObject(map);
    return out;
}

} // namespace qrv::gfx::testing
