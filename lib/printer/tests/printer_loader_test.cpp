/*
 * Loads drivers from a data file, held in memory or read through the DOS layer, and checks what
 * each attempt leaves behind. A load finds the driver's record, reads and checks the image, makes
 * the engine it names and tells that engine its memory size within a session. The cases look at
 * the result code, the gate's globals, the lines of the recording engine, the messages and the
 * heap budget. A load that fails must end with the built-in driver in place, even when another
 * driver was loaded before.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "lib/bios/heap_budget.h"
#include "lib/printer/tests/test_support.h"
#include "platform/dos/dos_drives.h"

namespace qrv::test {
namespace {

// Collects the loader's messages for each test on top of the usual gate setup.
struct LoaderTest : ::testing::Test {
    GateFixture gate;
    std::vector<std::string> messages;
    // The message handler is a lambda without captures, so it can reach the running test's list
    // only through something static. SetUp points this at the new list before the handler is
    // installed.
    static std::vector<std::string>* sink;
    void SetUp() override {
        sink = &messages;
        prn_set_load_message([](const char* text) { sink->push_back(text); });
    }
    void TearDown() override {
        // The handler must go before the fixture does, since it would write into a list that no
        // longer exists.
        prn_set_load_message(nullptr);
        g_heap_budget_state.reset();
    }
    // Entry, version and descriptor are compared together, because a failed load that restored
    // only some of them would leave a mixed state.
    void expect_builtin() {
        EXPECT_EQ(g_prn_entry, &prn_default_driver);
        EXPECT_EQ(g_prn_version, 5);
        EXPECT_EQ(g_prn_desc, builtin_descriptor());
    }
};
std::vector<std::string>* LoaderTest::sink = nullptr;

TEST_F(LoaderTest, LoadsTheInstalledDriverAndTellsItItsWorkSize) {
    const auto image = build_driver_image(sample_driver());
    MemorySource src(data_file(&image));
    EXPECT_EQ(prn_load_driver_checked(src), PRN_LOAD_OK);
    EXPECT_NE(g_prn_entry, &prn_default_driver);
    EXPECT_EQ(g_prn_version, 9);
    EXPECT_EQ(g_prn_desc.hres, 120);
    EXPECT_EQ(g_prn_desc.description_offset, 158);
    EXPECT_EQ(prn_quality_count(), 3);
    char name[80];
    prn_get_name(name, sizeof name);
    EXPECT_STREQ(name, "Sample Printer");
    // The order counts: the size is told inside a session opened and closed just for it. The
    // number is the length of the whole image, as the sample does not ask for more.
    EXPECT_EQ(gate.out.all(), "BEGIN_SESSION = 0\nWORK_SIZE " + std::to_string(image.size()) +
                                  " = 0\nEND_SESSION = 0\n");
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(src.opened_) << "the data file is closed";
    // The driver is in charge now: a graphics line begins.
    prn_call(PRN_BEGIN_SESSION);
    EXPECT_EQ(prn_gfx_begin(), 0);
}

TEST_F(LoaderTest, WorkSizeCountsFromVersionSixWhenLarger) {
    struct Case {
        std::uint8_t version;
        std::uint16_t work;
        bool work_counts;
    } cases[] = {{6, 5000, true}, {9, 5000, true}, {5, 5000, false}, {9, 10, false}};
    for (const Case& c : cases) {
        PrinterDriverImage d = sample_driver();
        d.descriptor.version = c.version;
        d.descriptor.work_size = c.work;
        const auto image = build_driver_image(d);
        MemorySource src(data_file(&image));
        // Without this the search below could find the line of an earlier case.
        gate.out.buffered.clear();
        ASSERT_EQ(prn_load_driver(src), PRN_LOAD_OK);
        const std::size_t memory = c.work_counts ? c.work : image.size();
        EXPECT_NE(gate.out.all().find("WORK_SIZE " + std::to_string(memory) + " = 0"),
                  std::string::npos)
            << int(c.version) << " " << gate.out.all();
    }
}

TEST_F(LoaderTest, VersionFourIsLoadedWithoutASession) {
    PrinterDriverImage d = sample_driver();
    d.descriptor.version = 4;
    const auto image = build_driver_image(d);
    MemorySource src(data_file(&image));
    EXPECT_EQ(prn_load_driver(src), PRN_LOAD_OK);
    EXPECT_EQ(g_prn_version, 4);
    // Version 5 still gets the session and the size, as the case before shows, so 4 is the highest
    // version that is loaded in silence.
    EXPECT_EQ(gate.out.all(), "") << "functions 2, 21 and 1 are not called";
}

TEST_F(LoaderTest, FailuresLeaveTheBuiltInDriverAndSayWhatHappened) {
    const auto good = build_driver_image(sample_driver());
    struct Case {
        const char* name;
        // The source is made by a function so that it comes into being only after the good driver
        // has been loaded in the loop.
        std::function<MemorySource()> make;
        int code;
        const char* message;
    } cases[] = {
        {"no data file", [&] { return MemorySource(data_file(&good), false); }, 2, nullptr},
        {"no driver record", [&] { return MemorySource(data_file(nullptr)); }, 2, nullptr},
        {"header read short",
         [&] {
             MemorySource s(data_file(&good));
             s.read_limit_ = 869 + 67 + 100;
             return s;
         },
         3, "Error reading printer driver."},
        {"image read short",
         [&] {
             MemorySource s(data_file(&good));
             // Lacking a single byte is enough for the read to count as failed.
             s.read_limit_ = 869 + 67 + 15 + good.size() - 1;
             return s;
         },
         3, "Error reading printer driver."},
        {"seek fails",
         [&] {
             MemorySource s(data_file(&good));
             s.fail_seek_ = true;
             return s;
         },
         3, "Error reading printer driver."},
        {"not a driver",
         [&] {
             auto bad = good;
             bad[0] = 0x90;
             return MemorySource(data_file(&bad));
         },
         3, "Error reading printer driver."},
        {"unknown engine",
         [&] {
             // The image itself is well formed here; the load fails only because no engine has
             // this name.
             const auto other = build_driver_image(sample_driver("x86code"));
             return MemorySource(data_file(&other));
         },
         3, "Error reading printer driver."},
        {"engine refuses the descriptor",
         [&] {
             PrinterDriverImage d =
                 sample_driver("pcl5"); // 120 dots per inch: not a PCL resolution
             const auto img = build_driver_image(d);
             return MemorySource(data_file(&img));
         },
         3, "Error reading printer driver."},
        {"driver refuses its work size",
         [&] {
             // The engine accepts at most 100 bytes, and the head of an image alone is longer. The
             // refusal comes when the engine is already made and asked, so the loader has to take
             // it out again, and it reports this as a lack of memory.
             const auto img = build_driver_image(sample_driver("record", "max_work=100"));
             return MemorySource(data_file(&img));
         },
         1, "Unable to allocate memory for printer driver."},
    };
    for (const Case& c : cases) {
        // A loaded driver first, so that each failure has something to replace.
        MemorySource ok(data_file(&good));
        ASSERT_EQ(prn_load_driver(ok), PRN_LOAD_OK);
        messages.clear();
        MemorySource src = c.make();
        EXPECT_EQ(prn_load_driver_checked(src), c.code) << c.name;
        // The built-in driver is expected, not the good one loaded a moment ago: a failed load
        // does not fall back to its predecessor.
        expect_builtin();
        if (c.message == nullptr) {
            EXPECT_TRUE(messages.empty()) << c.name;
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.name;
        }
        // The data file has to be closed on the failing paths too.
        EXPECT_FALSE(src.opened_) << c.name;
    }
}

TEST_F(LoaderTest, NoMemoryForTheImage) {
    const auto image = build_driver_image(sample_driver());
    MemorySource src(data_file(&image));
    // A load costs the image plus 24 bytes. One byte less is refused and leaves the budget
    // untouched; the exact sum succeeds and brings it down to 0.
    heap_set_budget(static_cast<long long>(image.size()) + 23);
    EXPECT_EQ(prn_load_driver(src), PRN_LOAD_NO_MEMORY);
    expect_builtin();
    EXPECT_EQ(heap_left(), static_cast<long long>(image.size()) + 23) << "nothing kept";
    heap_set_budget(static_cast<long long>(image.size()) + 24);
    EXPECT_EQ(prn_load_driver(src), PRN_LOAD_OK);
    EXPECT_EQ(heap_left(), 0);
    // Replacing the loaded driver is what returns its memory, the 24 extra bytes included.
    prn_install_default();
    EXPECT_EQ(heap_left(), static_cast<long long>(image.size()) + 24) << "released";
}

TEST_F(LoaderTest, ReadsTheDataFileThroughTheDosLayer) {
    const test_support::ScratchDir dir("qrv_prn_load");
    const auto image = build_driver_image(sample_driver());
    const auto bytes = data_file(&image);
    test_support::write_file(dir / "data.qrv", bytes);
    dos::DriveConfig config;
    // Drives are counted from A as 0, so 2 is C:. The file is in lower case on the disk and asked
    // for in upper case below.
    config.roots[2] = dir.path().string();
    dos::configure(config);
    DataFileSource src("C:\\DATA.QRV");
    EXPECT_EQ(prn_load_driver(src), PRN_LOAD_OK);
    EXPECT_EQ(g_prn_version, 9);
    DataFileSource missing("C:\\NONE.QRV");
    // A missing file and a file without a driver record give the same code.
    EXPECT_EQ(prn_load_driver(missing), PRN_LOAD_NO_DRIVER);
    // A chain with a bad tag before the driver: no record found.
    auto damaged = bytes;
    // Changes one byte of a tag that the search must pass on its way to the driver, whose own
    // record stays intact.
    damaged[869 + 4] = 'X';
    test_support::write_file(dir / "data.qrv", damaged);
    // The same source object is used again, so it has to open the file anew and see the changed
    // bytes.
    EXPECT_EQ(prn_load_driver(src), PRN_LOAD_NO_DRIVER);
    // The drive table is shared by all tests and would otherwise go on pointing at the scratch
    // directory.
    dos::reset_from_environment();
}

} // namespace
} // namespace qrv::test
