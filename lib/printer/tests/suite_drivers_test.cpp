// The driver images generated into the suite directory: each loads, its numbers make the
// reports' arithmetic come out right, and the same small report prints the same pages on each.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#include "lib/printer/tests/test_support.h"

namespace qrv::test {
namespace {

// One row describes one generated driver for both tests. The engine name also selects the page
// counter, and qualities is what prn_quality_count() must return, which is 1 even for the driver
// without graphics.
struct Expected {
    const char* file;
    const char* engine;
    int qualities;
    bool graphics;
};
const Expected kDrivers[] = {
    {"TEXT.QRD", "text", 1, false},     {"EPSON9.QRD", "escp9", 2, true},
    {"EPSON24.QRD", "escp24", 3, true}, {"HPPCL5.QRD", "pcl5", 3, true},
    {"PSCOLOR.QRD", "ps", 3, true},
};

// Form feeds outside command arguments and graphics data of an ESC/P stream.
int escp_pages(const std::string& s) {
    // Skipping arguments keeps a data byte of 12 from counting as a form feed, as in ESC 3
    // followed by 12. A command not listed below is taken to have no argument bytes.
    int pages = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(s[i]);
        if (c == '\f') {
            ++pages;
        } else if (c == 0x1B && i + 1 < s.size()) {
            const char cmd = s[++i];
            if (cmd == 'W' || cmd == '-' || cmd == '3' || cmd == 'J') {
                i += 1;
            } else if (cmd == '$') {
                i += 2;
            } else if (cmd == '*') {
                // The header is a mode byte and a column count, low byte first. Modes from 32 up
                // carry three bytes a column: count bytes 40 and 1 mean 296 columns, which is 888
                // data bytes in such a mode and 296 in a lower one.
                const auto m = static_cast<std::uint8_t>(s[i + 1]);
                const std::size_t n =
                    static_cast<std::uint8_t>(s[i + 2]) |
                    (static_cast<std::size_t>(static_cast<std::uint8_t>(s[i + 3])) << 8);
                // The index stands on the command character, so 3 covers the header and the loop's
                // own increment then leaves the last data byte.
                i += 3 + n * (m >= 32 ? 3 : 1);
            }
        }
    }
    return pages;
}

// Form feeds outside escape sequences and raster data of a PCL stream.
int pcl_pages(const std::string& s) {
    int pages = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\f') {
            ++pages;
            continue;
        }
        if (s[i] != 0x1B || i + 1 >= s.size()) {
            continue;
        }
        const char c1 = s[++i];
        if (c1 < 33 || c1 > 47) {
            continue; // a two-character escape such as ESC E
        }
        if (i + 1 < s.size() && s[i + 1] >= 96 && s[i + 1] <= 126) {
            ++i; // group character
        }
        // One escape can chain several pairs of value and letter: a lowercase letter continues it,
        // and a character from '@' to '^' ends it. In ESC*b100W the value is 100, so 100 raster
        // bytes are passed over before the W closes the sequence.
        while (i + 1 < s.size()) {
            std::string value;
            while (i + 1 < s.size() && (std::isdigit(static_cast<unsigned char>(s[i + 1])) ||
                                        s[i + 1] == '.' || s[i + 1] == '-' || s[i + 1] == '+')) {
                value += s[++i];
            }
            const char p = s[++i];
            if (p == 'W' || p == 'w') {
                i += static_cast<std::size_t>(std::atoi(value.c_str()));
            }
            if (p >= 64 && p <= 94) {
                break;
            }
        }
    }
    return pages;
}

// Pages are counted by their structuring comments. The colon and space in the pattern keep a
// "%%Pages:" total from matching.
int ps_pages(const std::string& s) {
    int pages = 0;
    for (std::size_t at = s.find("%%Page: "); at != std::string::npos;
         at = s.find("%%Page: ", at + 1)) {
        ++pages;
    }
    return pages;
}

