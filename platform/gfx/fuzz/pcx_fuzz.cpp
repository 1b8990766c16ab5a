// Fuzz target: the PCX reader. A picture that decodes must survive a write and a second read.
#include "platform/gfx/pcx.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qrv::gfx;
    Bitmap bm;
    PcxHeader h;
    if (decode_pcx(std::span<const std::uint8_t>(data, size), bm, &h) != 0) {
        return 0;
    }
    const auto again = encode_pcx(bm, h.palette, h.xmin, h.ymin);
    Bitmap back;
    if (decode_pcx(again, back) != 0 || !(back == bm)) {
        std::abort();
    }
    return 0;
}
