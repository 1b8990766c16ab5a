// The chart engine: its layout and scale rules, the coverage of a value in a band, a whole
// graph page printed through the recording engine, read back from the page picture, and the
// graph pages on every graphics driver of the suite, sheet by sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/printer/printer_descriptor.h"
#include "lib/printer/printer_gate.h"
#include "lib/printer/printer_loader.h"
#include "lib/printer/tests/test_support.h"
#include "platform/printers/engine.h"
#include "platform/printers/recording_engine.h"
#include "source/ace_plan/charts.h"
#include "source/ace_plan/pictures.h"
#include "source/ace_plan/plan_defaults.h"
#include "source/ace_plan/plan_ledger.h"
#include "source/ace_plan/tests/demo_report.h"
#include "source/fixtures/mapped_drive.h"

namespace qrv::ace {
namespace {

TEST(ChartLayout, GroupsFollowThePoints) {
    struct Case {
        std::uint8_t points, group_size;
        int want_size, want_groups, want_first;
    };
    for (const Case& t : std::vector<Case>{{30, 0, 3, 10, 2},
                                           {35, 0, 4, 9, 2},
                                           {26, 5, 5, 6, 0},
                                           {61, 5, 7, 9, 4},
                                           {1, 0, 1, 1, 0},
                                           {10, 0, 1, 10, 0}}) {
        ChartDesc d{"", "", "", "", 0, t.points, 0, 1, 50, t.group_size, 10, 5};
        const ChartLayout l = chart_layout(d, nullptr);
        EXPECT_EQ(l.group_size, t.want_size) << int(t.points);
        EXPECT_EQ(l.groups, t.want_groups) << int(t.points);
        EXPECT_EQ(l.first_point, t.want_first) << int(t.points);
    }
}

TEST(ChartLayout, TwoBarSeriesShareTheGroupWithTheSpacing) {
    ChartSeries second{CHART_BAR, "", {}, 0, {}, 0, 0, 0, "", nullptr};
    ChartSeries first{CHART_BAR, "", {}, 0, {}, 0, 0, 0, "", &second};
    ChartSeries area{CHART_AREA, "", {}, 0, {}, 0, 0, 0, "", &first};
    ChartDesc d{"", "", "", "", 0, 10, 0, 1, 50, 1, 10, 5};
    const ChartLayout l = chart_layout(d, &area);
    EXPECT_EQ(l.bar_slots, 2);
    EXPECT_EQ(l.bar_width, 12);
    EXPECT_EQ(l.group_width, 38);
    EXPECT_EQ(l.plot_width, 380);
    // Stacked bars take one slot.
    first.StackNext = 1;
    EXPECT_EQ(chart_layout(d, &area).bar_slots, 1);
}

TEST(ChartScale, NiceTopsAndBands) {
    struct Case {
        std::int32_t largest;
        std::int32_t step;
        int per_label;
    };
    for (const Case& t : std::vector<Case>{
             {123456, 3200, 5}, {1500, 40, 5}, {0, 10, 10}, {999, 25, 4}, {2000000, 50000, 4}}) {
        const ChartScale s = chart_scale_for(t.largest, false);
        EXPECT_EQ(s.band_step, t.step) << t.largest;
        EXPECT_EQ(s.bands_per_label, t.per_label) << t.largest;
    }
    EXPECT_EQ(chart_nice_top(123456, 10), 130000);
    EXPECT_EQ(chart_nice_top(123456, 8), 128000);
    const ChartScale fixed = chart_scale_for(1000, true);
    EXPECT_EQ(fixed.band_step, 25);
    EXPECT_EQ(fixed.bands_per_label, 20);
    EXPECT_EQ(chart_scale_for(0, true).band_step, 1);
}

// A scale in fewer bands keeps whole bands between its labels, and its labels are exact
// multiples of the top's share; it takes the label count that gives the most bands.
TEST(ChartScale, FewerBandsKeepTheLabelsExact) {
    struct Case {
        std::int32_t largest;
        bool fixed;
        int most;
        int bands, per_label;
        std::int64_t top;
    };
    for (const Case& t : std::vector<Case>{
             // 8 labels to 528,000 at full height; 10 to 530,000 give more bands below 32.
             {525000, false, 40, 40, 5, 528000},
             {525000, false, 99, 40, 5, 528000},
             {525000, false, 33, 32, 4, 528000},
             {525000, false, 31, 30, 3, 530000},
             {525000, false, 26, 24, 3, 528000},
             {525000, false, 20, 20, 2, 530000},
             {525000, false, 1, 10, 1, 530000},
             // Small amounts may take 4 labels.
             {999, false, 37, 36, 9, 1200},
             {1000, true, 30, 30, 15, 1000},
         }) {
        const ChartScale s = chart_scale_for(t.largest, t.fixed, t.most);
        const std::string at = std::to_string(t.largest) + " in " + std::to_string(t.most);
        EXPECT_EQ(s.bands, t.bands) << at;
        EXPECT_EQ(s.bands_per_label, t.per_label) << at;
        EXPECT_EQ(chart_band_top(s, s.bands), t.top) << at;
        EXPECT_EQ(chart_band_top(s, 0), 0) << at;
        const int labels = s.bands / s.bands_per_label;
        for (int n = s.bands_per_label; n <= s.bands; n += s.bands_per_label) {
            EXPECT_EQ(chart_band_top(s, n) * labels, t.top * (n / s.bands_per_label))
                << at << ", band " << n;
        }
        // Every band is at least one unit high: band bottoms stay below their tops.
        for (int n = 1; n <= s.bands; ++n) {
            EXPECT_GT(chart_band_top(s, n), chart_band_top(s, n - 1)) << at << ", band " << n;
        }
    }
}

TEST(ChartCover, ValueInTheBand) {
    struct Case {
        std::int32_t v;
        std::uint8_t mask, edge;
    };
    // Band 801..1600: k is the first eighth of 799 (99, 199, ...) above v - 801.
    for (const Case& t : std::vector<Case>{{700, 0xFF, 0},
                                           {1700, 0x00, 0},
                                           {801, 0xFE, 0x01},
                                           {899, 0xFE, 0x01},
                                           {900, 0xFC, 0x02},
                                           {901, 0xFC, 0x02},
                                           {1300, 0xC0, 0x20},
                                           {1600, 0x00, 0x80}}) {
        const CoverByte c = chart_cover_byte(t.v, 1600, 801);
        EXPECT_EQ(c.mask, t.mask) << t.v;
        EXPECT_EQ(c.edge, t.edge) << t.v;
    }
}

bool dark(const qrv::printers::PageImage& img, int x, int y) {
    const auto c = img.at(x, y);
    return c[0] < 80 && c[1] < 80 && c[2] < 80;
}

// The longest run of dark dots along a row or a column, among the lines whose longest run is
// shorter than `below`; `where` is that line.
int longest_run(const qrv::printers::PageImage& img, bool vertical, int& where,
                int below = 1 << 30) {
    int best = 0;
    const int outer = vertical ? img.width : img.height;
    const int inner = vertical ? img.height : img.width;
    for (int o = 0; o < outer; ++o) {
        int run = 0;
        int line_best = 0;
        for (int i = 0; i < inner; ++i) {
            const bool d = vertical ? dark(img, o, i) : dark(img, i, o);
            run = d ? run + 1 : 0;
            line_best = std::max(line_best, run);
        }
        if (line_best > best && line_best < below) {
            best = line_best;
            where = o;
        }
    }
    return best;
}

// The recording engine shows each character as a "PUTC n" line; the text back.
std::string printed_text(const std::string& calls) {
    std::string text;
    for (std::size_t at = calls.find("PUTC "); at != std::string::npos;
         at = calls.find("PUTC ", at + 1)) {
        text += static_cast<char>(std::stoi(calls.substr(at + 5)));
    }
    return text;
}

// The recording engine's lines for a text sent character by character.
std::string puts_of(std::string_view text) {
    std::string lines;
    for (const char ch : text) {
        lines += "PUTC " + std::to_string(static_cast<unsigned char>(ch)) + " = 0\n";
    }
    return lines;
}

// The recording engine assembles each printed sheet into a picture at the bit-image resolution.
struct GraphPage : testing::ReportBench {
    qrv::printers::RecordingEngine* recorder = nullptr;
    void SetUp() override {
        if (!testing::load_demo_case()) {
            FAIL() << "the demo case is not there: build the suite";
        }
        g_case.CoverType = COVER_NONE;
        g_case.PageNumbers = 1;
        recorder = qrv::test::install_recording_engine(qrv::test::bit_image_descriptor("RECORD"));
    }
    void TearDown() override {
        // QRV_KEEP_CHART=FILE.png keeps the first sheet to look at.
        if (const char* keep = std::getenv("QRV_KEEP_CHART");
            keep && recorder && !recorder->pages().empty()) {
            qrv::printers::write_png(keep, recorder->pages().front());
        }
        recorder = nullptr;
        qrv::prn_install_default();
    }
    // The first sheet of the job.
    qrv::printers::PageImage first_page() const {
        if (recorder == nullptr || recorder->pages().empty()) {
            return {};
        }
        return recorder->pages().front();
    }
};

TEST_F(GraphPage, RetirementGraphIsDrawnAsBitImages) {
    const std::string calls = print(PAGE_RETIREMENT_GRAPH);
    // 20 retirement rows, 21 points: five groups of five, two bar slots.
    ChartDesc d{"", "", "", "", 0, 21, 0, 1, 50, 5, 10, 5};
    ChartSeries b2{CHART_BAR, "", {}, 0, {}, 0, 0, 0, "", nullptr};
    ChartSeries b1{CHART_BAR, "", {}, 0, {}, 0, 0, 0, "", &b2};
    const ChartLayout lay = chart_layout(d, &b1);
    ASSERT_EQ(lay.groups, 5);
    ASSERT_EQ(lay.group_width, 78);

    // The job's first sheet starts a line down: the chart has the page frame's lines 18 to 46
    // (the note keeps its 6 lines and a blank line above the footer's notice from line 54), its
    // legend 6 of them. At 72 dots an inch a plot line counts two thirds of a text line: 23
    // lines hold 35 plot lines, 30 bands (10 labels of 3 bands) with the x axis, the age labels
    // and the caption.
    constexpr int kBands = 30;
    constexpr int kPlotDots = 8 * kBands;
    const auto img = first_page();
    ASSERT_GT(img.width, 0) << calls.substr(0, 2000);
    // The value axis: two full columns of dots through the bands of 8 dots.
    int axis_x = 0;
    EXPECT_GE(longest_run(img, true, axis_x), kPlotDots);
    // The x axis: the lowest line of dots as long as the plot and two columns more (the grid
    // lines above it are as long; the footer's rule below runs across the whole line).
    int axis_y = -1;
    int x_axis = 0;
    for (int y = 0; y < img.height; ++y) {
        int run = 0;
        int line_best = 0;
        for (int x = 0; x < img.width; ++x) {
            run = dark(img, x, y) ? run + 1 : 0;
            line_best = std::max(line_best, run);
        }
        if (line_best >= lay.plot_width && line_best < 900) {
            axis_y = y;
            x_axis = line_best;
        }
    }
    ASSERT_GT(axis_y, kPlotDots);
    EXPECT_GE(x_axis, lay.plot_width + 2);
    EXPECT_LT(x_axis, lay.plot_width + 20);
    // Bars and areas fill the plot: a good part of it is dark, and all of it lies left of the
    // value axis (the labels are on the right).
    int filled = 0;
    int beyond = 0;
    for (int y = axis_y - kPlotDots; y < axis_y; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (dark(img, x, y)) {
                (x <= axis_x + 1 ? filled : beyond) += 1;
            }
        }
    }
    EXPECT_GT(filled, lay.plot_width * kPlotDots / 10);
    EXPECT_GT(beyond, 0) << "the ticks of the value labels";
    // The engine's calls: the bands sent as bit images, the legend and the note in text.
    std::size_t bands = 0;
    for (std::size_t at = calls.find("GFX_BYTES"); at != std::string::npos;
         at = calls.find("GFX_BYTES", at + 1)) {
        ++bands;
    }
    EXPECT_EQ(bands, kBands + 1u + 2u); // bands, the x axis, two legend rows
    EXPECT_NE(printed_text(calls).find("This graph is based on values from:"), std::string::npos);
    // The chart asked for 8 lines an inch (condensed pitch above 12 an inch); the page asks for
    // 6 again before its footer.
    const std::size_t eight = calls.find("LINE_SPACING 8");
    ASSERT_NE(eight, std::string::npos);
    EXPECT_LT(eight, calls.find("LINE_SPACING 6"));
    EXPECT_LT(calls.find("LINE_SPACING 6"), calls.find("PUTC 80 = 0\nPUTC 97")); // "Pa"ge
}

TEST_F(GraphPage, TheRetirementGraphEndsWithTheIllustration) {
    // A case stored with 100 years draws the graph of the illustration's last year (age 100 at
    // most), not 80 years of values past it.
    g_case.RetirementAge = 65;
    g_case.YearsToIllustrate = plan_default_years();
    ASSERT_GT(g_case.YearsToIllustrate, 20);
    ASSERT_LT(g_case.YearsToIllustrate, 100);
    const std::string to_the_last_year = print(PAGE_RETIREMENT_GRAPH);
    g_case.YearsToIllustrate = 100;
    EXPECT_EQ(print(PAGE_RETIREMENT_GRAPH), to_the_last_year);
    g_case.YearsToIllustrate = static_cast<std::int16_t>(plan_default_years() - 5);
    EXPECT_NE(print(PAGE_RETIREMENT_GRAPH), to_the_last_year) << "fewer years draw fewer points";
}

TEST_F(GraphPage, PreRetirementLegendPairsTheSeries) {
    const std::string calls = print(PAGE_PRE_RETIREMENT_GRAPH);
    const std::string text = printed_text(calls);
    // Longest labels 24 and 30: 6 columns of spread (72 dots at 12 a column) before the first
    // swatch (34 dots and two edges: 3 columns); each label starts a column after its swatch, at
    // 72 + 36 + 12. The second swatch follows the first label's 25 columns and the spread: at
    // 72 + 36 + 300 + 72 = 480, its label at 480 + 36 + 12.
    struct Row {
        const char* first;
        const char* second;
    };
    for (const Row& r : {Row{"Insurance Death Benefit", "Insurance Cash Surrender Value"},
                         Row{"Executive After Tax Cost", "Business After Tax Cost"}}) {
        const std::size_t first = calls.find("GFX_SKIP 120 = 0\n" + puts_of(r.first));
        EXPECT_NE(first, std::string::npos) << r.first << "\n" << calls;
        EXPECT_NE(calls.find("GFX_SKIP 528 = 0\n" + puts_of(r.second), first), std::string::npos)
            << r.second;
    }
    EXPECT_LT(text.find("Insurance Death Benefit"), text.find("Executive After Tax Cost"));
    const auto img = first_page();
    int axis_x = 0;
    EXPECT_GE(longest_run(img, true, axis_x), 320);
}

// Amounts at the ends of the 32-bit range: sums wrap, the scale stays inside 32 bits.
TEST_F(GraphPage, ExtremeAmountsDrawWithoutOverflow) {
    std::vector<std::int32_t> big(30, 0x7FFFFFFF);
    std::vector<std::int32_t> low(30, -0x7FFFFFFF);
    for (std::size_t i = 0; i < big.size(); i += 3) {
        big[i] = 0;
    }
    ChartSeries bar2{CHART_BAR, "Low", low, 0, {0x55}, 1, 5, 0, "", nullptr};
    ChartSeries bar1{CHART_BAR, "High", big, 1, {0xFF}, 6, 6, 0, "", &bar2};
    ChartSeries area{CHART_AREA, "Area", big, 1, {0xAA}, 3, 2, 0, "", &bar1};
    ChartDesc d{"Extremes", "", "AGE", "", 1, 30, 0, 1, 50, 0, 10, 5};
    ChartXLabels labels{40, 1, 0, nullptr};
    std::filesystem::remove(dir / "lpt1.out");
    qrv::out_produce([&] { rpt_chart(d, &area, labels); });
    EXPECT_NE(printed_text(file("lpt1.out")).find("Extremes"), std::string::npos);
    EXPECT_GT(chart_nice_top(0x7FFFFFFF, 10), 0);
    EXPECT_EQ(chart_cover_byte(0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF).mask, 0x00);
}

// A monochrome printer prints a band in one pass, a colour printer in four (6, 3, 5, then black),
// and the 45 lines of the plot at 72 dots an inch count as 30 text lines.
TEST_F(GraphPage, PassesAndTheLineCount) {
    recorder = nullptr; // replaced below
    std::vector<std::int32_t> values(20);
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<std::int32_t>(1000 * i);
    }
    ChartSeries bar{CHART_BAR, "Bar", values, 0, {0x55}, 1, 5, 0, "", nullptr};
    ChartSeries area{CHART_AREA, "Area", values, 0, {0xFF}, 4, 4, 0, "", &bar};
    ChartDesc d{"", "", "AGE", "", 0, 20, 0, 1, 50, 0, 10, 5};
    ChartXLabels labels{45, 1, 0, nullptr};
    for (const bool colour : {false, true}) {
        qrv::PrinterDescriptor desc = qrv::test::bit_image_descriptor("RECORD");
        desc.colour = colour ? 1 : 0;
        qrv::test::install_recording_engine(desc);
        std::filesystem::remove(dir / "lpt1.out");
        int start = 0;
        int end = 0;
        qrv::out_produce([&] {
            start = qrv::g_out_line;
            rpt_chart(d, &area, labels);
            end = qrv::g_out_line;
        });
        // 30 lines of plot, the caption step's line, three lines, one legend row and two more.
        EXPECT_EQ(end - start, 30 + 1 + 3 + 1 + 2) << colour;
        const std::string calls = file("lpt1.out");
        std::vector<std::string> codes;
        for (std::size_t at = calls.find("COLOUR "); at != std::string::npos;
             at = calls.find("COLOUR ", at + 1)) {
            codes.push_back(calls.substr(at + 7, 1));
        }
        // The first band's passes follow the colour of its first call.
        const std::vector<std::string> want =
            colour ? std::vector<std::string>{"6", "3", "5", "0"} : std::vector<std::string>{"0"};
        ASSERT_GE(codes.size(), 40 * want.size());
        for (std::size_t i = 0; i < 40 * want.size(); ++i) {
            ASSERT_EQ(codes[i], want[i % want.size()]) << colour << " call " << i;
        }
    }
}

