// Files far larger than any real picture, font or library are refused as damaged before they
// are read, so that a 1 GB file costs no memory.
#include "platform/gfx/bytes.h"
#include "platform/gfx/font.h"
#include "platform/gfx/kit.h"
#include "platform/gfx/library.h"
#include "platform/gfx/result.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/support/scratch_dir.h"

namespace qrv::gfx {
namespace {

TEST(KitFiles, AFileBeyondTheLimitIsDamagedAndNotRead) {
    const test_support::ScratchDir scratch("kit_limit");
    const std::filesystem::path file = scratch / "big.bin";
    test_support::write_file(file, "x");
    // A sparse gigabyte: no disk space, but a reader that takes it whole needs 1 GB of memory.
    std::filesystem::resize_file(file, 1024ull * 1024 * 1024);
    const struct {
        const char* what;
        std::function<int()> open;
    } readers[] = {
        {"library", [&] { return Library().open(file.string()); }},
        {"font", [&] { return Font().load(file.string()); }},
        {"picture",
         [&] {
             Bitmap b;
             return Kit::read_pcx_file(file.string(), b, nullptr);
         }},
    };
    for (const auto& r : readers) {
        EXPECT_EQ(r.open(), err_bad_file) << r.what;
    }
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(read_kit_file(file.string(), bytes), err_bad_file);
    EXPECT_TRUE(bytes.empty());
    std::filesystem::resize_file(file, kKitFileLimit);
    EXPECT_EQ(read_kit_file(file.string(), bytes), ok) << "the limit itself is allowed";
    EXPECT_EQ(bytes.size(), kKitFileLimit);
}

} // namespace
} // namespace qrv::gfx
