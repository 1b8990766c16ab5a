/*
 * Makes printer calls one at a time on the ESC/P engines and compares the bytes that come out, and
 * the answers, with literal command sequences. The bytes of all calls pile up in one capture until
 * a test clears them, so an expected sequence covers everything since the capture began or was
 * last cleared. An engine prints only inside a session, which is why the tests start from a helper
 * that opens one, apart from those on missing sessions and on refused descriptors. The 24-pin
 * engine appears where its three bytes per dot column or its descriptor matter.
 */
#include <gtest/gtest.h>

#include "platform/printers/tests/sample_job.h"

namespace qrv::printers::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Opening the session sends no bytes of its own, so a test can compare from the first byte on; the
// refused pitches below, which expect empty output, depend on this.
Captured session(std::string_view id, const EngineSetup& setup) {
    Captured c = capture(id, setup);
    EXPECT_NE(c.engine, nullptr);
    c.call(PRN_BEGIN_SESSION);
    return c;
}

// Pitch 2 is condensed print (0x0F) on top of the ESC P pitch. Leaving it therefore takes 0x12
// first to cancel condensed, then the new pitch command, as the {2, 0} and {2, 1} cases show. A
// refused pitch sends nothing.
TEST(EscpEngine, PitchCommands) {
    struct Case {
        std::vector<int> pitches;
        Bytes expected;
        int last_answer;
    } cases[] = {
        {{0}, {0x1B, 'P'}, 0},
        {{1}, {0x1B, 'M'}, 0},
        {{2}, {0x1B, 'P', 0x0F}, 0},
        {{2, 0}, {0x1B, 'P', 0x0F, 0x12, 0x1B, 'P'}, 0},
        {{2, 1}, {0x1B, 'P', 0x0F, 0x12, 0x1B, 'M'}, 0},
        {{3}, {}, -1},
        {{-1}, {}, -1},
    };
    for (const Case& k : cases) {
        Captured c = session(kEngineEscp9, escp9_setup());
        int answer = 0;
        for (int p : k.pitches) {
            answer = c.call(PRN_SET_PITCH, p);
        }
        EXPECT_EQ(c.bytes, k.expected);
        EXPECT_EQ(answer, k.last_answer);
    }
}

TEST(EscpEngine, StyleCommands) {
    struct Case {
        int fn;
        int n;
        Bytes expected;
    } cases[] = {
        {PRN_BOLD_ON, 0, {0x1B, 'E'}},      {PRN_BOLD_OFF, 0, {0x1B, 'F'}},
        {PRN_WIDE_ON, 0, {0x1B, 'W', 1}},   {PRN_WIDE_OFF, 0, {0x1B, 'W', 0}},
        {PRN_MARK_ON, 0, {0x1B, '-', 1}},   {PRN_MARK_OFF, 0, {0x1B, '-', 0}},
        {PRN_QUOTE_BEGIN, 0, {0x1B, '4'}},  {PRN_QUOTE_END, 0, {0x1B, '5'}},
        {PRN_LINE_SPACING, 8, {0x1B, '0'}}, {PRN_LINE_SPACING, 6, {0x1B, '2'}},
        {PRN_RESET, 0, {0x1B, '@'}},        {PRN_GFX_BEGIN, 0, {0x1B, '3', 24}},
    };
    // A new session for each case keeps the state left by one call, such as the open graphics
    // line, out of the next. That line's ESC 3 24 feeds 24/216 inch, the height of 8 dots at 72
    // per inch, so that stacked bands meet without a gap.
    for (const Case& k : cases) {
        Captured c = session(kEngineEscp9, escp9_setup());
        EXPECT_EQ(c.call(k.fn, k.n), 0) << printer_function_name(k.fn);
        EXPECT_EQ(c.bytes, k.expected) << printer_function_name(k.fn);
    }
}

