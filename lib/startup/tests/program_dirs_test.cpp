/*
 * Checks how the program directory, the drive flags and the data directory are worked out from the
 * program path, QRV, the data file search and VORAND, and how the current drive and directory
 * follow a program path. The fixture puts the shared globals back to their start values, turns an
 * abort into a TestExit exception and puts a scripted search in place of the template search. Most
 * data directory cases then set a starting place with started_from, call path_data_dir and read
 * g_data_dir.
 */
#include "lib/startup/program_dirs.h"
#include "lib/startup/startup.h"
#include "lib/startup/tests/startup_sandbox.h"
#include "lib/store/store.h"
#include "lib/trap/test_exit.h"
#include "lib/trap/test_ui.h"
#include "lib/trap/trap.h"
#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_drives.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace qrv {
namespace {

class ProgramDirs : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("QRV");
        ::unsetenv("ZORURUZAD");
        g_path_state.reset();
        g_startup_state.reset();
        g_trap_state.reset();
        ui.install();
        rt_set_abort_hook([] { throw TestExit(); });
        // Has to follow g_startup_state.reset(), which assigns a fresh StartupState and so empties
        // data_search. The lambda holds `this`; the reset in TearDown drops it before the fixture
        // goes.
        startup_set_data_search([this](std::string& last) -> std::optional<std::string> {
            last = search_last;
            return search_found;
        });
    }
    void TearDown() override {
        g_trap_state.reset();
        g_startup_state.reset();
        g_path_state.reset();
        ::unsetenv("QRV");
    }
    // Sets g_program_dir directly, without path_program_dir, so the flags must be worked out again
    // here: path_data_dir chooses between floppy and hard-disk start by them.
    void started_from(const std::string& dir) {
        g_program_dir = dir;
        path_drive_flags();
    }

    DriveSandbox drives;
    TestUi ui;
    // Empty means the search found nothing, and path_data_dir goes on to its fallbacks.
    std::optional<std::string> search_found;
    std::string search_last;
};

// The low two bits are 1 for a start from A: or B: and 2 for a hard disk. From bit 3 up stands the
// first drive in the mask from C: on, counted from A: as 0; mask 0x0F gives 2 because the bits of
// A: and B: are passed over. Without such a drive that part stays 0.
TEST(DriveFlags, Table) {
    const struct {
        char letter;
        std::uint32_t mask;
        std::uint8_t flags;
    } cases[] = {
        {'A', 0x0F, 0x01 | (2 << 3)},
        {'B', 0x03, 0x01},
        {'C', 0x0C, 0x02 | (2 << 3)},
        {'c', 0x0C, 0x02 | (2 << 3)},
        {'D', 0x08, 0x02 | (3 << 3)},
        {'Z', 0x02000000, 0x02 | (25 << 3)},
        {'C', 0x00, 0x02},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drive_flags_for(c.letter, c.mask), c.flags) << c.letter << " " << c.mask;
}

TEST_F(ProgramDirs, ProgramDirFromTheProgramPath) {
    path_program_dir("ACE_OUT.EXE", "c:\\suite\\ace_out.exe");
    EXPECT_EQ(g_program_dir, "C:\\SUITE\\");
    EXPECT_EQ(g_drive_flags, 0x02 | (2 << 3));
    path_program_dir("ACE_OUT.EXE", "D:\\ACE_OUT.EXE");
    EXPECT_EQ(g_program_dir, "D:\\");
    path_program_dir("RTV.EXE", "C:\\A\\B\\..\\RTV.EXE");
    EXPECT_EQ(g_program_dir, "C:\\A\\");
}

TEST_F(ProgramDirs, TooLongProgramDirIsRefusedNotCut) {
    // The directory comes to 83 characters with its closing backslash: 3 + 70 + 1 + 8 + 1. The old
    // value must survive the refusal.
    const std::string deep = "C:\\" + std::string(70, 'A') + "\\" + std::string(8, 'B') + "\\X.EXE";
    g_program_dir = "C:\\KEPT\\";
    EXPECT_TRUE(ends_program([&] { path_program_dir("X.EXE", deep); }));
    EXPECT_EQ(g_program_dir, "C:\\KEPT\\");
    EXPECT_EQ(ui.texts().at(0), "1,3:The program directory is too long:");
}

TEST_F(ProgramDirs, QrvGivesTheDataDirectory) {
    const struct {
        const char* qrv;
        const char* dir;
    } cases[] = {
        {"c:\\data", "C:\\DATA\\"}, {"C:\\DATA\\", "C:\\DATA\\"}, {"d:\\x\\..\\y", "D:\\Y\\"}};
    started_from("C:\\SUITE\\");
    // A search result is on offer to show that QRV wins over it.
    search_found = "C:\\NOT\\USED\\";
    for (const auto& c : cases) {
        ::setenv("QRV", c.qrv, 1);
        path_data_dir();
        EXPECT_EQ(g_data_dir, c.dir) << c.qrv;
    }
}

