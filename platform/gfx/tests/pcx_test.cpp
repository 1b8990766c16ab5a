#include "platform/gfx/pcx.h"

#include "platform/gfx/result.h"
#include "platform/gfx/tests/test_util.h"

#include <gtest/gtest.h>

namespace qrv::gfx {
namespace {

using testing::noise;

TEST(Pcx, RoundTripsEveryOddWidthInBothKinds) {
    for (int colours : {2, 16}) {
        for (int w : {1, 2, 7, 8, 9, 15, 16, 17, 31, 33, 63, 65, 639, 640}) {
            const Bitmap src = noise(w, 5, colours, static_cast<std::uint32_t>(w * colours));
            Palette pal = default_palette();
            pal[3] = Rgb{1, 2, 3};
            const auto bytes = encode_pcx(src, pal, 17, 23);
            Bitmap back;
            PcxHeader h;
            ASSERT_EQ(decode_pcx(bytes, back, &h), ok) << "w=" << w << " colours=" << colours;
            EXPECT_EQ(back, src) << "w=" << w << " colours=" << colours;
            EXPECT_EQ(h.xmin, 17);
            EXPECT_EQ(h.ymin, 23);
            EXPECT_EQ(h.width(), w);
            EXPECT_EQ(h.bytes_per_line % 2, 0);
            EXPECT_EQ(h.planes, colours == 2 ? 1 : 4);
            EXPECT_EQ(h.palette[3], (Rgb{1, 2, 3}));
        }
    }
}

TEST(Pcx, RunLengthEdges) {
    // Solid rows (long runs beyond 63), and dots whose plane bytes are 0xC0 and above, which
    // must be written as one-byte runs.
    Bitmap solid(640, 3, 16);
    solid.clear(15);
    Bitmap high(16, 2, 2);
    for (int x = 0; x < 16; ++x) {
        high.set(x, 0, (x < 2 || x == 9) ? 1 : 0); // plane byte 0xC0 then 0x40
        high.set(x, 1, 1);                         // 0xFF 0xFF
    }
    for (const Bitmap* src : {&solid, &high}) {
        const auto bytes = encode_pcx(*src, default_palette());
        Bitmap back;
        ASSERT_EQ(decode_pcx(bytes, back), ok);
        EXPECT_EQ(back, *src);
    }
    // 640 dots of colour 15: 80 bytes per plane line, so each line is 2 runs per plane.
    const auto solid_bytes = encode_pcx(solid, default_palette());
    EXPECT_EQ(solid_bytes.size(), pcx_header_size + 3u * 4u * 4u);
}

TEST(Pcx, DecodesAHandMadeFileWithARunAcrossLines) {
    PcxHeader h;
    h.planes = 1;
    h.xmin = 0;
    h.xmax = 7;
    h.ymin = 0;
    h.ymax = 2;
    h.bytes_per_line = 2;
    auto file = serialise_pcx_header(h);
    // Line 0: 0xF0 (a literal with both top bits set, so written as a run of one) and 0x00; a
    // run of four 0xAA covers lines 1 and 2.
    for (std::uint8_t b : {0xC1, 0xF0, 0x00, 0xC4, 0xAA}) {
        file.push_back(b);
    }
    Bitmap bm;
    ASSERT_EQ(decode_pcx(file, bm), ok);
    ASSERT_EQ(bm.width(), 8);
    ASSERT_EQ(bm.colours(), 2);
    const char* want[3] = {"11110000", "10101010", "10101010"};
    for (int y = 0; y < 3; ++y) {
        std::string got;
        for (int x = 0; x < 8; ++x) {
            got += static_cast<char>('0' + bm.at(x, y));
        }
        EXPECT_EQ(got, want[y]) << "row " << y;
    }
}

TEST(Pcx, RejectsDamagedFilesAndLeavesTheOutputAlone) {
    const Bitmap src = noise(20, 10, 16, 7);
    const auto good = encode_pcx(src, default_palette());
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"truncated data", {good.begin(), good.end() - 5}});
    cases.push_back({"header only", {good.begin(), good.begin() + 128}});
    cases.push_back({"short header", {good.begin(), good.begin() + 100}});
    auto bad = good;
    bad[0] = 11;
    cases.push_back({"manufacturer", bad});
    bad = good;
    bad[65] = 3;
    cases.push_back({"plane count", bad});
    bad = good;
    bad[8] = 0;
    bad[9] = 0x80; // xmax negative: width below 1
    cases.push_back({"width", bad});
    bad = good;
    bad[66] = 1;
    bad[67] = 0; // too few bytes per line for 20 dots
    cases.push_back({"bytes per line", bad});
    bad = {good.begin(), good.end() - 1};
    bad.back() = 0xC5; // a run marker with no value byte after it
    cases.push_back({"dangling run", bad});
    for (const Case& c : cases) {
        Bitmap out(3, 3, 16);
        out.set(1, 1, 9);
        EXPECT_EQ(decode_pcx(c.bytes, out), err_bad_file) << c.what;
        EXPECT_EQ(out.width(), 3) << c.what;
        EXPECT_EQ(out.at(1, 1), 9) << c.what;
    }
}

} // namespace
} // namespace qrv::gfx
