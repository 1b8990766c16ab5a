/*
 * Checks that installing a driver file writes it into the data file as a record that the loader
 * can use, and that failures leave the record chain intact. Tests place driver images in a sandbox
 * directory, install them by DOS path, then walk the raw bytes with records or load the driver
 * through the gate. Injected store faults and a heap limit bring about the refusals and
 * interruptions. These settings are shared, so tests and the fixture put them back.
 */
#include "lib/printer/driver_install.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "lib/bios/heap_budget.h"
#include "lib/printer/tests/test_support.h"
#include "lib/store/store_test_support.h"

namespace qrv::test {
namespace {

// The records of a data file as (tag, total) pairs, the terminator last; the walk ends at the
// terminator, so `end` is where it starts.
std::vector<std::pair<std::string, int>> records(const Bytes& b, std::size_t* end = nullptr) {
    std::vector<std::pair<std::string, int>> out;
    std::size_t at = 0;
    // A header takes 11 bytes, two words and a 7-character tag. Stopping when fewer remain keeps
    // the reads inside a truncated file, and the result then has no terminator entry.
    while (at + 11 <= b.size()) {
        const int total = get_u16(b, at);
        out.emplace_back(std::string(reinterpret_cast<const char*>(b.data() + at + 4), 7), total);
        if (total == 0) {
            break;
        }
        at += static_cast<std::size_t>(total);
    }
    if (end != nullptr) {
        *end = at;
    }
    return out;
}

// Gives each test its own data file and a gate fixture. TearDown lifts the heap limit and removes
// the install hook, which would otherwise carry over into the next test.
struct InstallTest : ::testing::Test {
    StoreSandbox box;
    GateFixture gate;
    void SetUp() override { store_open(); }
    void TearDown() override {
        g_heap_budget_state.reset();
        prn_set_after_install(nullptr);
    }
    // Writes the image under the sandbox directory, which the tests address as drive C, and
    // returns its bytes for size and content checks.
    std::vector<std::uint8_t> put_driver(const std::string& name, const PrinterDriverImage& d) {
        auto bytes = build_driver_image(d);
        write_host_file(box.dir + "/" + name, bytes);
        return bytes;
    }
    // A program's record of 67 bytes, appended before the terminator.
    static void add_program_record() {
        ASSERT_TRUE(store_open_file());
        std::vector<std::uint8_t> rec(67, 5);
        store_load_or_create("QRV0D90", rec, 67, 52, 3);
        store_close(153);
    }
    std::vector<std::pair<std::string, int>> chain() const { return records(box.data()); }
};

TEST_F(InstallTest, TheImageBecomesTheDriverRecordBeforeANewTerminator) {
    const auto image = put_driver("SAMPLE.QRD", sample_driver());
    static int after = 0;
    // The counter is static so that a lambda without captures can reach it, and is set to 0 again
    // in case the test runs more than once in a process.
    after = 0;
    prn_set_after_install([] { ++after; });
    ASSERT_EQ(prn_install_driver("C:\\SAMPLE.QRD"), PRN_INSTALL_OK);
    EXPECT_EQ(after, 1) << "the quality menu runs";
    const Bytes b = box.data();
    // The driver record follows 869 bytes of existing records and adds a 15-byte header; the
    // terminator takes 11. An image of 5000 bytes gives a file of 5895.
    ASSERT_EQ(b.size(), 869 + 15 + image.size() + 11);
    const auto rec = std::span(b).subspan(869);
    // The first word counts the header as well and is what the chain walk advances by; the second
    // counts the image alone.
    EXPECT_EQ(get_u16(rec, 0), image.size() + 15);
    EXPECT_EQ(get_u16(rec, 2), image.size());
    EXPECT_EQ(get_text(rec, 4, 7), "QRVdrvr");
    EXPECT_EQ(get_u16(rec, 11), 0) << "month";
    EXPECT_EQ(get_u16(rec, 13), 0) << "year";
    EXPECT_TRUE(std::equal(image.begin(), image.end(), rec.begin() + 15));
    const std::uint8_t end[11] = {0, 0, 0, 0, 'Q', 'R', 'V', 'E', 'N', 'D', 'F'};
    EXPECT_TRUE(std::equal(std::begin(end), std::end(end), b.end() - 11));
    EXPECT_EQ(prn_load_driver(), PRN_LOAD_OK);
    char name[80];
    prn_get_name(name, sizeof name);
    EXPECT_STREQ(name, "Sample Printer");
}

TEST_F(InstallTest, ReplacesTheDriverAndKeepsOtherRecords) {
    put_driver("ONE.QRD", sample_driver());
    PrinterDriverImage two = sample_driver();
    two.texts.name = "Second Printer With A Longer Name";
    const auto image2 = put_driver("TWO.QRD", two);
    ASSERT_EQ(prn_install_driver("C:\\ONE.QRD"), PRN_INSTALL_OK);
    // Placed behind the first driver, so taking that driver out has to move this record forward
    // without damaging it.
    add_program_record(); // after the driver
    ASSERT_EQ(prn_install_driver("C:\\TWO.QRD"), PRN_INSTALL_OK);
    const auto c = chain();
    // Client record, program record, new driver and terminator: a fifth entry would mean that the
    // old driver was still there.
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].first, "QRVCLNT");
    EXPECT_EQ(c[1], (std::pair<std::string, int>{"QRV0D90", 67}));
    EXPECT_EQ(c[2], (std::pair<std::string, int>{"QRVdrvr", static_cast<int>(image2.size()) + 15}));
    EXPECT_EQ(c[3].second, 0);
    ASSERT_EQ(prn_load_driver(), PRN_LOAD_OK);
    char name[80];
    prn_get_name(name, sizeof name);
    EXPECT_STREQ(name, "Second Printer With A Longer Name");
}

