/*
 * Checks the GIF reader against two sources: files written through giflib and files from the kit's
 * own encoder. The giflib files keep a mistake shared by the kit's encoder and decoder from going
 * unnoticed. Tests either read the header alone with read_gif_info or decode the dots with
 * decode_gif, and tell an unsupported picture apart from a damaged one.
 */
#include "platform/gfx/gif.h"

#include "platform/gfx/result.h"
#include "platform/gfx/tests/giflib_writer.h"
#include "platform/gfx/tests/test_util.h"

#include <gtest/gtest.h>

namespace qrv::gfx {
namespace {

using testing::noise;

// The bitmap written through giflib with a colour map of `count` entries.
std::vector<std::uint8_t> giflib_write(const Bitmap& bm, int count, bool interlace, int left = 0,
                                       int top = 0) {
    testing::GiflibPicture p;
    p.width = bm.width();
    p.height = bm.height();
    // Holds bm by reference, which is enough because the dots are fetched before giflib_write
    // returns.
    p.pixel = [&bm](int x, int y) { return static_cast<int>(bm.at(x, y)); };
    p.colours = count;
    p.interlace = interlace;
    p.left = left;
    p.top = top;
    return testing::giflib_write(p);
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
        // The writer makes map entry i the colour (i, 2i, 7).
        EXPECT_EQ(info.palette[1], (Rgb{1, 2, 7}));
        // The size counts dots without padding the rows: 37 x 21 = 777 dots give 97 bytes at 8
        // dots a byte and 388 at 2.
        EXPECT_EQ(info.buffer_size(), c.type == gif_2_colour ? 37u * 21u / 8u : 37u * 21u / 2u);
        Bitmap back;
        ASSERT_EQ(decode_gif(bytes, back), ok);
        // For the interlaced files this also shows that the rows, stored in four passes, return to
        // their places.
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
            // A picture of two colours only has entries 0 and 1, so entry 4 can be compared only
            // with 16.
            const std::size_t probe = colours == 2 ? 1 : 4;
            EXPECT_EQ(info.palette[probe], default_palette()[probe]);
        }
    }
}

TEST(Gif, A256ColourPictureIsReportedButNotDrawn) {
    Bitmap src(4, 4, 16);
    // All dots are 0 here; the 256 entries of the colour map alone decide the type.
    const auto bytes = giflib_write(src, 256, false);
    GifInfo info;
    ASSERT_EQ(read_gif_info(bytes, info), ok);
    EXPECT_EQ(info.type, gif_256_colour);
    Bitmap out;
    EXPECT_EQ(decode_gif(bytes, out), err_unsupported);
}

TEST(Gif, DamagedDataIsABadFile) {
    const auto good = encode_gif(noise(40, 40, 16, 3), default_palette());
    // Cuts at nothing at all, after the 6-byte signature, after the 7-byte screen descriptor that
    // follows it, and further on in the file.
    for (std::size_t cut : {0ul, 6ul, 13ul, 30ul, good.size() / 2}) {
        std::vector<std::uint8_t> bytes(good.begin(), good.begin() + static_cast<long>(cut));
        Bitmap out;
        EXPECT_EQ(decode_gif(bytes, out), err_bad_file) << "cut at " << cut;
    }
}

} // namespace
} // namespace qrv::gfx
