/*
 * Checks how driver files are described for a list and how printer names are ordered and picked by
 * letter. The first test derives damaged files from one good image and reads them through a
 * scratch directory mapped as a DOS drive. The second needs no files and works on a short list of
 * names.
 */
#include "lib/printer/driver_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "lib/printer/tests/test_support.h"
#include "platform/dos/dos_drives.h"

namespace qrv::test {
namespace {

TEST(DriverFiles, OnlyDriversWithAWholeDescriptionAreListed) {
    const test_support::ScratchDir dir("qrv_prn_files");
    auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        test_support::write_file(dir / name, bytes);
    };
    const auto good = build_driver_image(sample_driver());
    auto not_driver = good;
    not_driver[0] = 'M';
    auto short_block = good;
    // One byte less than the image head and the description block together.
    short_block.resize(kImageHeadSize + kDescriptionSize - 1);
    auto short_head = good;
    short_head.resize(100);
    auto open_text = good;
    // Overwrites offsets 158 to 402, so no text in that range has a terminator.
    std::fill(open_text.begin() + 158, open_text.begin() + 158 + 245, 'x');
    auto no_description = good;
    // The descriptor starts 3 bytes into the image; a zero in its word at offset 35 means that
    // there is no description.
    put_u16(no_description, 3 + 35, 0);
    write("good.qrd", good);
    write("notdrv.qrd", not_driver);
    write("short1.qrd", short_block);
    write("short2.qrd", short_head);
    write("opentext.qrd", open_text);
    write("nodesc.qrd", no_description);
    dos::DriveConfig config;
    config.roots[2] = dir.path().string();
    dos::configure(config);

    const auto d = prn_read_description("C:\\GOOD.QRD");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->texts.name, "Sample Printer");
    EXPECT_EQ(d->texts.info1, "First line of information");
    EXPECT_EQ(d->texts.info2, "Second line");
    EXPECT_EQ(d->descriptor.version, 9);
    for (const char* name : {"C:\\NOTDRV.QRD", "C:\\SHORT1.QRD", "C:\\SHORT2.QRD",
                             "C:\\OPENTEXT.QRD", "C:\\NODESC.QRD", "C:\\MISSING.QRD"}) {
        EXPECT_FALSE(prn_read_description(name).has_value()) << name;
    }
    // The drive mapping is shared by the whole process, so later tests need it put back.
    dos::reset_from_environment();
}

TEST(DriverFiles, NamesSortWithoutRegardToCaseAndLettersSelect) {
    std::vector<std::string> names = {"epson LQ", "PostScript", "Epson FX", "HP LaserJet", "apple"};
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return prn_compare_names(a, b) < 0;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"apple", "Epson FX", "epson LQ", "HP LaserJet",
                                               "PostScript"}));
    struct Case {
        char letter;
        // A letter without a name picks the next name after it, or the last when none follows: B
        // gives 1 (Epson FX), F gives 3 (HP LaserJet), Z gives 4.
        std::size_t index;
    } cases[] = {{'E', 1}, {'e', 1}, {'A', 0}, {'B', 1}, {'F', 3}, {'P', 4}, {'Z', 4}, {'0', 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(prn_letter_index(names, c.letter), c.index) << c.letter;
    }
    EXPECT_EQ(prn_compare_names("abc", "ABC"), 0);
    EXPECT_LT(prn_compare_names("ab", "ABC"), 0);
    EXPECT_GT(prn_compare_names("b", "A"), 0);
    EXPECT_EQ(prn_letter_index({}, 'A'), 0u);
}

} // namespace
} // namespace qrv::test