TEST_F(InstallTest, FreeSpaceOfExactlyTheImageAndItsHeaderIsEnough) {
    const auto image = put_driver("SAMPLE.QRD", sample_driver());
    const Bytes before = box.data();
    StoreFaults f;
    // One byte short of the image plus its 15-byte header, so the installation must refuse and
    // leave the file unchanged.
    f.free_space = static_cast<std::int64_t>(image.size()) + 14;
    store_set_faults(f);
    EXPECT_EQ(prn_install_driver("C:\\SAMPLE.QRD"), PRN_INSTALL_NO_ROOM);
    EXPECT_STREQ(prn_install_message(PRN_INSTALL_NO_ROOM),
                 "INSTALLATION ERROR - Not enough room on disk.");
    EXPECT_EQ(box.data(), before);
    // A negative amount stands for a failed free-space query and is reported as a read error, not
    // as a full disk.
    f.free_space = -1;
    store_set_faults(f);
    EXPECT_EQ(prn_install_driver("C:\\SAMPLE.QRD"), PRN_INSTALL_READ_ERROR);
    f.free_space = static_cast<std::int64_t>(image.size()) + 15;
    store_set_faults(f);
    EXPECT_EQ(prn_install_driver("C:\\SAMPLE.QRD"), PRN_INSTALL_OK);
}

TEST_F(InstallTest, RefusalsLeaveTheDataFileAlone) {
    const auto image = put_driver("SAMPLE.QRD", sample_driver());
    // A record's total is a 16-bit word that includes the 15-byte header. This image of 65521
    // bytes would need 65536, one too many, while the 65520 bytes of FIT.QRD give exactly 65535.
    std::vector<std::uint8_t> huge(65535 - 15 + 1, 0xE9);
    write_host_file(box.dir + "/HUGE.QRD", huge);
    write_host_file(box.dir + "/FIT.QRD", std::vector<std::uint8_t>(65535 - 15, 0xE9));
    const Bytes before = box.data();
    EXPECT_EQ(prn_install_driver("C:\\MISSING.QRD"), PRN_INSTALL_CANNOT_OPEN);
    EXPECT_EQ(prn_install_driver("C:\\HUGE.QRD"), PRN_INSTALL_TOO_LARGE);
    heap_set_budget(static_cast<long long>(image.size()) - 1);
    EXPECT_EQ(prn_install_driver("C:\\SAMPLE.QRD"), PRN_INSTALL_NO_MEMORY);
    // The refused installation must leave the budget as it found it.
    EXPECT_EQ(heap_left(), static_cast<long long>(image.size()) - 1);
    // Lifts the limit, so the installations below are not refused for memory.
    heap_set_budget(-1);
    EXPECT_EQ(box.data(), before);
    EXPECT_EQ(prn_install_driver("C:\\FIT.QRD"), PRN_INSTALL_OK) << "the largest record that fits";
    std::remove(box.data_file().c_str());
    EXPECT_EQ(prn_install_driver("C:\\SAMPLE.QRD"), PRN_INSTALL_READ_ERROR) << "no data file";
    const struct {
        int code;
        const char* text;
    } messages[] = {
        {1, "INSTALLATION ERROR - Not Enough Memory."},
        {2, "INSTALLATION ERROR - Could not open driver file."},
        {3, "INSTALLATION ERROR - Error reading driver file."},
        {28, "INSTALLATION ERROR - Not enough room on disk."},
        {4, "Error Installing Printer Driver."},
        {99, "Error Installing Printer Driver."},
    };
    for (const auto& m : messages) {
        EXPECT_STREQ(prn_install_message(m.code), m.text);
    }
}