// The lines counted on each page when its form feed goes out.
qrv::PrinterEntry g_inner_entry = nullptr;
std::vector<int> g_lines_at_page_end;
std::int32_t counting_entry(int fn, const PrnArgs& args) {
    if (fn == PRN_PUTC && args.n == '\f') {
        g_lines_at_page_end.push_back(qrv::g_out_line);
    }
    return g_inner_entry(fn, args);
}

TEST_F(GraphPage, WholeReportWithGraphsStaysInsideItsPageFrame) {
    ASSERT_TRUE(qrv::test_support::in_suite("1.GPH"));
    const testing::SuitePictures pictures;
    g_inner_entry = qrv::g_prn_entry;
    qrv::g_prn_entry = counting_entry;
    g_lines_at_page_end.clear();
    g_case.CoverType = COVER_TEXT;
    print(kAllPrintedPages);
    ASSERT_GE(g_lines_at_page_end.size(), 14u);
    for (std::size_t i = 0; i < g_lines_at_page_end.size(); ++i) {
        EXPECT_LE(g_lines_at_page_end[i], 61) << "page " << i;
    }
}

TEST_F(GraphPage, SummaryPrintsThePictureOfThePlan) {
    ASSERT_TRUE(qrv::test_support::in_suite("1.GPH"));
    const testing::SuitePictures pictures;
    g_case.BonusBasis = 1; // all three benefits and the grossed-up bonus: 1.GPH
    const std::string calls = print(PAGE_HOW_IT_WORKS);
    const auto img = first_page();
    ASSERT_GT(img.width, 0);
    // The picture (480 dots on a 960-dot line) is centred: its dots lie between 240 and 720
    // dots from the line's start, and there are plenty of them.
    int left = img.width;
    int right = 0;
    int dots = 0;
    for (int y = 0; y < img.height - 100; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (dark(img, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                ++dots;
            }
        }
    }
    EXPECT_GT(dots, 2000);
    EXPECT_NE(calls.find("GFX_SKIP 240"), std::string::npos);
    EXPECT_LE(right - left, 480 + 10);
}

