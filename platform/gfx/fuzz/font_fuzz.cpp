// Fuzz target: the .GFT font reader. A font that parses writes back to bytes that parse the same.
#include "platform/gfx/font.h"
#include "platform/gfx/text.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qrv::gfx;
    Font f;
    if (f.parse(std::span<const std::uint8_t>(data, size)) != 0) {
        return 0;
    }
    const auto bytes = f.serialise();
    Font g;
    if (g.parse(bytes) != 0 || g.serialise() != bytes) {
        std::abort();
    }
    Bitmap bm(64, 32);
    TextState st;
    st.font = &f;
    st.face = 0;
    draw_text(bm, st, 3, 3, "Ag|~ 0");
    return 0;
}
