#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/printers/page_engine.h"

#include "platform/printers/tests/page_pictures.h"
#include "platform/printers/tests/sample_job.h"

namespace qrv::printers::test {
namespace {

using namespace std::string_literals;

bool contains(const std::string& hay, std::string_view needle) {
    return hay.find(needle) != std::string::npos;
}

TEST(PclEngine, PlacesTextAndGraphicsAtAbsolutePositions) {
    Captured c = capture(kEnginePcl5, pcl_setup());
    c.call(PRN_BEGIN_SESSION);
    c.call(PRN_LEFT_MARGIN, 2);
    c.text("AB");
    c.call(PRN_SET_PITCH, 2);
    c.text("C\r\n");
    c.call(PRN_GFX_BEGIN);
    c.call(PRN_GFX_BYTES, 6, 0, kBullet);
    c.call(PRN_GFX_END);
    const std::string s = c.str();
    // 0.25 inch line edge + 2 cells of 0.1 inch, baseline 10/72 inch below the 1/6 inch top.
    EXPECT_TRUE(contains(s, "\x1b(s0p10h0s0b4099T\x1b&d@\x1b&a324h220VAB")) << s;
    EXPECT_TRUE(contains(s, "\x1b(s0p16.7h0s0b4099T\x1b&d@\x1b&a468h220VC")) << s;
    // The bullet: 8 rows of 1 byte from the second column on, rows 3 and 4 widest.
    EXPECT_TRUE(contains(s, "\x1b&a331.2h240V\x1b*t100R\x1b*r1A\x1b*b0W\x1b*b0W\x1b*b1W\x60"
                            "\x1b*b1W\xf0\x1b*b1W\xf0\x1b*b1W\x60\x1b*b0W\x1b*b0W\x1b*rB"))
        << s;
}

TEST(PclEngine, RasterPassesAreInvertedSoThatBlackIsSet) {
    Captured c = capture(kEnginePcl5, pcl_setup());
    c.call(PRN_BEGIN_SESSION);
    c.call(PRN_RASTER_BEGIN, 0);
    std::vector<std::uint8_t> pass(63, 0xFF); // 500 dots at 75 dots per inch
    pass[1] = 0x0F;
    c.call(PRN_RASTER_LINES, 0, 0, pass.data());
    std::fill(pass.begin(), pass.end(), 0xFF);
    c.call(PRN_RASTER_LINES, 0, 0, pass.data()); // all white: nothing sent
    c.call(PRN_RASTER_END);
    const std::string s = c.str();
    EXPECT_TRUE(contains(s, "\x1b&a660h120V\x1b*t75R\x1b*r1A\x1b*b2W\x00\xf0\x1b*rB"s)) << s;
    EXPECT_EQ(s.find("\x1b*r1A", s.find("\x1b*rB")), std::string::npos);
}

TEST(PclEngine, EndOfSessionFinishesAnOpenDocument) {
    Captured c = capture(kEnginePcl5, pcl_setup());
    c.call(PRN_BEGIN_SESSION);
    c.call(PRN_RESET);
    c.text("X");
    c.call(PRN_END_SESSION); // an aborted job: no PRN_END_DOC
    const std::string s = c.str();
    EXPECT_EQ(s.substr(0, 2), "\x1b"
                              "E");
    EXPECT_EQ(s.substr(s.size() - 4), "X\f\x1b"
                                      "E");
    c.bytes.clear();
    c.call(PRN_END_SESSION);
    c.call(PRN_END_DOC);
    EXPECT_TRUE(c.bytes.empty());
}

TEST(PostScriptEngine, NoDocumentWithoutASessionOrWithoutMarks) {
    Captured c = capture(kEnginePostScript, ps_setup());
    c.call(PRN_BEGIN_SESSION);
    c.call(PRN_WORK_SIZE, 1000);
    c.call(PRN_END_SESSION);
    c.call(PRN_RESET);
    c.text("lost");
    EXPECT_NE(c.call(PRN_GFX_BEGIN), 0);
    EXPECT_TRUE(c.bytes.empty());
    c.call(PRN_BEGIN_SESSION);
    c.text("kept");
    c.call(PRN_END_SESSION);
    const std::string s = c.str();
    EXPECT_EQ(s.rfind("%!PS-Adobe-3.0\n", 0), 0u);
    EXPECT_TRUE(contains(s, "(kept) show"));
    EXPECT_TRUE(contains(s, "showpage\n%%Trailer\n%%Pages: 1\n%%EOF\n"));
}

TEST(PostScriptEngine, TextIsEscaped) {
    Captured c = capture(kEnginePostScript, ps_setup());
    c.call(PRN_BEGIN_SESSION);
    c.text("a(b)c\\d\xb3");
    c.call(PRN_END_DOC);
    EXPECT_TRUE(contains(c.str(), "(a\\(b\\)c\\\\d\\263) show")) << c.str();
}

// Each pair of style calls switches its style on for the text between them and off after.
TEST(PostScriptEngine, EachTypeStyleShowsInTheTextBetweenItsCalls) {
    const struct {
        int on;
        int off;
        std::string_view shown;
    } cases[] = {
        {PRN_BOLD_ON, PRN_BOLD_OFF, "[12 0 0 12 0 0] /Courier-Bold FS\n"},
        {PRN_QUOTE_BEGIN, PRN_QUOTE_END, "[12 0 0 12 0 0] /Courier-Oblique FS\n"},
        {PRN_WIDE_ON, PRN_WIDE_OFF, "[24 0 0 12 0 0] /Courier FS\n"},
        {PRN_MARK_ON, PRN_MARK_OFF, "(A) show\n7.2 18 771.5 UL\n"},
    };
    for (const auto& k : cases) {
        Captured c = capture(kEnginePostScript, ps_setup());
        c.call(PRN_BEGIN_SESSION);
        c.call(k.on);
        c.text("A");
        c.call(k.off);
        c.text("B");
        c.call(PRN_END_DOC);
        const std::string s = c.str();
        const std::size_t a = s.find("(A) show");
        const std::size_t b = s.find("(B) show");
        ASSERT_LT(a, b) << s;
        EXPECT_TRUE(contains(s.substr(0, b), k.shown)) << k.shown << "\n" << s;
        const std::string after_a = s.substr(a);
        EXPECT_TRUE(contains(after_a, "[12 0 0 12 0 0] /Courier FS\n")) << k.shown << "\n" << s;
        EXPECT_FALSE(contains(s.substr(b), "UL")) << k.shown << "\n" << s;
    }
}

// Renders the sample job with Ghostscript and looks where each mark should be. At 144 dots per
// inch one pixel is half a point; positions below are in points from the top left corner.
TEST(PostScriptEngine, GhostscriptShowsEachMarkWhereItBelongs) {
    Captured c = capture(kEnginePostScript, ps_setup());
    run_sample_job(c);
    std::string log;
    const auto sheets = render_postscript(c.str(), "png16m", 144, &log);
    ASSERT_TRUE(sheets.has_value()) << "ghostscript failed: " << log;
    ASSERT_EQ(sheets->size(), 2u) << "two pages";
    const PageImage& p1 = (*sheets)[0];
    const PageImage& p2 = (*sheets)[1];
    ASSERT_EQ(p1.width, 8 * 144 + 72);
    ASSERT_EQ(p1.height, 11 * 144);
    auto box = [](const PageImage& img, double x0, double y0, double x1, double y1, auto pred) {
        return count_pixels(img, static_cast<int>(x0 * 2), static_cast<int>(y0 * 2),
                            static_cast<int>(x1 * 2), static_cast<int>(y1 * 2), pred);
    };
    // "Pitch 0" from 32.4 pt, baseline at 22 pt; nothing right of the text.
    EXPECT_GT(box(p1, 32, 14, 83, 23, is_dark), 20);
    EXPECT_EQ(box(p1, 90, 12, 600, 24, is_dark), 0);
    // The bullet: dots 1-4 of the band from 33 pt, rows 2-5 of the band that starts at 60 pt.
    EXPECT_GT(box(p1, 33, 62, 35.4, 66, is_dark), 4);
    EXPECT_EQ(box(p1, 33, 60, 35.4, 61.5, is_dark), 0);
    // The rule: row 4 (76 pt) from 32.4 pt for 20 cells of 7.2 pt.
    EXPECT_GT(box(p1, 40, 76, 170, 77, is_dark), 200);
    EXPECT_EQ(box(p1, 40, 73, 170, 75.5, is_dark), 0);
    // The chart band: the green pass at dots 36-39 and the black pass at 48-51, 84-92 pt.
    EXPECT_GT(box(p1, 39.6, 84, 42, 92, is_green), 4);
    EXPECT_GT(box(p1, 46.8, 84, 49.2, 92, is_dark), 4);
    EXPECT_EQ(box(p1, 43, 85, 46, 91, is_dark), 0);
    // Page 2: the raster block, dots 124-249 at 75 dpi from 66 pt, 16 rows from 12 pt.
    EXPECT_GT(box(p2, 190, 14, 300, 26, is_dark), 1000);
    EXPECT_EQ(box(p2, 70, 14, 180, 26, is_dark), 0);
    EXPECT_EQ(box(p2, 190, 29, 300, 56, is_dark), 0);
}

} // namespace
} // namespace qrv::printers::test

