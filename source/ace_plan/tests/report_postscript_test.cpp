// The demo presentation on the generated PostScript colour driver, read back with Ghostscript:
// the pitch each page starts at, the sum rules under their amounts, the chart legends' swatches
// beside their labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lib/printer/printer_loader.h"
#include "lib/printer/tests/test_support.h"
#include "platform/printers/tests/page_pictures.h"
#include "source/ace_plan/pictures.h"
#include "source/ace_plan/tests/demo_report.h"
#include "source/fixtures/mapped_drive.h"

namespace qrv::ace {
namespace {

using qrv::printers::PageImage;
using qrv::printers::test::PlacedText;

// Courier's size at normal pitch (10 characters an inch: 0.6 of the size is 7.2 points).
constexpr double kNormalSize = 12.0;
// Sheets are drawn at the driver's bit-image resolution: one dot of a raster line, one pixel.
constexpr int kDpi = 120;

struct PostScriptReport : testing::ReportBench {
    void SetUp() override {
        if (!qrv::printers::test::ghostscript_on_path()) {
            FAIL() << "Ghostscript (gs) is not on the PATH: scripts/setup installs it";
        }
        if (!testing::load_demo_case()) {
            FAIL() << "the demo case is not there: build the suite";
        }
        const auto image = qrv::test::suite_bytes("PSCOLOR.QRD");
        ASSERT_FALSE(image.empty()) << "the PostScript driver was not generated";
        qrv::test::MemorySource source(qrv::test::data_file(&image));
        ASSERT_EQ(qrv::prn_load_driver(source), qrv::PRN_LOAD_OK);
        g_case.CoverType = COVER_NONE;
    }
    void TearDown() override {
        gph_forget_picture_dir();
        qrv::prn_install_default();
    }

    std::vector<PlacedText> text_of(const std::string& ps) {
        if (const char* keep = std::getenv("QRV_KEEP_PS")) {
            std::ofstream(keep, std::ios::binary) << ps;
        }
        std::string log;
        auto text = qrv::printers::test::postscript_text(ps, &log);
        EXPECT_TRUE(text.has_value()) << log;
        return text.value_or(std::vector<PlacedText>{});
    }
    std::vector<PageImage> sheets_of(const std::string& ps) {
        std::string log;
        auto sheets = qrv::printers::test::render_postscript(ps, "png16m", kDpi, &log);
        EXPECT_TRUE(sheets.has_value()) << log;
        return sheets.value_or(std::vector<PageImage>{});
    }
};

bool inked(const std::array<std::uint8_t, 3>& c) {
    return c[0] < 200 || c[1] < 200 || c[2] < 200;
}

int px(double points) {
    return static_cast<int>(points * kDpi / 72.0 + 0.5);
}

// A page that ends in its footer leaves no condensed type to the next: every page's first text
// is at normal pitch, with and without page numbers.
TEST_F(PostScriptReport, EveryPageStartsAtNormalPitch) {
    ASSERT_TRUE(qrv::test_support::in_suite("1.GPH"));
    const testing::SuitePictures pictures;
    g_case.CoverType = COVER_TEXT;
    for (const std::int16_t numbers : {1, 0}) {
        g_case.PageNumbers = numbers;
        const std::vector<PlacedText> text = text_of(print(kAllPrintedPages));
        std::map<int, const PlacedText*> first;
        for (const PlacedText& t : text) {
            first.emplace(t.sheet, &t);
        }
        ASSERT_GE(first.size(), 14u) << "page numbers " << numbers;
        for (const auto& [sheet, t] : first) {
            EXPECT_NEAR(t->size, kNormalSize, 0.01)
                << "page numbers " << numbers << ", sheet " << sheet + 1 << ": " << t->text;
        }
    }
}

// The rules drawn across a sheet: for each row of pixels with a run of ink longer than
// `longer_than` pixels, the run's first and last pixel.
struct Rule {
    int y, left, right;
};
std::vector<Rule> rules_on(const PageImage& img, int longer_than) {
    std::vector<Rule> rules;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width;) {
            if (!inked(img.at(x, y))) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < img.width && inked(img.at(x, y))) {
                ++x;
            }
            if (x - from > longer_than &&
                (rules.empty() || rules.back().y != y - 1 || rules.back().left != from)) {
                rules.push_back({y, from, x - 1});
            }
        }
    }
    return rules;
}

