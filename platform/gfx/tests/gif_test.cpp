#include "platform/gfx/gif.h"

#include "platform/gfx/result.h"
#include "platform/gfx/tests/test_util.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

namespace qrv::gfx {
namespace {

using testing::noise;

// Writes a GIF straight through giflib, independently of the kit's encoder, with a colour map
// of `count` entries and, optionally, interlaced rows.
std::vector<std::uint8_t> giflib_write(const Bitmap& bm, int count, bool interlace, int left = 0,
                                       int top = 0) {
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
    std::vector<GifColorType> colours(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        colours[static_cast<std::size_t>(i)] =
            GifColorType{static_cast<GifByteType>(i), static_cast<GifByteType>(2 * i), 7};
    }
    ColorMapObject* map = GifMakeMapObject(count, colours.data());
    EGifPutScreenDesc(g, left + bm.width(), top + bm.height(), 8, 0, map);
    EGifPutImageDesc(g, left, top, bm.width(), bm.height(), interlace, nullptr);
    std::vector<GifPixelType> line(static_cast<std::size_t>(bm.width()));
    auto put = [&](int y) {
        std::copy(bm.row(y), bm.row(y) + bm.width(), line.begin());
        EGifPutLine(g, line.data(), bm.width());
    };
    if (interlace) {
        for (int pass = 0; pass < 4; ++pass) {
            const int start[4] = {0, 4, 2, 1};
            const int step[4] = {8, 8, 4, 2};
            for (int y = start[pass]; y < bm.height(); y += step[pass]) {
                put(y);
            }
        }
    } else {
        for (int y = 0; y < bm.height(); ++y) {
            put(y);
        }
    }
    EGifCloseFile(g, &err);
    GifFreeMapObject(map);
    return out;
}

TEST(Gif, ReadsWhatAnIndependentWriterWrote) {
    struct Case {
        int colours;
        int map;
        bool interlace;
        int type;
    };
    for (const Case c : {Case{2, 2, false, gif_2_colour}, Case{16, 16, false, gif_16_colour},
                         Case{16, 16, true, gif_16_colour}, Case{2, 2, true, gif_2_colour}}) {
        const Bitmap src = noise(37, 21, c.colours, 99);
        const auto bytes = giflib_write(src, c.map, c.interlace, 5, 6);
        GifInfo info;
        ASSERT_EQ(read_gif_info(bytes, info), ok);
        EXPECT_EQ(info.type, c.type);
        EXPECT_EQ(info.width, 37);
        EXPECT_EQ(info.height, 21);
        EXPECT_EQ(info.left, 5);
        EXPECT_EQ(info.top, 6);
        EXPECT_EQ(info.palette[1], (Rgb{1, 2, 7}));
        EXPECT_EQ(info.buffer_size(), c.type == gif_2_colour ? 37u * 21u / 8u : 37u * 21u / 2u);
        Bitmap back;
        ASSERT_EQ(decode_gif(bytes, back), ok);
        EXPECT_EQ(back, src) << "interlace " << c.interlace;
        EXPECT_EQ(back.colours(), c.colours);
    }
}

TEST(Gif, TheKitsEncoderRoundTrips) {
    for (int colours : {2, 16}) {
        for (int w : {1, 3, 64, 255}) {
            const Bitmap src = noise(w, 9, colours, static_cast<std::uint32_t>(w));
            const auto bytes = encode_gif(src, default_palette());
            Bitmap back;
            GifInfo info;
            ASSERT_EQ(decode_gif(bytes, back, &info), ok);
            EXPECT_EQ(back, src);
            const std::size_t probe = colours == 2 ? 1 : 4;
            EXPECT_EQ(info.palette[probe], default_palette()[probe]);
        }
    }
}

TEST(Gif, A256ColourPictureIsReportedButNotDrawn) {
    Bitmap src(4, 4, 16);
    const auto bytes = giflib_write(src, 256, false);
    GifInfo info;
    ASSERT_EQ(read_gif_info(bytes, info), ok);
    EXPECT_EQ(info.type, gif_256_colour);
    Bitmap out;
    EXPECT_EQ(decode_gif(bytes, out), err_unsupported);
}

TEST(Gif, DamagedDataIsABadFile) {
    const auto good = encode_gif(noise(40, 40, 16, 3), default_palette());
    for (std::size_t cut : {0ul, 6ul, 13ul, 30ul, good.size() / 2}) {
        std::vector<std::uint8_t> bytes(good.begin(), good.begin() + static_cast<long>(cut));
        Bitmap out;
        EXPECT_EQ(decode_gif(bytes, out), err_bad_file) << "cut at " << cut;
    }
}

} // namespace
} // namespace qrv::gfx