TEST(EscpEngine, AnswersWhatAMonochromePrinterCannotDoWithMinusOne) {
    Captured c = session(kEngineEscp9, escp9_setup());
    // The int{} around the named calls gives the braced list a single element type, which the loop
    // needs to deduce it.
    for (int fn : {int{PRN_COLOUR}, int{PRN_PALETTE}, 10, 20, 24, 25, 29, 32, 33, 38, 99}) {
        EXPECT_EQ(c.call(fn), -1) << fn;
    }
    // With no further arguments these calls get harmless values, and PRN_GFX_END answers 0 even
    // though no graphics line is open.
    for (int fn : {PRN_WORK_SIZE, PRN_END_DOC, PRN_TAB, PRN_LEFT_MARGIN, PRN_GFX_END}) {
        EXPECT_EQ(c.call(fn), 0) << fn;
    }
    EXPECT_EQ(c.call(PRN_LINE_SPACING, 7), -1);
}

TEST(EscpEngine, WithoutASessionNoBytesAndNoGraphics) {
    Captured c = capture(kEngineEscp9, escp9_setup());
    EXPECT_EQ(c.call(PRN_END_SESSION), 0);
    EXPECT_EQ(c.call(PRN_RESET), 0);
    EXPECT_NE(c.call(PRN_GFX_BEGIN), 0);
    c.call(PRN_BOLD_ON);
    c.text("AB\r\n");
    c.call(PRN_GFX_RULE, 10, 8);
    EXPECT_TRUE(c.bytes.empty());
    c.call(PRN_BEGIN_SESSION);
    EXPECT_EQ(c.call(PRN_GFX_BEGIN), 0);
    // Ends the session with the graphics line still open; text sent afterwards must be dropped all
    // the same.
    c.call(PRN_END_SESSION);
    c.bytes.clear();
    c.text("AB");
    EXPECT_TRUE(c.bytes.empty());
}

// The margin is owed once per line, before the first mark. The line end after A makes it due
// again, so the bullet gets its own blank columns: 2 cells * 12 dots = 24, sent as a separate bit
// image ahead of the 6 bullet columns.
TEST(EscpEngine, MarginPrecedesTextAsBlanksAndGraphicsAsBlankColumns) {
    Captured c = session(kEngineEscp9, escp9_setup());
    c.call(PRN_LEFT_MARGIN, 2);
    c.text("A\r\n");
    c.call(PRN_GFX_BYTES, 6, 0, kBullet);
    Bytes expected = {' ', ' ', 'A', '\r', '\n', 0x1B, '*', 1, 24, 0};
    expected.insert(expected.end(), 24, 0); // 2 cells of 12 dots at 120 dots per inch
    expected.insert(expected.end(), {0x1B, '*', 1, 6, 0});
    expected.insert(expected.end(), std::begin(kBullet), std::end(kBullet));
    EXPECT_EQ(c.bytes, expected);
}

TEST(EscpEngine, RulesRepeatTheStyleByte) {
    Captured c = session(kEngineEscp9, escp9_setup());
    c.call(PRN_GFX_RULE, 2, 24);
    c.call(PRN_GFX_RULE_DOTS, 3, 4);
    Bytes expected = {0x1B, '*', 1, 24, 0};
    // The first 24 is the column count (2 cells of 12 dots), the second the style byte. The next
    // rule is measured in dots, so 3 stays 3 columns of the byte 4.
    expected.insert(expected.end(), 24, 24);
    expected.insert(expected.end(), {0x1B, '*', 1, 3, 0, 4, 4, 4});
    EXPECT_EQ(c.bytes, expected);
}

TEST(EscpEngine, GraphicsLineSpacingReturnsToTextSpacing) {
    Captured c = session(kEngineEscp9, escp9_setup());
    c.call(PRN_GFX_BEGIN);
    c.call(PRN_LINE_SPACING, 8); // remembered, not sent inside the graphics line
    c.call(PRN_GFX_END);
    c.call(PRN_GFX_END); // not in a graphics line: nothing
    EXPECT_EQ(c.bytes, (Bytes{0x1B, '3', 24, 0x1B, '0'}));
    c.bytes.clear();
    // The form feed is sent with a carriage return before it, and the 8 lines per inch chosen
    // above do not outlive the page.
    c.text("A\f");
    EXPECT_EQ(c.bytes, (Bytes{'A', '\r', '\f', 0x1B, '2'})) << "a new page is at 6 lines per inch";
}

