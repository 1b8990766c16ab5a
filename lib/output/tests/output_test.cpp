/*
 * Runs report jobs through out_produce on the fixture's in-memory screen and temporary drive C:,
 * then checks what came out. A test picks a destination in g_config and passes a producer that
 * writes with the out_ and prn_ calls. Afterwards it reads the port file, the recorded driver
 * calls or the text handed to the viewer. A job runs to its end inside out_produce, so the keys,
 * heap budget, break source and wait hook it will meet must be set before the call.
 */
#include <vector>

#include "lib/bios/heap_budget.h"
#include "lib/output/tests/output_fixture.h"
#include "lib/trap/exh.h"
#include "tests/support/process.h"

namespace qrv {
namespace {

std::vector<int> g_calls;
// Fake driver entry that logs each function number in g_calls and answers 0, or -1 for
// PRN_GFX_BEGIN. The log is shared by the cases, so it has to be cleared before each job.
std::int32_t recording_entry(int fn, const PrnArgs&) {
    g_calls.push_back(fn);
    return fn == PRN_GFX_BEGIN ? -1 : 0;
}

TEST_F(OutputFixture, PrinterJobGoesThroughTheDriverAndEndsWithAFormFeed) {
    out_produce([] {
        out_println("HELLO %d", 42);
        out_end_page();
    });
    const std::string printed = file("lpt1.out");
    EXPECT_NE(printed.find("HELLO 42\r\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.back(), '\f') << "the page is ejected";
    EXPECT_EQ(g_out_page, 1);
    EXPECT_EQ(g_out_line, 0);
    EXPECT_EQ(g_config.output_dest, OUT_DEST_LPT1);
}

TEST_F(OutputFixture, BlankNameSendsANamedJobToLpt1) {
    g_config.output_dest = OUT_DEST_NAMED;
    config_set_text(g_config.output_name, "   ");
    out_produce([] { out_println("NAMED"); });
    EXPECT_NE(file("lpt1.out").find("NAMED"), std::string::npos);
    EXPECT_EQ(g_config.output_dest, OUT_DEST_NAMED) << "the destination is put back";
}

TEST_F(OutputFixture, NamedFileIsAppendedTo) {
    g_config.output_dest = OUT_DEST_NAMED;
    config_set_text(g_config.output_name, "C:\\REPORT.TXT");
    out_produce([] { out_println("ONE"); });
    out_produce([] { out_println("TWO"); });
    const std::string text = file("REPORT.TXT");
    // Had the second job overwritten the first, the search for ONE would give npos, the largest
    // value, and the comparison would fail.
    EXPECT_LT(text.find("ONE"), text.find("TWO"));
}

TEST_F(OutputFixture, PortToAProgramGetsTheReportOnItsInput) {
    if (!test_support::find_on_path("tee")) {
        GTEST_SKIP() << "no tee";
    }
    // The leading bar makes the rest of the setting a command, and tee copies its input to
    // piped.out. The variable belongs to the whole process, hence the unsetenv after the job.
    setenv("QRV_LPT2", ("|tee " + (dir / "piped.out").string()).c_str(), 1);
    g_config.output_dest = OUT_DEST_NAMED;
    config_set_text(g_config.output_name, "LPT2");
    out_produce([] { out_println("THROUGH A PROGRAM"); });
    unsetenv("QRV_LPT2");
    EXPECT_NE(file("piped.out").find("THROUGH A PROGRAM"), std::string::npos);
}

TEST_F(OutputFixture, DriverSessionCalls) {
    struct Case {
        std::uint16_t dest;
        const char* name;
        std::vector<int> calls;
    };
    const Case cases[] = {
        {OUT_DEST_LPT1,
         "",
         {PRN_BEGIN_SESSION, PRN_RESET, PRN_PUTC, PRN_RESET, PRN_END_DOC, PRN_END_SESSION}},
        {OUT_DEST_NAMED,
         "C:\\X.TXT",
         {PRN_BEGIN_SESSION, PRN_RESET, PRN_PUTC, PRN_RESET, PRN_END_DOC, PRN_END_SESSION}},
        // A file that cannot be opened: only the session end.
        {OUT_DEST_NAMED, "C:\\NO\\SUCH\\DIR\\X.TXT", {PRN_END_SESSION}},
    };
    for (const auto& c : cases) {
        g_calls.clear();
        g_config.output_dest = c.dest;
        config_set_text(g_config.output_name, c.name);
        g_prn_entry = recording_entry;
        g_prn_version = 5;
        key(KEY_ENTER); // the error box of the failing case waits for a key
        // One character without a line end, so a job that opens its destination makes exactly one
        // PRN_PUTC call between the two resets.
        out_produce([] { out_printf("A"); });
        EXPECT_EQ(g_calls, c.calls) << c.name;
        screen.port.type(""); // keys left over are harmless
    }
}

TEST_F(OutputFixture, ScreenCaptureDropsCarriageReturnsAndLimitsBlankLines) {
    g_config.output_dest = OUT_DEST_SCREEN;
    out_produce([] {
        out_println("A");
        out_newlines(5);
        out_println("B");
    });
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(shown_title, "Screen Output");
    // The line end after A and the five added ones make six line feeds. The capture keeps three,
    // which show as two blank lines. The 0xFF byte marks the end of the text.
    EXPECT_EQ(shown_text, "A\n\n\nB\n\xFF");
}

TEST_F(OutputFixture, ScreenCaptureOf60KBIsWholeAndALongerOneIsCut) {
    g_config.output_dest = OUT_DEST_SCREEN;
    const std::string line(99, 'x');
    out_produce([&] {
        for (int i = 0; i < 600; ++i) {
            out_println("%s", line); // 100 bytes a line in the capture
        }
    });
    // 600 lines of 99 characters and a line feed make 60000 bytes, and the end mark adds one.
    EXPECT_EQ(shown_text.size(), 60001u);

    key(KEY_ENTER); // for "Partial output will follow."
    bool message_seen = false;
    screen.port.on_wait = [&] {
        // Once seen, the message stays recorded, because a later wait may find the screen without
        // it.
        message_seen = message_seen ||
                       screen.port.text().find("Partial output will follow.") != std::string::npos;
    };
    out_produce([&] {
        for (int i = 0; i < 700; ++i) {
            out_println("%s", line);
        }
    });
    EXPECT_TRUE(message_seen);
    // 700 lines would need 70000 bytes. The text is cut at kCaptureFirst - 2 bytes, and the end
    // mark still follows.
    EXPECT_EQ(shown_text.size(), kCaptureFirst - 2 + 1);
}

TEST_F(OutputFixture, ScreenCaptureWithoutMemory) {
    g_config.output_dest = OUT_DEST_SCREEN;
    heap_set_budget(kCaptureFloor); // below the smallest try
    bool seen = false;
    key(KEY_ENTER);
    screen.port.on_wait = [&] {
        seen =
            seen || screen.port.text().find("Can't allocate output memory.") != std::string::npos;
    };
    bool ran = false;
    out_produce([&] { ran = true; });
    EXPECT_TRUE(seen);
    // Without a capture buffer the producer is not run at all, and the viewer is not called.
    EXPECT_FALSE(ran);
    EXPECT_EQ(shows, 0);

    heap_set_budget(kCaptureFirst - 3 * kCaptureStep); // a smaller buffer is taken instead
    out_produce([] { out_println("small"); });
    EXPECT_EQ(shown_text, "small\n\xFF");
    // Replaces the small budget before the next test runs.
    heap_set_budget(-1);
}

TEST_F(OutputFixture, CtrlBreakEndsThePageAndTheNextPagePrintsTheNotice) {
    int polls = 0;
    // Reports a break at the third poll only, so the job is stopped once, part of the way through.
    brk_set_source([&] { return ++polls == 3; });
    int lines_written = 0;
    out_produce([&] {
        for (int i = 0; i < 50; ++i) {
            out_println("LINE");
            ++lines_written;
        }
    });
    // The break leaves the producer from inside an out_ call, so the loop never reaches its
    // fiftieth count.
    EXPECT_LT(lines_written, 50);
    // The notice is still owed when the broken job ends. The next job pays it at its page end and
    // clears the flag.
    EXPECT_EQ(g_out_notice, 1);
    const std::string printed = file("lpt1.out");
    EXPECT_EQ(printed.back(), '\f') << "the page is ejected";

    brk_set_source(nullptr);
    out_produce([] { out_end_page(); });
    EXPECT_EQ(g_out_notice, 0);
    EXPECT_NE(file("lpt1.out").find(kOutNoticeLine), std::string::npos);
}

TEST_F(OutputFixture, ExitHandlersOfTheJobRunAtItsEnd) {
    std::vector<int> ran;
    const int before = exh_depth();
    out_produce([&] {
        exh_push([&] { ran.push_back(1); });
        exh_push([&] { ran.push_back(2); });
    });
    // Handlers run last pushed first, and the depth returns to what it was before the job.
    EXPECT_EQ(ran, (std::vector<int>{2, 1}));
    EXPECT_EQ(exh_depth(), before);
}

TEST_F(OutputFixture, RulesFallBackToTextWithoutPrinterGraphics) {
    g_config.output_dest = OUT_DEST_SCREEN;
    out_produce([] {
        prn_rule(5);
        out_newlines(1);
        prn_rule_double(3);
        out_newlines(1);
        prn_rule_double_line();
        prn_rule_style3(2);
    });
    // The second and fourth rules take their widths from the arguments. The line break after the
    // 80 equals signs comes from prn_rule_double_line itself, as no out_newlines call follows it.
    EXPECT_EQ(shown_text, "-----\n===\n" + std::string(80, '=') + "\n--\xFF");
}

// A job's box opens once; later texts go into it, and closing it puts the screen back. A record
// that a forgotten window stack left saying open (an abandoned job, the end of a test) must not
// keep the next job's box from opening.
TEST_F(OutputFixture, PrintingBoxOpensOnceAndAgainAfterTheStackWasForgotten) {
    const std::vector<std::uint16_t> before = screen.port.cells();
    out_printing_box("Printing ...");
    ASSERT_EQ(win_depth(), 1);
    EXPECT_NE(screen.port.text().find("Printing ..."), std::string::npos);
    EXPECT_NE(screen.port.text().find("Press Ctrl-Break to Stop."), std::string::npos);
    out_printing_box("Page 2 ......");
    EXPECT_EQ(win_depth(), 1) << "written into the open box";
    EXPECT_NE(screen.port.text().find("Page 2 ......"), std::string::npos);
    out_printing_box_close();
    EXPECT_EQ(win_depth(), 0);
    EXPECT_EQ(screen.port.cells(), before);

    out_printing_box("Printing ...");
    // Empties the window stack without out_printing_box_close, so the box's own record still says
    // open.
    g_window_state.reset();
    out_printing_box("Printing ...");
    EXPECT_EQ(win_depth(), 1) << "opened again";
    out_printing_box_close();
    EXPECT_EQ(win_depth(), 0);
}

TEST_F(OutputFixture, PrintedDate) {
    g_config.output_dest = OUT_DEST_SCREEN;
    out_set_date_source([] { return OutDate{1996, 9, 4}; });
    out_produce([] { out_print_date(); });
    EXPECT_EQ(shown_text, "September 4, 1996\xFF");
}

} // namespace
} // namespace qrv