namespace qrv::printers::test {
namespace {

// The colour passes of one chart band as a colour ribbon prints them: which passes strike a dot
// and the colour the dot shows. Each case is one column of its own, passes in the charts' order.
struct PassCase {
    std::vector<int> passes;
    std::array<std::uint8_t, 3> rgb;
};
const std::vector<PassCase>& pass_cases() {
    static const std::vector<PassCase> cases = {
        {{6}, {0, 255, 0}},        // green
        {{3}, {0, 0, 255}},        // violet
        {{5}, {255, 0, 0}},        // red
        {{0}, {0, 0, 0}},          // black
        {{1}, {255, 0, 255}},      // magenta alone
        {{2}, {0, 255, 255}},      // cyan alone
        {{4}, {255, 255, 0}},      // yellow alone
        {{1, 2}, {0, 0, 255}},     // magenta over cyan: violet
        {{2, 4}, {0, 255, 0}},     // cyan over yellow: green
        {{6, 3}, {0, 0, 0}},       // green over violet: all three inks
        {{6, 5}, {0, 0, 0}},       // the surrender-value area (4 / 4)
        {{3, 5}, {0, 0, 0}},       // the set dots of the executive's bars (1 / 5)
        {{6, 0}, {0, 0, 0}},       // the black pass covers the colours
        {{5, 5}, {255, 0, 0}},     // one colour struck twice
        {{6, 3, 5, 0}, {0, 0, 0}}, // every pass
    };
    return cases;
}

// A colour printer's line with one 8-dot column per case, every 24 dots.
void print_pass_cases(Captured& c) {
    c.call(PRN_BEGIN_SESSION);
    c.call(PRN_GFX_BEGIN);
    for (int code : {6, 3, 5, 0, 1, 2, 4}) {
        ASSERT_EQ(c.call(PRN_COLOUR, code), 0);
        const std::uint8_t full = 0xFF;
        int column = 0;
        for (const PassCase& k : pass_cases()) {
            if (std::find(k.passes.begin(), k.passes.end(), code) != k.passes.end()) {
                c.call(PRN_GFX_SKIP, column);
                c.call(PRN_GFX_BYTES, 1, 0, &full);
                c.call(PRN_CR);
            }
            column += 24;
        }
    }
    c.call(PRN_GFX_END);
    c.text("\n");
    c.call(PRN_END_DOC);
}

TEST(ColourPasses, MixCodes) {
    EXPECT_EQ(ribbon_mix(0), -1);
    for (const PassCase& k : pass_cases()) {
        unsigned set = 0;
        for (int code : k.passes) {
            set |= 1U << code;
        }
        const int mix = ribbon_mix(set);
        ASSERT_GE(mix, 0);
        EXPECT_EQ(ribbon_rgb(mix), k.rgb) << "passes " << testing::PrintToString(k.passes);
    }
}

TEST(ColourPasses, RecorderAndPostScriptShowTheMixOfEveryDot) {
    Captured rec = capture(kEngineRecorder, ps_setup());
    print_pass_cases(rec);
    const auto& pages = static_cast<RecordingEngine&>(*rec.engine).pages();
    ASSERT_EQ(pages.size(), 1u);
    std::optional<std::vector<PageImage>> sheets;
    Captured ps = capture(kEnginePostScript, ps_setup());
    print_pass_cases(ps);
    if (ghostscript_on_path()) {
        std::string log;
        // At 120 x 72 dots per inch a dot is 0.6 x 1 points: 360 dpi makes it 3 x 5 pixels.
        sheets = render_postscript(ps.str(), "png16m", 360, &log);
        ASSERT_TRUE(sheets && sheets->size() == 1) << log;
    }
    // The line's first band: 8 dots from the top margin (a sixth of an inch), dots from the
    // left edge of the 960-dot line, centred on the sheet.
    const long left = (kPageWidth - 960L * (kUnitsPerInch / 120)) / 2;
    for (std::size_t i = 0; i < pass_cases().size(); ++i) {
        const PassCase& k = pass_cases()[i];
        const long x = left + static_cast<long>(24 * i) * (kUnitsPerInch / 120) + 30;
        const long y = kTopMargin + 4 * (kUnitsPerInch / 72);
        const PageImage& page = pages.front();
        EXPECT_EQ(page.at(static_cast<int>(x * 120 / kUnitsPerInch),
                          static_cast<int>(y * 72 / kUnitsPerInch)),
                  k.rgb)
            << "recorder, passes " << testing::PrintToString(k.passes);
        if (sheets) {
            EXPECT_EQ(sheets->front().at(static_cast<int>(x * 360 / kUnitsPerInch),
                                         static_cast<int>(y * 360 / kUnitsPerInch)),
                      k.rgb)
                << "PostScript, passes " << testing::PrintToString(k.passes);
        }
    }
}

} // namespace
} // namespace qrv::printers::test
