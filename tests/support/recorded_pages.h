#pragma once
// The pages a program of the suite prints, as pictures: a recording printer driver installed on
// drive C: sends each page to a PNG file in a folder of the run, read back in page order.
//
//     SuiteRun run("tsaxprnt");
//     RecordedPages pages(run);
//     ASSERT_TRUE(run.copy_suite());
//     ASSERT_TRUE(pages.install_driver(QRV_DRIVERGEN, false));
//     ... print ...
//     for (const auto& png : pages.files()) { ... }

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "tests/support/suite_run.h"

namespace qrv::test_support {

class RecordedPages {
public:
    // The pages of every later run of `run` go to its folder "pages" (QRV_PRINTER_RECORD_DIR).
    explicit RecordedPages(SuiteRun& run);

    const std::filesystem::path& dir() const { return dir_; }

    // Compiles, with the driver compiler `drivergen`, the driver "Recording pages (tests)" into
    // RECPAGE.QRD at the root of drive C:: a graphics printer of 120 by 72 dots per inch, with
    // four colour planes or one.
    ::testing::AssertionResult install_driver(const std::filesystem::path& drivergen,
                                              bool colour) const;

    // The pictures printed so far, in page order (the number at the end of each file's name).
    std::vector<std::filesystem::path> files() const;
    // Removes them.
    void clear() const;

private:
    const SuiteRun& run_;
    std::filesystem::path dir_;
};

// For copy_suite: the suite as installed without its printer drivers, so that the drivers a test
// installs are the only ones offered.
bool without_printer_drivers(const std::filesystem::path& name);

// How often `what` stands in `text`, overlapping occurrences included.
std::size_t occurrences(std::string_view text, std::string_view what);

} // namespace qrv::test_support
