/*
 * Runs short descriptions through run_script and checks the results by decoding them again with
 * the suite's own library, PCX and GIF readers. The drawing tests compare single pixels and header
 * fields, not whole files, so they do not depend on how the encoders pack the data. The error test
 * compares message text together with its line number.
 */
#include "tools/picgen/picture_script.h"

#include "platform/gfx/gif.h"
#include "platform/gfx/library.h"
#include "platform/gfx/pcx.h"

#include <gtest/gtest.h>

namespace qrv::picgen {
namespace {

TEST(PictureScript, DrawsMembersAndLooseFiles) {
    const std::string script = R"(
# a library of two pictures and one loose file
library TEST.GXL "Test"
picture BOX.PCX 20 10 at 100 50
  palette 3 1 2 3
  clear 1
  fill 14
  rect 2 2 5 5 filled
  colour 15
  line 0 9 19 9
end
gif ICON.GIF 8 8 colours 2
  clear 0
  colour 15
  rect 0 0 7 7 outline
end
file LOOSE.PCX 4 4
  clear 13
  text 0 0 1 8 builtin8 "A"
end
)";
    const auto out = run_script(script, ".");
    ASSERT_EQ(out.size(), 2u);
    // The loose file comes first although it is described last, because the library is added only
    // when the script ends.
    EXPECT_EQ(out[0].name, "LOOSE.PCX");
    EXPECT_EQ(out[1].name, "TEST.GXL");
    gfx::Library lib;
    ASSERT_EQ(lib.parse(out[1].bytes), 0);
    gfx::Bitmap box;
    gfx::PcxHeader h;
    // Looked up in lower case on purpose: the member was added as BOX.PCX.
    ASSERT_EQ(gfx::decode_pcx(lib.member("box.pcx"), box, &h), 0);
    EXPECT_EQ(h.xmin, 100);
    EXPECT_EQ(h.ymin, 50);
    EXPECT_EQ(h.width(), 20);
    EXPECT_EQ(h.palette[3], (gfx::Rgb{1, 2, 3}));
    EXPECT_EQ(box.at(0, 0), 1);
    EXPECT_EQ(box.at(3, 3), 14);
    // Just outside the filled rectangle, whose corner is at 5, 5, so the clear colour remains.
    EXPECT_EQ(box.at(6, 6), 1);
    EXPECT_EQ(box.at(19, 9), 15);
    gfx::Bitmap icon;
    gfx::GifInfo info;
    ASSERT_EQ(gfx::decode_gif(lib.member("ICON.GIF"), icon, &info), 0);
    EXPECT_EQ(info.type, gfx::gif_2_colour);
    // Colour 15 in a two-colour picture reads back as 1.
    EXPECT_EQ(icon.at(0, 0), 1);
    EXPECT_EQ(icon.at(3, 3), 0);
    gfx::Bitmap loose;
    ASSERT_EQ(gfx::decode_pcx(out[0].bytes, loose), 0);
    int not_key = 0;
    for (std::uint8_t px : loose.pixels()) {
        // Counts pixels that differ from the clear colour. The picture is only 4 by 4, smaller
        // than a character cell, so the test asks whether anything was drawn and not for a shape.
        not_key += px != 13 ? 1 : 0;
    }
    EXPECT_GT(not_key, 0) << "the letter was drawn";
}

TEST(PictureScript, ErrorsNameTheLine) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"picture A.PCX 10 10\nend", "line 1: a member outside a library"},
        {"library L.GXL\npicture A.PCX 10 10\n  blur 3\nend", "line 3: unknown command: blur"},
        {"library L.GXL\npicture A.PCX 10 x\nend", "line 2: not a number: x"},
        {"library L.GXL\npicture A.PCX 10 10\n  line 1 2 3\nend", "line 3: line: too few values"},
        {"library L.GXL\npicture A.PCX 10 10\n", "line 2: picture A.PCX has no end"},
        {"library L.GXL\npicture LONGNAMEXX.PCX 1 1\nend", "line 3: member name not 8.3"},
        {"file A.PCX 0 10\nend", "line 1: bad picture size or colour count"},
        {"file A.PCX 5 5\n text 0 0 1 8 NOFONT.GFT \"x\"\nend", "line 2: cannot load font"},
        {"file A.PCX 5 5\n text 0 0 1 8 builtin8 \"x\nend", "line 2: unterminated text"},
    };
    for (const Case& c : cases) {
        try {
            // The font directory does not exist, so loading NOFONT.GFT has to fail.
            run_script(c.script, "/nonexistent");
            ADD_FAILURE() << "no error for: " << c.script;
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << e.what() << " / want " << c.message;
        }
    }
}

// The command decides the format, not the extension: a .GPH name still yields a GIF. The line
// covers row 0, and row 2 keeps the clear colour.
TEST(PictureScript, LooseGifFile) {
    const auto out = run_script("giffile PIC.GPH 8 4 colours 16\n  clear 15\n  colour 0\n"
                                "  line 0 0 7 0\nend\n",
                                ".");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].name, "PIC.GPH");
    gfx::Bitmap bm;
    ASSERT_EQ(gfx::decode_gif(out[0].bytes, bm, nullptr), 0);
    EXPECT_EQ(bm.at(3, 0), 0);
    EXPECT_EQ(bm.at(3, 2), 15);
}

} // namespace
} // namespace qrv::picgen
