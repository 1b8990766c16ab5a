// A small fixed print job that touches every kind of output an engine makes, and the setups of
// the engines under test.
#pragma once

#include <string>
#include <vector>

#include "platform/printers/engine.h"

namespace qrv::printers::test {

EngineSetup escp9_setup();
EngineSetup escp24_setup();
EngineSetup pcl_setup();
EngineSetup ps_setup();

// An engine made for a setup, writing into a byte vector.
struct Captured {
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<Engine> engine;
    std::int32_t call(int fn, std::int32_t n = 0, std::int32_t m = 0,
                      const std::uint8_t* data = nullptr) {
        return engine->call(fn, PrnArgs{n, m, data});
    }
    void text(std::string_view s) {
        for (char c : s) {
            call(PRN_PUTC, static_cast<std::uint8_t>(c));
        }
    }
    std::string str() const { return std::string(bytes.begin(), bytes.end()); }
};
Captured capture(std::string_view id, const EngineSetup& setup);

// The bullet of the reports: a round dot of 6 columns.
inline const std::uint8_t kBullet[6] = {0x00, 0x18, 0x3C, 0x3C, 0x18, 0x00};

// Two pages: text in the three pitches, bold, double width, a bullet, a rule and a two-colour
// chart band; then a raster page of two passes with a black block in its second quarter.
void run_sample_job(Captured& c);

// The golden file's bytes; with QRV_UPDATE_GOLDEN set, the given bytes are written first.
std::vector<std::uint8_t> golden(const std::string& name, const std::vector<std::uint8_t>& now);

} // namespace qrv::printers::test

#include "platform/printers/recording_engine.h"

namespace qrv::printers::test {

// Reads an RGB or grey PNG into an RGB image; an empty image when it cannot.
PageImage read_png(const std::string& path);

// Pixels in the box [x0, x1) x [y0, y1) for which the test holds.
template <typename Pred>
int count_pixels(const PageImage& img, int x0, int y0, int x1, int y1, Pred pred) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += pred(img.at(x, y)) ? 1 : 0;
        }
    }
    return n;
}

inline bool is_dark(const std::array<std::uint8_t, 3>& c) {
    return c[0] < 80 && c[1] < 80 && c[2] < 80;
}
inline bool is_green(const std::array<std::uint8_t, 3>& c) {
    return c[0] < 80 && c[1] > 180 && c[2] < 80;
}

} // namespace qrv::printers::test
