// Compares what an X screen shows (the XWD dump that Xvfb keeps of its frame buffer) with a PNG:
// the PNG's picture must appear at the screen's top-left corner, scaled to `width` x `height`.
//   xwd_compare SCREEN.xwd EXPECTED.png WIDTH HEIGHT
// Exit code 0 when at most 0.1 % of the dots differ (a scaled picture may take each dot from
// the source dot beside the one it maps to).
#include "platform/video/png_writer.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: xwd_compare SCREEN.xwd EXPECTED.png WIDTH HEIGHT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> x((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
    if (x.size() < 100) {
        std::fprintf(stderr, "xwd_compare: no screen dump\n");
        return 1;
    }
    const std::uint32_t header = be32(x, 0);
    const std::uint32_t width = be32(x, 16);
    const std::uint32_t height = be32(x, 20);
    const std::uint32_t byte_order = be32(x, 28);
    const std::uint32_t bpp = be32(x, 44);
    const std::uint32_t stride = be32(x, 48);
    const std::uint32_t ncolours = be32(x, 76);
    const std::size_t data = header + std::size_t{ncolours} * 12;
    if (bpp != 32 || data + std::size_t{stride} * height > x.size()) {
        std::fprintf(stderr, "xwd_compare: unexpected dump (%u bits a dot)\n", bpp);
        return 1;
    }
    const auto want = qrv::video::read_png_rgb(argv[2]);
    const int w = std::stoi(argv[3]);
    const int h = std::stoi(argv[4]);
    if (static_cast<std::uint32_t>(w) > width || static_cast<std::uint32_t>(h) > height) {
        std::fprintf(stderr, "xwd_compare: screen smaller than the picture\n");
        return 1;
    }
    long differ = 0;
    for (int y = 0; y < h; ++y) {
        for (int xx = 0; xx < w; ++xx) {
            const std::size_t at = data + std::size_t(y) * stride + std::size_t(xx) * 4;
            const std::uint32_t px =
                byte_order == 0
                    ? (std::uint32_t{x[at + 2]} << 16) | (std::uint32_t{x[at + 1]} << 8) | x[at]
                    : (std::uint32_t{x[at + 1]} << 16) | (std::uint32_t{x[at + 2]} << 8) |
                          x[at + 3];
            // A scaled picture may round a dot to the source row or column beside it.
            const int sx = xx * want.width / w;
            const int sy = y * want.height / h;
            const int slack = (want.width == w && want.height == h) ? 0 : 1;
            bool found = false;
            for (int dy = -slack; dy <= slack && !found; ++dy) {
                for (int dx = -slack; dx <= slack && !found; ++dx) {
                    const int cx = sx + dx;
                    const int cy = sy + dy;
                    if (cx < 0 || cy < 0 || cx >= want.width || cy >= want.height) {
                        continue;
                    }
                    const auto c = want.at(cx, cy);
                    found = px == ((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
                }
            }
            differ += found ? 0 : 1;
        }
    }
    std::printf("xwd_compare: %ld of %d dots differ\n", differ, w * h);
    return differ * 1000 <= long{w} * h ? 0 : 1;
}
