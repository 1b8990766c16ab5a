#include <gtest/gtest.h>

#include "platform/printers/tests/sample_job.h"

namespace qrv::printers::test {
namespace {

struct Printer {
    std::string_view id;
    EngineSetup setup;
};

std::vector<Printer> printers() {
    return {{kEngineEscp9, escp9_setup()},
            {kEngineEscp24, escp24_setup()},
            {kEnginePcl5, pcl_setup()},
            {kEnginePostScript, ps_setup()}};
}

// Outside a session a printer writes nothing and offers no graphics line, but says whether it
// could print colour and raster pages, as it would inside one.
TEST(SessionEngines, OutsideASessionNothingIsPrintedAndTheAnswersFollowTheDescriptor) {
    for (const Printer& p : printers()) {
        for (const bool raster : {true, false}) {
            EngineSetup setup = p.setup;
            if (!raster) {
                setup.modes.clear();
            }
            Captured c = capture(p.id, setup);
            ASSERT_NE(c.engine, nullptr) << p.id;
            const int can_raster = raster ? 0 : -1;
            EXPECT_EQ(c.call(PRN_RESET), 0) << p.id;
            EXPECT_EQ(c.call(PRN_GFX_BEGIN), 1) << p.id;
            EXPECT_EQ(c.call(PRN_COLOUR, 6), setup.colour ? 0 : -1) << p.id;
            EXPECT_EQ(c.call(PRN_RASTER_BEGIN, 0), can_raster) << p.id << " " << raster;
            EXPECT_EQ(c.call(PRN_RASTER_END), can_raster) << p.id << " " << raster;
            EXPECT_EQ(c.call(99), -1) << p.id;
            c.text("AB\r\n");
            c.call(PRN_GFX_RULE, 10, 8);
            EXPECT_TRUE(c.bytes.empty()) << p.id;

            c.call(PRN_BEGIN_SESSION);
            EXPECT_EQ(c.call(PRN_RASTER_BEGIN, 0), can_raster) << p.id << " in a session";
            EXPECT_EQ(c.call(PRN_RASTER_END), can_raster) << p.id << " in a session";
        }
    }
}

// Inside a session every printer refuses the same arguments and orders.
TEST(SessionEngines, RefuseWhatThePrinterCannotDo) {
    struct Call {
        int fn;
        std::int32_t n;
    };
    const Call refused[] = {
        {PRN_SET_PITCH, 3},
        {PRN_SET_PITCH, -1},
        {PRN_LINE_SPACING, 7},
        {PRN_LINE_SPACING, 0},
        // No raster page has begun.
        {PRN_RASTER_LINES, 0},
        {PRN_RASTER_END, 0},
        // Numbers outside the table.
        {10, 0},
        {20, 0},
        {24, 0},
        {32, 0},
        {38, 0},
        {99, 0},
    };
    for (const Printer& p : printers()) {
        Captured c = capture(p.id, p.setup);
        c.call(PRN_BEGIN_SESSION);
        for (const Call& k : refused) {
            EXPECT_EQ(c.call(k.fn, k.n), -1) << p.id << " " << k.fn << " " << k.n;
        }
        std::vector<std::uint8_t> pass(4096, 0xFF);
        ASSERT_EQ(c.call(PRN_RASTER_BEGIN, 0), 0) << p.id;
        EXPECT_EQ(c.call(PRN_RASTER_LINES, 0, 0, nullptr), -1) << p.id << ": a pass without rows";
        EXPECT_EQ(c.call(PRN_RASTER_LINES, 0, 0, pass.data()), 0) << p.id;
        EXPECT_EQ(c.call(PRN_RASTER_END), 0) << p.id;
        EXPECT_EQ(c.call(PRN_RASTER_END), -1) << p.id << ": the page has ended";
        EXPECT_EQ(c.call(PRN_COLOUR, 6), p.setup.colour ? 0 : -1) << p.id;
        EXPECT_EQ(c.call(PRN_PALETTE, 1), p.setup.colour ? 0 : -1) << p.id;
    }
}

// A descriptor without bit-image graphics gets no graphics line from any printer, and the
// callers print text instead.
TEST(SessionEngines, NoGraphicsLineWhenTheDescriptorHasNoGraphics) {
    for (const Printer& p : printers()) {
        EngineSetup setup = p.setup;
        setup.graphics = false;
        Captured c = capture(p.id, setup);
        ASSERT_NE(c.engine, nullptr) << p.id;
        c.call(PRN_BEGIN_SESSION);
        EXPECT_EQ(c.call(PRN_GFX_BEGIN), 1) << p.id;
        EXPECT_EQ(c.call(PRN_GFX_END), 0) << p.id;
        EXPECT_TRUE(c.bytes.empty()) << p.id;
    }
}

} // namespace
} // namespace qrv::printers::test