// The sum rules of Tax Benefits 1 run from their column to beyond the amount of the line above.
TEST_F(PostScriptReport, SumRulesReachTheAmounts) {
    g_case.PageNumbers = 0; // no footer rule on the sheet
    const std::string ps = print(PAGE_TAX_DEPOSITS);
    const std::vector<PlacedText> text = text_of(ps);
    const std::vector<PageImage> sheets = sheets_of(ps);
    ASSERT_EQ(sheets.size(), 1u);
    // The lines with an amount: baseline and the right edge of the last digit.
    std::vector<std::pair<double, double>> amounts;
    double rule_column = 0;
    for (const PlacedText& t : text) {
        const std::size_t digit = t.text.find_last_of("0123456789");
        if (digit != std::string::npos && t.x1 > 72 * 5) {
            amounts.emplace_back(t.y1, t.chars[digit].second);
        }
        if (t.text.find("Bonus to Executive") != std::string::npos) {
            rule_column = t.chars[t.text.find('B')].first;
        }
    }
    ASSERT_GT(rule_column, 0);
    const std::vector<Rule> rules = rules_on(sheets[0], kDpi); // longer than an inch
    // Under the bonus, the tax saving, the executive's tax and the net bonus.
    ASSERT_EQ(rules.size(), 4u);
    for (const Rule& r : rules) {
        double above = 0;
        double right = 0;
        for (const auto& [baseline, edge] : amounts) {
            if (px(baseline) < r.y && baseline > above) {
                above = baseline;
                right = edge;
            }
        }
        ASSERT_GT(right, 0) << "no amount above the rule at " << r.y;
        EXPECT_NEAR(r.left, px(rule_column), 2) << "rule at " << r.y;
        EXPECT_GE(r.right, px(right) - 1) << "rule at " << r.y;
        // At most 60 characters at 10 an inch.
        EXPECT_LE(r.right, px(rule_column + 60 * 7.2) + 2) << "rule at " << r.y;
    }
}

// The legend's swatches are boxes of ink 8 dots high; their columns in the rows of a label.
std::vector<std::pair<int, int>> swatches_near(const PageImage& img, double baseline) {
    const int bottom = std::min(px(baseline) + 6, img.height - 1);
    const int top = std::max(px(baseline) - 14, 0);
    std::vector<std::pair<int, int>> boxes;
    int from = -1;
    for (int x = 0; x <= img.width; ++x) {
        int tallest = 0;
        for (int y = top, run = 0; x < img.width && y <= bottom; ++y) {
            run = inked(img.at(x, y)) ? run + 1 : 0;
            tallest = std::max(tallest, run);
        }
        // A full column of a swatch is 8 dots at 72 an inch: 13 pixels; letters are shorter.
        const bool full = tallest >= 12;
        if (full && from < 0) {
            from = x;
        } else if (!full && from >= 0) {
            boxes.emplace_back(from, x - 1);
            from = -1;
        }
    }
    // A swatch is an edge column, its pattern and an edge column: keep the outer edges.
    std::vector<std::pair<int, int>> merged;
    for (const auto& b : boxes) {
        if (!merged.empty() && b.first - merged.back().second < px(3 * 7.2)) {
            merged.back().second = b.second;
        } else {
            merged.push_back(b);
        }
    }
    return merged;
}

TEST_F(PostScriptReport, LegendSwatchesStandBesideTheirLabels) {
    g_case.PageNumbers = 1;
    struct Graph {
        std::uint32_t page;
        std::vector<std::string> labels;
    };
    for (const Graph& g :
         std::vector<Graph>{{PAGE_PRE_RETIREMENT_GRAPH,
                             {"Insurance Death Benefit", "Insurance Cash Surrender Value",
                              "Executive After Tax Cost", "Business After Tax Cost"}},
                            {PAGE_RETIREMENT_GRAPH,
                             {"Net Death Benefit", "Net Surrender Value", "Total Outlay",
                              "Cumulative Income Received"}}}) {
        const std::string ps = print(g.page);
        const std::vector<PlacedText> text = text_of(ps);
        const std::vector<PageImage> sheets = sheets_of(ps);
        ASSERT_FALSE(sheets.empty());
        for (const std::string& label : g.labels) {
            const PlacedText* found = nullptr;
            std::size_t at = 0;
            for (const PlacedText& t : text) {
                if (t.sheet == 0 && (at = t.text.find(label)) != std::string::npos) {
                    found = &t;
                    break;
                }
            }
            ASSERT_NE(found, nullptr) << label;
            const double left = found->chars[at].first;
            const double right = found->chars[at + label.size() - 1].second;
            const auto boxes = swatches_near(sheets[0], found->y1);
            // One swatch for each label of the row, each to the left of its own label.
            ASSERT_EQ(boxes.size(), 2u) << label;
            bool own = false;
            for (const auto& [from, to] : boxes) {
                EXPECT_TRUE(to < px(left) || from > px(right))
                    << label << " (" << px(left) << " to " << px(right)
                    << ") lies under the swatch from " << from << " to " << to;
                own = own || (to < px(left) && px(left) - to < px(2 * 7.2));
            }
            EXPECT_TRUE(own) << label << ": no swatch just before it";
        }
    }
}

} // namespace
} // namespace qrv::ace
