/*
 * Checks parse_definition from the caller's side. One complete definition must land field by field
 * in the driver's engine, texts, descriptor and modes, and each entry of a table of faulty
 * definitions must give one exact message. A fault on a line is reported with the line's number
 * counted from 1, a missing key without one.
 */
#include "tools/drivergen/driver_definition.h"

#include <gtest/gtest.h>

namespace qrv::drivergen {
namespace {

// The blanks on both sides of "First line" are part of the test, which expects the text without
// them.
constexpr std::string_view kGood = R"(# a 9-pin printer
engine = escp9
name = Dot matrix printer
info1 =  First line  
info2 = Second line
short = DOT9
graphics = 1
hres = 120
line_dots = 960
cell_cpi10 = 100
cpi10 = 100 120 171
columns = 80 96 137
version = 9
vres = 72
kind = 9
raster_width = 480
page_limit = 72
planes = 1
mode = 60 72 8 400
mode = 120 72 8 800
)";

TEST(DriverDefinition, ReadsEveryField) {
    const ParseResult r = parse_definition(kGood);
    // Stops the test here on failure, since the fields mean nothing when the definition was
    // refused.
    ASSERT_EQ(r.error, "");
    const PrinterDescriptor& d = r.driver.descriptor;
    EXPECT_EQ(r.driver.engine, "escp9");
    EXPECT_EQ(r.driver.texts.name, "Dot matrix printer");
    EXPECT_EQ(r.driver.texts.info1, "First line");
    EXPECT_EQ(std::string(d.name.data()), "DOT9");
    EXPECT_EQ(d.graphics, 1);
    EXPECT_EQ(d.hres, 120);
    EXPECT_EQ(d.line_dots, 960);
    EXPECT_EQ(d.cpi10, (std::array<std::uint16_t, 3>{100, 120, 171}));
    EXPECT_EQ(d.columns, (std::array<std::uint16_t, 3>{80, 96, 137}));
    EXPECT_EQ(d.version, 9);
    EXPECT_EQ(d.vres, 72);
    EXPECT_EQ(d.kind, 9);
    EXPECT_EQ(d.raster_width_pt, 480);
    EXPECT_EQ(d.page_limit, 72);
    // Must hold before modes[1] is read below.
    ASSERT_EQ(d.mode_count, 2);
    const auto modes = descriptor_modes(d);
    EXPECT_EQ(modes[1].hdpi, 120);
    EXPECT_EQ(modes[1].lines_per_pass, 8);
    EXPECT_EQ(modes[1].dots_per_line, 800);
}

TEST(DriverDefinition, ReportsWhatIsWrong) {
    // The 300 is refused for version and for the third number of a mode, while raster_width takes
    // 480 above: the range belongs to the field.
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"engine = x\nname = n\nversion = 9\nhres 120\n", "line 4: no '='"},
        {"engine = x\nname = n\nversion = 300\n", "line 3: version: bad number"},
        {"engine = x\nname = n\nversion = 9\ncpi10 = 100 120\n", "line 4: cpi10: bad number"},
        {"engine = x\nname = n\nversion = 9\nhres = 12x\n", "line 4: hres: bad number"},
        {"engine = x\nname = n\nversion = 9\nmode = 1 2 300 4\n", "line 4: mode: bad number"},
        {"engine = x\nname = n\nversion = 9\nshort = NINECHARS\n",
         "line 4: short: longer than 8 characters"},
        {"engine = x\nname = n\nversion = 9\ncolor = 1\n", "line 4: color: unknown key"},
        {"name = n\nversion = 9\n", "no engine"},
        {"engine = x\nversion = 9\n", "no name"},
        {"engine = x\nname = n\n", "no version"},
        {"engine = x\nname = n\nversion = 9\n" +
             [] {
                 std::string s;
                 for (int i = 0; i < 10; ++i) {
                     s += "mode = 60 72 8 400\n";
                 }
                 return s;
             }(),
         "line 13: mode: more than 9 modes"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_definition(c.text).error, c.error) << c.text;
    }
}

} // namespace
} // namespace qrv::drivergen
