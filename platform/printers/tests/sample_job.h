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
