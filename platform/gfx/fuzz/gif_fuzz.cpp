// Fuzz target: the GIF reader (header and first image).
#include "platform/gfx/gif.h"

#include <cstdlib>

// Runs the header reader and the decoder over the same bytes and aborts when an image decodes
// although its header was refused, its size differs from the header, or a pixel exceeds the
// bitmap's colours.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qrv::gfx;
    const std::span<const std::uint8_t> in(data, size);
    GifInfo info;
    const int head = read_gif_info(in, info);
    Bitmap bm;
    GifInfo decoded;
    if (decode_gif(in, bm, &decoded) == 0) {
        if (head != 0 || bm.width() != info.width || bm.height() != info.height) {
            std::abort();
        }
        for (std::uint8_t px : bm.pixels()) {
            if (px >= bm.colours()) {
                std::abort();
            }
        }
    }
    return 0;
}
