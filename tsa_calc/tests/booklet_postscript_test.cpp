// The booklet on the generated PostScript colour driver, as Ghostscript draws it: each page of
// the booklet is one sheet, and each numbered page's footer stays at the foot of its own sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/output/output.h"
#include "lib/output/tests/output_fixture.h"
#include "lib/printer/printer_loader.h"
#include "lib/printer/tests/test_support.h"
#include "platform/printers/tests/page_pictures.h"
#include "tsa_calc/booklet.h"
#include "tsa_calc/tests/booklet_participant.h"

namespace qrv::tsax {
namespace {

using namespace qrv;
using printers::PageImage;
using printers::test::count_pixels;
using printers::test::is_dark;

constexpr int kDpi = 36;

struct BookletPrint : OutputFixture {
    BookletPrint() { set_booklet_participant(); }
    ~BookletPrint() override { prn_install_default(); }

    // The booklet through the installed driver: the bytes the printer port got.
    std::string print() {
        std::filesystem::remove(dir / "lpt1.out");
        g_output_state.reset();
        out_produce(ea_booklet_pages);
        return file("lpt1.out");
    }
};

// Whether a page of the text booklet ends in its footer, the page number (" -3-").
bool ends_in_footer(const std::string& page) {
    std::string last = page.substr(page.find_last_of('\n') + 1);
    last.erase(last.find_last_not_of(" \r") + 1);
    const std::size_t start = last.find_first_not_of(' ');
    return start != std::string::npos && last.size() - start >= 3 && last[start] == '-' &&
           last.back() == '-' &&
           std::all_of(last.begin() + static_cast<std::ptrdiff_t>(start) + 1, last.end() - 1,
                       [](char c) { return c >= '0' && c <= '9'; });
}

TEST_F(BookletPrint, EachPageIsOneSheetWithItsFooterAtTheFoot) {
    if (!printers::test::ghostscript_on_path()) {
        FAIL() << "Ghostscript (gs) is not on the PATH: scripts/setup installs it";
    }
    // The pages as the built-in driver prints them: each ends in a form feed.
    const std::string text = print();
    std::vector<std::string> pages;
    for (std::size_t at = 0, ff; (ff = text.find('\f', at)) != std::string::npos; at = ff + 1) {
        pages.push_back(text.substr(at, ff - at));
    }
    ASSERT_GE(pages.size(), 2u) << text;
    const auto footers = std::count_if(pages.begin(), pages.end(), ends_in_footer);
    ASSERT_GE(footers, 1) << "numbered pages end in their page number";

    const auto image = test::suite_bytes("PSCOLOR.QRD");
    ASSERT_FALSE(image.empty()) << "the PostScript driver was not generated";
    test::MemorySource source(test::data_file(&image));
    ASSERT_EQ(prn_load_driver(source), PRN_LOAD_OK);
    const std::string ps = print();
    ASSERT_EQ(ps.rfind("%!PS", 0), 0u) << ps.substr(0, 200);

    std::string log;
    const auto sheets = printers::test::render_postscript(ps, "pnggray", kDpi, &log);
    ASSERT_TRUE(sheets.has_value()) << "Ghostscript failed: " << log;
    ASSERT_EQ(sheets->size(), pages.size()) << "one sheet for each page of the booklet";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PageImage& sheet = (*sheets)[i];
        ASSERT_EQ(sheet.width, 17 * kDpi / 2) << "sheet " << i + 1;
        ASSERT_EQ(sheet.height, 11 * kDpi) << "sheet " << i + 1;
        const int ink = count_pixels(sheet, 0, 0, sheet.width, sheet.height, is_dark);
        const double share = static_cast<double>(ink) / (sheet.width * sheet.height);
        EXPECT_GT(share, 0.001) << "sheet " << i + 1 << " is blank";
        EXPECT_LT(share, 0.3) << "sheet " << i + 1;
        if (ends_in_footer(pages[i])) {
            const int foot =
                count_pixels(sheet, 0, sheet.height - kDpi, sheet.width, sheet.height, is_dark);
            EXPECT_GT(foot, 0) << "sheet " << i + 1 << ": no footer in the lowest inch";
        }
    }
}

} // namespace
} // namespace qrv::tsax