// Three pages: text with a rule and a bullet, a page of raster graphics, a last line of text.
void test_report() {
    prn_call(PRN_BEGIN_SESSION);
    prn_call(PRN_RESET);
    auto text = [](std::string_view s) {
        for (char c : s) {
            g_prn_entry(PRN_PUTC, PrnArgs{static_cast<std::uint8_t>(c), 0, nullptr});
        }
    };
    text("Report title\r\n");
    // A driver that refuses graphics gets 80 dashes here, and an asterisk for the bullet below, so
    // the report keeps the same lines and pages.
    if (prn_gfx_begin() == 0) {
        prn_gfx_rule(80, 8);
        prn_gfx_end();
    } else {
        text(std::string(80, '-'));
    }
    text("\r\n");
    static const std::uint8_t bullet[6] = {0x00, 0x18, 0x3C, 0x3C, 0x18, 0x00};
    if (prn_gfx_begin() == 0) {
        prn_gfx_bytes(6, bullet);
        prn_gfx_end();
    } else {
        text("*");
    }
    text(" Item\r\n\r\f");
    // modes.back() needs at least one mode, hence the test of mode_count. Whichever branch runs,
    // the form feed after it ends the page, which keeps the total at three.
    if (g_prn_desc.graphics != 0 && g_prn_version >= 9 && g_prn_desc.mode_count > 0) {
        const auto modes = descriptor_modes(g_prn_desc);
        const auto& mode = modes.back();
        if (prn_call(PRN_RASTER_BEGIN, static_cast<int>(modes.size()) - 1) == 0) {
            // The bits of all planes are rounded up to whole bytes, and a plane count of 0 is
            // taken as 1. A line of 1600 dots in three planes has 4800 bits and takes 600 bytes.
            const std::size_t line =
                (mode.dots_per_line * std::max<int>(1, g_prn_desc.planes) + 7) / 8;
            std::vector<std::uint8_t> pass(line * mode.lines_per_pass, 0xFF);
            // Clears the first half of the pass's top line and leaves the rest set.
            std::fill(pass.begin(), pass.begin() + static_cast<std::ptrdiff_t>(line / 2), 0x00);
            for (int i = 0; i < 4; ++i) {
                prn_call(PRN_RASTER_LINES, 0, 0, pass.data());
            }
            prn_call(PRN_RASTER_END);
        }
    } else {
        text("(no raster graphics)\r\n");
    }
    text("\r\f");
    text("Last page\r\n\f");
    prn_call(PRN_RESET);
    prn_call(PRN_END_DOC);
    prn_call(PRN_END_SESSION);
}

TEST(SuiteDrivers, EachLoadsWithNumbersTheReportsCanUse) {
    for (const Expected& e : kDrivers) {
        const auto image = suite_bytes(e.file);
        ASSERT_FALSE(image.empty()) << e.file << " was not generated";
        const auto parsed = parse_driver_image(image);
        ASSERT_TRUE(parsed.has_value()) << e.file;
        EXPECT_EQ(parsed->engine, e.engine);
        EXPECT_FALSE(parsed->texts.name.empty());
        // Built inside the loop, so that its resets remove one driver before the next is loaded.
        GateFixture gate;
        // The image is wrapped in a complete data file, so the load also has to find the driver
        // record behind the other records.
        MemorySource src(data_file(&image));
        ASSERT_EQ(prn_load_driver(src), PRN_LOAD_OK) << e.file;
        const PrinterDescriptor& d = g_prn_desc;
        EXPECT_EQ(prn_quality_count(), e.qualities) << e.file;
        EXPECT_EQ(d.graphics != 0, e.graphics) << e.file;
        for (int p = 0; p < 3; ++p) {
            // The columns that fit an 8-inch line at the pitch.
            EXPECT_EQ(d.columns[p], d.cpi10[p] * 8 / 10) << e.file << " pitch " << p;
        }
        if (!e.graphics) {
            continue;
        }
        EXPECT_EQ(d.line_dots, 8 * d.hres) << e.file;
        // The factor of ten matches the tenfold pitch: 120 dots per inch with a cell_cpi10 of 100
        // gives 1200 / 100, or 12 dots a character.
        EXPECT_EQ((10 * d.hres) % d.cell_cpi10, 0) << e.file << ": whole dots per character";
        // page_limit counts in units of ten points, so 72 is the smallest value that passes.
        EXPECT_GE(d.page_limit * 10, 720) << e.file << ": 710-point pages fit";
        for (const auto& m : descriptor_modes(d)) {
            // A raster width of 480 points at 120 dots per inch must come to 800 dots.
            EXPECT_EQ(m.dots_per_line, d.raster_width_pt * m.hdpi / 72) << e.file;
        }
        EXPECT_EQ(d.kind == 9, std::string(e.engine).starts_with("escp")) << e.file;
        EXPECT_EQ(d.colour != 0, std::string(e.engine) == "ps") << e.file;
    }
}

TEST(SuiteDrivers, TheSameReportPrintsTheSamePagesOnEach) {
    for (const Expected& e : kDrivers) {
        const auto image = suite_bytes(e.file);
        ASSERT_FALSE(image.empty()) << e.file;
        GateFixture gate;
        MemorySource src(data_file(&image));
        ASSERT_EQ(prn_load_driver(src), PRN_LOAD_OK) << e.file;
        // Drops what loading left in the buffer, so that it does not count as part of the report.
        gate.out.buffered.clear();
        test_report();
        // Takes flushed and still buffered bytes together, so the result does not depend on when
        // the driver flushes.
        const std::string out = gate.out.all();
        const std::string engine = e.engine;
        // The text engine shares the ESC/P counter, which counts its plain form feeds.
        const int pages = engine == "ps"     ? ps_pages(out)
                          : engine == "pcl5" ? pcl_pages(out)
                                             : escp_pages(out);
        EXPECT_EQ(pages, 3) << e.file;
        // The title must come out as one unbroken run of bytes, so an engine that put codes
        // between the letters would fail here.
        EXPECT_NE(out.find("Report title"), std::string::npos) << e.file;
        EXPECT_NE(out.find("Last page"), std::string::npos) << e.file;
    }
}

} // namespace
} // namespace qrv::test