// What a driver is asked to print, sheet by sheet: the characters between form feeds, with the
// page frame's line counter at each form feed.
struct Sheet {
    std::string text;
    int lines_at_feed = -1;
};
qrv::PrinterEntry g_sheet_inner = nullptr;
std::vector<Sheet> g_sheets;
std::int32_t sheet_entry(int fn, const PrnArgs& args) {
    if (fn == PRN_PUTC) {
        if (args.n == '\f') {
            g_sheets.back().lines_at_feed = qrv::g_out_line;
            g_sheets.emplace_back();
        } else {
            g_sheets.back().text += static_cast<char>(args.n);
        }
    }
    return g_sheet_inner(fn, args);
}

// The drivers of the suite that print bit images, by file name.
std::vector<std::string> suite_graphics_drivers() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(qrv::test_support::suite_dir())) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".QRD") {
            continue;
        }
        const auto image = qrv::test::suite_bytes(name);
        qrv::test::MemorySource source(qrv::test::data_file(&image));
        if (qrv::prn_load_driver(source) == qrv::PRN_LOAD_OK && qrv::g_prn_desc.graphics != 0) {
            names.push_back(name);
        }
    }
    qrv::prn_install_default();
    std::sort(names.begin(), names.end());
    return names;
}

// The graph pages of the demo case on each driver of the suite, its sheets recorded.
struct DriverGraphs : testing::ReportBench {
    void SetUp() override {
        if (!testing::load_demo_case()) {
            FAIL() << "the demo case is not there: build the suite";
        }
        g_case.CoverType = COVER_NONE;
        g_case.PageNumbers = 1;
    }
    void TearDown() override {
        if (g_sheet_inner != nullptr) {
            qrv::g_prn_entry = g_sheet_inner;
            g_sheet_inner = nullptr;
        }
        qrv::prn_install_default();
    }
    // The sheets `job` prints on the driver.
    std::vector<Sheet> sheets(const std::string& driver, const std::function<void()>& job) {
        const auto image = qrv::test::suite_bytes(driver);
        qrv::test::MemorySource source(qrv::test::data_file(&image));
        EXPECT_EQ(qrv::prn_load_driver(source), qrv::PRN_LOAD_OK) << driver;
        g_sheet_inner = qrv::g_prn_entry;
        qrv::g_prn_entry = sheet_entry;
        g_sheets.assign(1, Sheet{});
        job();
        qrv::g_prn_entry = g_sheet_inner;
        g_sheet_inner = nullptr;
        return g_sheets;
    }
};