TEST(EscpEngine, RasterPassesBecomeDotColumnsBlackWhereTheBitIsClear) {
    {
        Captured c = session(kEngineEscp9, escp9_setup());
        const std::size_t line = 400 / 8;
        // Rows are stored one after another, 50 bytes each, with the leftmost dot in the top bit.
        // Row 0 becomes the top bit of a column and row 7 the lowest, giving 0x80 and 0x01. White
        // columns to the right are not sent, hence a count of 2, and the blank pass is only a
        // paper feed.
        std::vector<std::uint8_t> pass(line * 8, 0xFF);
        pass[0] = 0x7F;        // row 0, dot 0 black
        pass[7 * line] = 0xBF; // row 7, dot 1 black
        ASSERT_EQ(c.call(PRN_RASTER_BEGIN, 0), 0);
        c.call(PRN_RASTER_LINES, 0, 0, pass.data());
        std::vector<std::uint8_t> blank(line * 8, 0xFF);
        c.call(PRN_RASTER_LINES, 0, 0, blank.data());
        c.call(PRN_RASTER_END);
        // Left edge 40/60 inch in: 8 inches of line, 480 points of raster.
        EXPECT_EQ(c.bytes, (Bytes{0x1B, '$', 40, 0, 0x1B, '*', 0, 2, 0, 0x80, 0x01, '\r', 0x1B, 'J',
                                  24, 0x1B, 'J', 24}));
    }
    {
        Captured c = session(kEngineEscp24, escp24_setup());
        const std::size_t line = 1200 / 8;
        std::vector<std::uint8_t> pass(line * 24, 0xFF);
        pass[23 * line] = 0x7F; // row 23, dot 0
        // Each column is three bytes, top rows first: row 8 is the top bit of the second byte, row
        // 23 the lowest bit of the third. Dot 7 makes the count 8, with columns 1 to 6 sent as
        // zeros between the two marks.
        pass[8 * line] = 0xFE;  // row 8, dot 7
        ASSERT_EQ(c.call(PRN_RASTER_BEGIN, 5), 0) << "a quality above the modes takes the last";
        c.call(PRN_RASTER_LINES, 0, 0, pass.data());
        Bytes expected = {0x1B, '$', 40, 0, 0x1B, '*', 39, 8, 0, 0x00, 0x00, 0x01};
        expected.insert(expected.end(), 6 * 3, 0);
        expected.insert(expected.end(), {0x00, 0x80, 0x00});
        expected.insert(expected.end(), {'\r', 0x1B, 'J', 24});
        EXPECT_EQ(c.bytes, expected);
    }
}

TEST(EscpEngine, RefusesDescriptorsItCannotPrint) {
    EngineSetup bad_density = escp9_setup();
    bad_density.hres = 100;
    EngineSetup bad_feed = escp9_setup();
    bad_feed.vres = 100;
    EngineSetup bad_mode = escp9_setup();
    bad_mode.modes[0].lines_per_pass = 24;
    EngineSetup colour = escp9_setup();
    colour.colour = true;
    // Each descriptor differs from an accepted one in a single field, so a null engine can be put
    // down to that field.
    for (const EngineSetup& s : {bad_density, bad_feed, bad_mode, colour}) {
        EXPECT_EQ(make_engine(kEngineEscp9, s, nullptr), nullptr);
    }
    EXPECT_NE(make_engine(kEngineEscp24, escp24_setup(), nullptr), nullptr);
    EXPECT_EQ(make_engine(kEngineEscp9, escp24_setup(), nullptr), nullptr);
    EXPECT_EQ(make_engine("nosuch", escp9_setup(), nullptr), nullptr);
}

} // namespace
} // namespace qrv::printers::test
