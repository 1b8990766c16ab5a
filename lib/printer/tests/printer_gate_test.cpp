/*
 * Drives the gate's entry points against two targets: the built-in driver, whose output is
 * compared as plain text, and an engine that records each call as a line with its result. The gate
 * is global state (entry pointer, version, descriptor, stream, margin and wide mode), so a call
 * acts on whatever was installed or switched on before it. Cases that work without GateFixture set
 * the stream themselves and take it away again at the end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "lib/bios/heap_budget.h"
#include "lib/printer/tests/test_support.h"
#include "platform/printers/engine.h"

namespace qrv::test {
namespace {

// Goes through g_prn_entry directly, so the text reaches whichever driver is installed at the time
// of the call. The cast keeps a char above 127 from arriving as a negative argument where char is
// signed.
void type(std::string_view s) {
    for (char c : s) {
        g_prn_entry(PRN_PUTC, PrnArgs{static_cast<std::uint8_t>(c), 0, nullptr});
    }
}

TEST(BuiltInDriver, MarginAndWideLines) {
    // With a margin of 5, five blanks come out before the first character of the line. Wide mode
    // then adds a blank after each printed character, so AB becomes "A B ", while the carriage
    // return and line feed get none.
    struct Case {
        bool wide;
        std::string expected;
    } cases[] = {{false, "     AB\r\n"}, {true, "     A B \r\n"}};
    for (const Case& c : cases) {
        GateFixture f;
        EXPECT_EQ(prn_set_margin(5), 0);
        if (c.wide) {
            EXPECT_EQ(prn_wide_on(), 0);
        }
        type("AB\r\n");
        EXPECT_EQ(f.out.all(), c.expected);
    }
}

TEST(BuiltInDriver, ResetEndsWideAndMarginAndGraphicsEndEndsWide) {
    GateFixture f;
    prn_set_margin(3);
    prn_wide_on();
    type("A");
    EXPECT_EQ(prn_gfx_end(), 0);
    // The end of graphics has dropped wide mode but not the margin: A was followed by a blank, B
    // is not, and the next line still starts with three blanks.
    type("B\r\n");
    prn_wide_on();
    EXPECT_EQ(prn_wide_off(), 0);
    type("C");
    // The reset comes in the middle of a line. The newline that follows still gives "\r\n", but D
    // then starts in the first column because the margin is gone.
    EXPECT_EQ(prn_call(PRN_RESET), 0);
    type("\nD");
    EXPECT_EQ(prn_cr(), 0);
    EXPECT_EQ(prn_tab(2), 0);
    type("E");
    EXPECT_EQ(prn_newline(), 0);
    EXPECT_EQ(f.out.all(), "   A B\r\n   C\r\nD\r  E\r\n");
}

TEST(BuiltInDriver, AnswersMinusOneToEverythingButPlainText) {
    GateFixture f;
    const std::set<int> answered = {0, 3, 4, 6, 8, 12, 23, 26, 27};
    // The range runs well past 27, the highest number answered with 0, so numbers the driver does
    // not know are held to -1 as well.
    for (int fn = 0; fn <= 40; ++fn) {
        const std::int32_t r = prn_call(fn, 0);
        if (answered.count(fn) != 0) {
            EXPECT_EQ(r, 0) << fn;
        } else {
            EXPECT_EQ(r, -1) << fn;
        }
    }
    EXPECT_EQ(prn_call(PRN_RESET), 0);
}

// The gate's entries pass their number and arguments unchanged: the recording engine shows them.
TEST(PrinterGate, EachEntryCallsItsFunction) {
    GateFixture f;
    auto engine =
        printers::make_engine("record", engine_setup(sample_descriptor(), ""), prn_raw_putc);
    ASSERT_NE(engine, nullptr);
    // The gate takes over the engine here and the local pointer is empty afterwards, which is why
    // the null check stands before this call.
    prn_install_engine(std::move(engine), sample_descriptor(), "Sample", 0);
    // The 255 shows that bytes are recorded unsigned, as ff.
    const std::uint8_t bytes[3] = {1, 2, 255};
    struct Case {
        std::function<std::int32_t()> call;
        std::string line;
    } cases[] = {
        {prn_reset, "RESET = 0"},
        {prn_begin_session, "BEGIN_SESSION = 0"},
        {prn_newline, "NEWLINE = 0"},
        {prn_gfx_begin, "GFX_BEGIN = 0"},
        {[&] { return prn_gfx_bytes(3, bytes); }, "GFX_BYTES 3 0102ff = 0"},
        {prn_gfx_end, "GFX_END = 0"},
        {prn_cr, "CR = 0"},
        {[] { return prn_set_pitch(2); }, "SET_PITCH 2 = 0"},
        {[] { return prn_set_pitch(3); }, "SET_PITCH 3 = -1"},
        {[] { return prn_line_spacing(8); }, "LINE_SPACING 8 = 0"},
        {[] { return prn_tab(7); }, "TAB 7 = 0"},
        {[] { return prn_gfx_skip(40); }, "GFX_SKIP 40 = 0"},
        {prn_mark_on, "MARK_ON = 0"},
        {prn_mark_off, "MARK_OFF = 0"},
        {prn_drv_fn16, "QUOTE_BEGIN = 0"},
        {prn_drv_fn17, "QUOTE_END = 0"},
        {prn_bold_on, "BOLD_ON = 0"},
        {prn_bold_off, "BOLD_OFF = 0"},
        {[] { return prn_set_margin(4); }, "LEFT_MARGIN 4 = 0"},
        {prn_wide_on, "WIDE_ON = 0"},
        {prn_wide_off, "WIDE_OFF = 0"},
        {[] { return prn_colour(6); }, "COLOUR 6 = -1"},
        {[] { return prn_gfx_rule_dots(33, 4); }, "GFX_RULE_DOTS 33 4 = 0"},
        {[] { return prn_gfx_rule(10, 24); }, "GFX_RULE 10 24 = 0"},
        {prn_end_session, "END_SESSION = 0"},
    };
    for (const Case& c : cases) {
        // Both halves of the stream are emptied so that the comparison sees the line of this one
        // call and nothing of the calls before it.
        f.out.buffered.clear();
        f.out.written.clear();
        const std::int32_t r = c.call();
        EXPECT_EQ(f.out.all(), c.line + "\n");
        // The expected result is cut from the end of the recorded line: "SET_PITCH 3 = -1" yields
        // "-1". The gate must therefore hand back the engine's own answer, refusals included.
        EXPECT_EQ(std::to_string(r), c.line.substr(c.line.rfind(' ') + 1)) << c.line;
    }
}

TEST(RawOutput, WritesToTheStreamOrReportsTheByte) {
    prn_set_stream(nullptr);
    // A failed write returns the byte with the top bit of a 16-bit word set: 'A' is 0x41, so the
    // result is 0x8041. Success is 0, which no failure can equal.
    EXPECT_EQ(prn_raw_putc('A'), 0x8041);
    StringStream out;
    prn_set_stream(&out);
    EXPECT_EQ(prn_raw_putc('A'), 0);
    EXPECT_EQ(out.buffered, "A");
    // Ctrl-Z: the buffer is flushed and the byte goes straight to the device.
    EXPECT_EQ(prn_raw_putc(26), 0);
    EXPECT_EQ(out.written, "A\x1a");
    EXPECT_EQ(out.unbuffered, 1);
    // From here both routes must report failure, the buffered one for 'B' and the direct one for
    // Ctrl-Z.
    out.fail = true;
    EXPECT_EQ(prn_raw_putc('B'), 0x8042);
    EXPECT_EQ(prn_raw_putc(26), 0x801A);
    prn_set_stream(nullptr);
}

TEST(PrinterGate, NameOfTheCurrentPrinter) {
    GateFixture f;
    char buf[80];
    prn_get_name(buf, sizeof buf);
    EXPECT_STREQ(buf, "DEFAULT or unsupported printer");
    // The size includes the terminator, so 8 leaves room for seven characters, just the first word
    // of the name.
    prn_get_name(buf, 8);
    EXPECT_STREQ(buf, "DEFAULT");
    PrinterDescriptor d = sample_descriptor();
    d.description_offset = 158;
    install_recording_engine(d, "Sample Printer");
    prn_get_name(buf, sizeof buf);
    EXPECT_STREQ(buf, "Sample Printer");
    prn_get_name(buf, 4);
    EXPECT_STREQ(buf, "Sam");
}

// A case that leaves a loaded engine, a stream and the built-in driver's margin and wide mode
// behind must not reach the next one.
TEST(PrinterGate, ResetLeavesNothingOfTheLastCase) {
    heap_set_budget(1000);
    StringStream left;
    prn_set_stream(&left);
    prn_set_margin(4);
    prn_wide_on();
    PrinterDescriptor d = sample_descriptor();
    d.description_offset = 158;
    // Stands for the memory of a loaded image. The same 300 is passed to the install below, which
    // makes the gate responsible for giving it back.
    ASSERT_TRUE(heap_take(300));
    install_recording_engine(d, "Sample Printer", 300);

    g_printer_gate_state.reset();
    EXPECT_EQ(heap_left(), 1000) << "the image's bytes are given back";
    EXPECT_EQ(g_prn_entry, &prn_default_driver);
    EXPECT_EQ(g_prn_version, 5);
    EXPECT_EQ(g_prn_desc, builtin_descriptor());
    char buf[80];
    prn_get_name(buf, sizeof buf);
    EXPECT_STREQ(buf, "DEFAULT or unsupported printer");
    EXPECT_EQ(prn_raw_putc('A'), 0x8041) << "no stream";
    StringStream out;
    prn_set_stream(&out);
    type("AB\n");
    EXPECT_EQ(out.all(), "AB\r\n") << "no margin, not wide";
    // Nothing typed after the reset may reach the stream of the earlier setup.
    EXPECT_EQ(left.all(), "");
    g_printer_gate_state.reset();
    // The budget does not belong to the gate, so the gate's reset leaves it alone and the case has
    // to lift its 1000 bytes itself.
    heap_set_budget(-1);
}

TEST(PrinterGate, QualitiesByInterfaceVersion) {
    GateFixture f;
    EXPECT_EQ(prn_quality_count(), 1) << "built-in";
    struct Case {
        std::uint8_t version;
        std::uint8_t modes;
        int expected;
    } cases[] = {{9, 3, 3}, {8, 3, 1}, {9, 1, 1}, {10, 2, 2}, {4, 3, 1}};
    // The mode count is believed from version 9 on. Version 8 with three modes still has one
    // quality, version 10 with two has two.
    for (const Case& c : cases) {
        PrinterDescriptor d = sample_descriptor();
        d.version = c.version;
        d.mode_count = c.modes;
        install_recording_engine(d, "");
        EXPECT_EQ(prn_quality_count(), c.expected) << int(c.version) << " " << int(c.modes);
    }
    // Entry, version and descriptor have to change together; a version 10 left over would make the
    // quality count trust the wrong descriptor.
    prn_install_default();
    EXPECT_EQ(g_prn_entry, &prn_default_driver);
    EXPECT_EQ(g_prn_version, 5);
    EXPECT_EQ(g_prn_desc, builtin_descriptor());
}

} // namespace
} // namespace qrv::test
