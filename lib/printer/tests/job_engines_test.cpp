// Whole print jobs through the output producer onto the native engines: the driver session
// around the job, the report's text and rules as the engine's bytes, the page end.
#include <gtest/gtest.h>

#include "lib/output/output.h"
#include "lib/output/tests/output_fixture.h"
#include "lib/printer/printer_gate.h"
#include "lib/printer/tests/test_support.h"
#include "platform/printers/engine.h"

namespace qrv {
namespace {

void install(std::string_view engine, const PrinterDescriptor& d) {
    prn_install_engine(printers::make_engine(engine, engine_setup(d, ""), prn_raw_putc), d, "Test",
                       0);
}

void small_report() {
    out_println("AB");
    prn_rule(3);
    out_newlines(1);
    out_end_page();
}

TEST_F(OutputFixture, AJobOnTheRecordingDriverCallsTheSessionAroundTheReport) {
    install("record", test::sample_descriptor());
    out_produce(small_report);
    const std::string out = file("lpt1.out");
    // The session opens the job and closes it after the reset and the end of the document.
    EXPECT_EQ(out.rfind("BEGIN_SESSION = 0\nRESET = 0\nPUTC 65 = 0\nPUTC 66 = 0\n", 0), 0u) << out;
    EXPECT_NE(out.find("GFX_BEGIN = 0\nGFX_RULE 3 8 = 0\nGFX_END = 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("PUTC 12 = 0\n"), std::string::npos) << "the page end goes to the driver";
    const std::string tail = "RESET = 0\nEND_DOC = 0\nEND_SESSION = 0\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << out;
}

TEST_F(OutputFixture, AJobOnTheNinePinPrinterIsItsCommandBytes) {
    PrinterDescriptor d = test::sample_descriptor();
    set_descriptor_modes(d, {{60, 72, 8, 400}});
    install("escp9", d);
    out_produce(small_report);
    const std::string out = file("lpt1.out");
    std::string rule = "\x1b"
                       "3\x18\x1b*\x01\x24";
    rule += '\0';
    rule += std::string(36, '\x08'); // 3 cells of 12 dots in style 8
    rule += "\x1b"
            "2";
    EXPECT_EQ(out.rfind("\x1b@AB\r\n", 0), 0u);
    EXPECT_NE(out.find(rule), std::string::npos);
    EXPECT_NE(out.find("\r\n\f"), std::string::npos) << "the page end after the last line";
    EXPECT_EQ(out.substr(out.size() - 2), "\x1b@") << "the reset that closes the job";
}

} // namespace
} // namespace qrv