// A write that fails, or the machine stopping while the new file is written, never leaves the
// file without its terminator or without its other records: the old driver is either still
// there or (its removal done) gone, and a new one is there only whole.
TEST_F(InstallTest, AnInterruptedInstallationKeepsTheFileSound) {
    const auto one = put_driver("ONE.QRD", sample_driver());
    PrinterDriverImage two = sample_driver();
    two.texts.name = "Two";
    const auto image2 = put_driver("TWO.QRD", two);
    ASSERT_EQ(prn_install_driver("C:\\ONE.QRD"), PRN_INSTALL_OK);
    add_program_record();
    const Bytes before = box.data();
    const int old_total = static_cast<int>(one.size()) + 15;
    const int new_total = static_cast<int>(image2.size()) + 15;
    auto sound = [&](const Bytes& file, int step) {
        std::size_t at = 0;
        const auto c = records(file, &at);
        // Client record, program record and terminator must survive even when the file holds no
        // driver at that moment.
        ASSERT_GE(c.size(), 3u) << step;
        EXPECT_EQ(c.front().first, "QRVCLNT") << step;
        EXPECT_EQ(c.back(), (std::pair<std::string, int>{"QRVENDF", 0})) << step;
        EXPECT_EQ(at + 11, file.size()) << step << ": the terminator is last";
        int others = 0;
        for (const auto& [tag, total] : c) {
            if (tag == "QRV0D90") {
                ++others;
                EXPECT_EQ(total, 67) << step;
            } else if (tag == "QRVdrvr") {
                // A driver record may have the old total or the new one; another value would show
                // a partly written record.
                EXPECT_TRUE(total == old_total || total == new_total) << step;
            }
        }
        EXPECT_EQ(others, 1) << step;
    };
    for (int step = 1; step <= 4; ++step) {
        write_host_file(box.data_file(), before);
        // Removes the backup of the previous step, which could otherwise be taken for the result
        // of this one.
        std::remove(box.backup_file().c_str());
        StoreFaults f;
        f.write =
            step; // each write of the installation, the move in the old record's removal first
        store_set_faults(f);
        // The failed write surfaces as a TestExit exception, so the test can go on and inspect
        // what was left on disk.
        EXPECT_THROW(prn_install_driver("C:\\TWO.QRD"), TestExit) << step;
        // The exception can leave the data file open; closing it here lets the check and the next
        // step work on the file itself.
        g_store_handle.close();
        // Codes from 200 (the move inside the removal) keep the file as DATA.BAK.
        sound(store_host_exists(box.data_file()) ? box.data() : read_host_file(box.backup_file()),
              step);
    }
    for (int step = 1; step <= 3; ++step) {
        write_host_file(box.data_file(), before);
        StoreFaults f;
        f.interrupt = step;
        store_set_faults(f);
        EXPECT_THROW(prn_install_driver("C:\\TWO.QRD"), StoreInterrupt) << step;
        g_store_handle.close();
        store_set_faults({});
        // Labels 11 to 13 tell the interrupted runs from the failed writes, 1 to 4, in failure
        // output.
        sound(box.data(), 10 + step);
    }
    store_set_faults({});
}

TEST_F(InstallTest, EveryGeneratedDriverInstallsAndLoads) {
    for (const char* name :
         {"TEXT.QRD", "EPSON9.QRD", "EPSON24.QRD", "HPPCL5.QRD", "PSCOLOR.QRD"}) {
        const Bytes bytes = suite_bytes(name);
        ASSERT_FALSE(bytes.empty()) << name;
        write_host_file(box.dir + "/" + name, bytes);
        ASSERT_EQ(prn_install_driver(std::string("C:\\") + name), PRN_INSTALL_OK) << name;
        EXPECT_EQ(prn_load_driver(), PRN_LOAD_OK) << name;
        // The default entry would mean that the built-in driver is current and no engine was
        // installed.
        EXPECT_NE(g_prn_entry, &prn_default_driver) << name;
    }
}

} // namespace
} // namespace qrv::test