bool holds(const Sheet& sheet, std::string_view text) {
    return sheet.text.find(text) != std::string::npos;
}

// Each graph page is one sheet on every graphics driver, with the demo case's heading and with
// the taller case summary of a case with one of the two benefits: the pre-retirement graph with
// its whole legend, the retirement graph with its legend and the note under it. The plot takes
// what the page has left, so nothing runs past the page frame: a chart's lines are counted in
// sixths of an inch (its legend is printed at 8 lines an inch) and every footer ends inside the
// 60-line frame (its last line counted as line 61).
TEST_F(DriverGraphs, EachGraphPageIsOneSheetInsideTheFrame) {
    const std::vector<std::string> drivers = suite_graphics_drivers();
    ASSERT_FALSE(drivers.empty()) << "no graphics driver in the suite";
    struct Heading {
        const char* name;
        std::int16_t disability, ltc;
    };
    for (const std::string& driver : drivers) {
        for (const Heading& h : {Heading{"both benefits", 1, 1}, Heading{"disability", 1, 0},
                                 Heading{"long-term care", 0, 1}}) {
            g_case.IncludeDisability = h.disability;
            g_case.IncludeLtc = h.ltc;
            const std::string at = driver + ", " + h.name;
            const std::vector<Sheet> printed =
                sheets(driver, [&] { print(PAGE_PRE_RETIREMENT_GRAPH | PAGE_RETIREMENT_GRAPH); });
            // The two graph pages and the notes page.
            if (printed.size() != 4u) {
                ADD_FAILURE() << at << ": " << printed.size() - 1 << " sheets";
                continue;
            }
            EXPECT_TRUE(holds(printed[0], "Pre-Retirement Benefits")) << at;
            EXPECT_TRUE(holds(printed[0], "Business After Tax Cost")) << at;
            EXPECT_TRUE(holds(printed[1], "Retirement Benefits")) << at;
            EXPECT_TRUE(holds(printed[1], "Cumulative Income Received")) << at;
            EXPECT_TRUE(holds(printed[1], "This graph is based on values from:")) << at;
            EXPECT_TRUE(holds(printed[1], "Premium Mode: Annual")) << at;
            for (std::size_t i = 0; i + 1 < printed.size(); ++i) {
                EXPECT_LE(printed[i].lines_at_feed, 61) << at << ", sheet " << i + 1;
            }
        }
    }
}

// A retirement graph that starts too far down for its chart and the note sends the note to a
// sheet of its own; both sheets stay inside the frame.
TEST_F(DriverGraphs, TheNoteSpillsUnderAHeadingTooTall) {
    plan_build_ledger();
    const std::vector<Sheet> printed = sheets("HPPCL5.QRD", [&] {
        g_case.PrintedPages = PAGE_RETIREMENT_GRAPH;
        qrv::out_produce([] {
            g_ledger_page = 1;
            qrv::out_newlines(16);
            page_retirement_graph();
            page_break(0, 0, nullptr);
            g_ledger_page = 0;
        });
    });
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_TRUE(holds(printed[0], "Cumulative Income Received"));
    EXPECT_FALSE(holds(printed[0], "This graph is based on values from:"));
    EXPECT_TRUE(holds(printed[1], "This graph is based on values from:"));
    EXPECT_TRUE(holds(printed[1], "Premium Mode: Annual"));
    EXPECT_LE(printed[0].lines_at_feed, 61);
    EXPECT_LE(printed[1].lines_at_feed, 61);
}

} // namespace
} // namespace qrv::ace