TEST_F(ProgramDirs, TooLongQrvIsRefused) {
    ::setenv("QRV", ("C:\\" + std::string(300, 'D')).c_str(), 1);
    g_data_dir = "C:\\BEFORE\\";
    EXPECT_TRUE(ends_program([] { path_data_dir(); }));
    EXPECT_EQ(g_data_dir, "C:\\BEFORE\\");
    EXPECT_EQ(ui.texts().at(0), "1,3:The data directory is too long:");
}

TEST_F(ProgramDirs, DataFileFoundThroughTheTemplate) {
    started_from("C:\\SUITE\\");
    search_found = "C:\\FOUND\\";
    path_data_dir();
    EXPECT_EQ(g_data_dir, "C:\\FOUND\\");
}

TEST_F(ProgramDirs, VorandOnTheProgramDrive) {
    // Made in lower case on the host, yet expected as D:\VORAND\: the lookup ignores case and the
    // result is in capitals.
    std::filesystem::create_directories(drives.d() + "/vorand");
    started_from("D:\\SUITE\\");
    path_data_dir();
    EXPECT_EQ(g_data_dir, "D:\\VORAND\\");
    EXPECT_FALSE(std::filesystem::exists(drives.c() + "/VORAND"));
}

TEST_F(ProgramDirs, VorandCreatedOnTheFirstHardDrive) {
    started_from("D:\\SUITE\\");
    path_data_dir();
    EXPECT_EQ(g_data_dir, "C:\\VORAND\\");
    EXPECT_TRUE(std::filesystem::is_directory(drives.c() + "/VORAND"));
}

TEST_F(ProgramDirs, VorandThatIsAFileIsNotUsed) {
    std::ofstream(drives.d() + "/VORAND") << "a file";
    std::filesystem::create_directories(drives.c() + "/VORAND");
    started_from("D:\\SUITE\\");
    path_data_dir();
    // D:\VORAND is no directory; C:\VORAND exists already (creation refused with 13).
    EXPECT_EQ(g_data_dir, "C:\\VORAND\\");

    // Now neither drive has a usable VORAND and none can be created, which leaves the root as the
    // last resort.
    std::filesystem::remove(drives.c() + "/VORAND");
    std::ofstream(drives.c() + "/VORAND") << "a file";
    path_data_dir();
    EXPECT_EQ(g_data_dir, "C:\\"); // the root of the first hard drive
}

// A floppy start makes no VORAND: the last place the search tried is taken, and when that is empty
// too, the place the program was started from.
TEST_F(ProgramDirs, FloppyStartUsesTheLastPlaceTried) {
    started_from("A:\\");
    EXPECT_EQ(g_drive_flags & 0x03, 0x01);
    search_last = "B:\\";
    path_data_dir();
    EXPECT_EQ(g_data_dir, "B:\\");
    search_last.clear();
    path_data_dir();
    EXPECT_EQ(g_data_dir, "A:\\");
}

TEST_F(ProgramDirs, ChdirToProgramPath) {
    std::filesystem::create_directories(drives.c() + "/SUITE");
    std::filesystem::create_directories(drives.d() + "/TOOLS");
    const struct {
        const char* path;
        int ok;
        // Counted from A: as 0, so C: is 2 and D: is 3.
        int drive;       // current drive afterwards (when ok)
        const char* cwd; // its current directory
    } cases[] = {
        {"C:\\SUITE\\NEXT.EXE", 1, 2, "SUITE"},
        {"d:\\tools\\next.exe", 1, 3, "TOOLS"},
        {"C:\\NEXT.EXE", 1, 2, ""}, // a program in the root can be chained to
        {"D:\\NEXT.EXE", 1, 3, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dir_chdir_to_path(c.path), c.ok) << c.path;
        EXPECT_EQ(dos::current_drive(), c.drive) << c.path;
        // A root directory reads as an empty string, so "?" keeps a failed getcwd apart from it.
        EXPECT_EQ(dos::getcwd(c.drive).value_or("?"), c.cwd) << c.path;
    }
    // A path without a drive letter is refused even when it starts at the root. sys_chain turns
    // this 0 into exit code 2.
    for (const char* bad : {"C:\\NOPE\\NEXT.EXE", "NEXT.EXE", "\\SUITE\\NEXT.EXE", "Q:\\X.EXE", ""})
        EXPECT_EQ(dir_chdir_to_path(bad), 0) << bad;
}

} // namespace
} // namespace qrv
