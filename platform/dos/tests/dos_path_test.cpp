// Full paths, translation between DOS and host paths, drives and current directories.
#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/tests/temp_tree.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using qrv::dos_test::TempTree;

// The tree must exist before the chdir calls, because its constructor maps C: and D:. Each drive
// then gets its own current directory, against which the relative cases are resolved.
TEST(DosFullPath, RulesOfDotsDrivesAndCurrentDirectories) {
    TempTree t;
    t.dir(t.c() / "WORK" / "SUB");
    t.dir(t.d() / "DATA");
    ASSERT_TRUE(qrv::dos::chdir("C:\\WORK"));
    ASSERT_TRUE(qrv::dos::chdir("D:\\DATA"));
    struct Case {
        const char* in;
        const char* out;
        bool above_root;
    };
    // In "C:\A\..\..\B" the first ".." removes A and the second finds nothing left to remove, so
    // the path stays at the root, above_root is set and B gives "C:\B". "C:\A\B\..\.." ends
    // exactly at the root, which does not count as climbing above it.
    const Case cases[] = {
        {"FILE.TXT", "C:\\WORK\\FILE.TXT", false},
        {"SUB\\FILE.TXT", "C:\\WORK\\SUB\\FILE.TXT", false},
        {"..\\FILE.TXT", "C:\\FILE.TXT", false},
        {".\\SUB\\.\\X", "C:\\WORK\\SUB\\X", false},
        {"\\X\\Y", "C:\\X\\Y", false},
        {"d:x.dat", "D:\\DATA\\x.dat", false}, // the other drive's own current directory
        {"D:\\", "D:\\", false},
        {"C:", "C:\\WORK", false},
        {"C:\\A\\", "C:\\A\\", false}, // a trailing backslash stays
        {"c:/unix/style", "C:\\unix\\style", false},
        {"..\\..\\X", "C:\\X", true},
        {"C:\\..", "C:\\", true},
        {"C:\\:X\\Y", "C:\\:X\\Y", false}, // a colon later in the path is no drive
        {"C:\\A\\..\\..\\B", "C:\\B", true},
        {"C:\\A\\B\\..\\..", "C:\\", false},
    };
    for (const auto& c : cases) {
        qrv::dos::FullPath fp = qrv::dos::full_path(c.in);
        EXPECT_EQ(fp.path, c.out) << c.in;
        EXPECT_EQ(fp.above_root, c.above_root) << c.in;
        EXPECT_FALSE(fp.bad_drive) << c.in;
    }
    // A digit before the colon is an invalid drive, reported through bad_drive and not taken as
    // part of a file name.
    EXPECT_TRUE(qrv::dos::full_path("1:\\X").bad_drive);
}

TEST(DosPaths, ComponentsMatchWithoutRegardToCase) {
    TempTree t;
    t.file(t.c() / "Suite" / "data.qrv", "x");
    struct Case {
        const char* dos;
        bool found;
    };
    // A shortened directory or file name must not match, and a wildcard is not expanded: host_path
    // looks for one exact name per component, apart from case.
    const Case cases[] = {
        {"C:\\SUITE\\DATA.QRV", true}, {"c:\\suite\\data.qrv", true}, {"C:\\Suite\\Data.Qrv", true},
        {"C:\\SUITE\\DATA.QR", false}, {"C:\\SUIT\\DATA.QRV", false}, {"C:\\SUITE\\*.QRV", false},
    };
    for (const auto& c : cases) {
        auto h = qrv::dos::host_path(c.dos);
        EXPECT_EQ(h.has_value(), c.found) << c.dos;
        if (h) {
            // The host's own spelling comes back whichever case was asked for, which matters on a
            // host file system that tells cases apart.
            EXPECT_EQ(*h, (t.c() / "Suite" / "data.qrv").string());
        }
    }
}

TEST(DosPaths, NewNamesAreCreatedAsSpelled) {
    TempTree t;
    t.dir(t.c() / "vorand");
    // The existing directory is found as "vorand" in spite of the capitals, while the new last
    // component keeps the case given here.
    qrv::dos::File f = qrv::dos::create("C:\\VORAND\\New.Dat");
    ASSERT_TRUE(f) << qrv::dos::describe(qrv::dos::last_error());
    EXPECT_EQ(f.write("abc", 3), 3);
    f.close();
    EXPECT_EQ(TempTree::read(t.c() / "vorand" / "New.Dat"), "abc");
    // Opening under another spelling finds the same file instead of making a second one.
    qrv::dos::File g = qrv::dos::create("c:\\vorand\\NEW.DAT");
    ASSERT_TRUE(g);
    g.close();
    EXPECT_FALSE(std::filesystem::exists(t.c() / "vorand" / "NEW.DAT"));
    EXPECT_TRUE(qrv::dos::mkdir("C:\\VORAND\\MixedDir"));
    EXPECT_TRUE(std::filesystem::is_directory(t.c() / "vorand" / "MixedDir"));
}

TEST(DosPaths, LongHostNamesOpenThroughTheirAlias) {
    TempTree t;
    t.file(t.c() / "Quarterly Report.text", "long");
    // The alias is the first six letters in capitals plus "~1", with the extension cut to three
    // letters: "Quarterly Report.text" becomes QUARTE~1.TEX.
    qrv::dos::File f = qrv::dos::open("C:\\QUARTE~1.TEX", qrv::dos::Access::read);
    ASSERT_TRUE(f) << qrv::dos::describe(qrv::dos::last_error());
    // Zero-filled and longer than the four bytes expected, so the text read is terminated when it
    // is made into a string.
    char buf[8] = {};
    EXPECT_EQ(f.read(buf, sizeof buf), 4);
    EXPECT_EQ(std::string(buf), "long");
    EXPECT_EQ(qrv::dos::dos_path_from_host((t.c() / "Quarterly Report.text").string()),
              "C:\\QUARTE~1.TEX");
}

TEST(DosPaths, HostPathsShownAsDosPaths) {
    TempTree t;
    t.file(t.c() / "work" / "case.ill");
    t.file(t.d() / "x" / "y.txt");
    EXPECT_EQ(qrv::dos::dos_path_from_host((t.c() / "work" / "case.ill").string()),
              "C:\\WORK\\CASE.ILL");
    EXPECT_EQ(qrv::dos::dos_path_from_host((t.d() / "x").string()), "D:\\X");
    // A drive's root keeps its backslash, unlike the directory "D:\X" above.
    EXPECT_EQ(qrv::dos::dos_path_from_host(t.c().string()), "C:\\");
    // Relative host paths on a command line are taken from the host's current directory (C:).
    EXPECT_EQ(qrv::dos::command_line_path("work/case.ill"), "C:\\WORK\\CASE.ILL");
    // The file does not exist, yet its name is still converted and put in capitals, so a command
    // line can name a file to be created.
    EXPECT_EQ(qrv::dos::command_line_path("./work/new.ill"), "C:\\WORK\\NEW.ILL");
    EXPECT_EQ(qrv::dos::command_line_path((t.d() / "x/y.txt").string()), "D:\\X\\Y.TXT");
    EXPECT_EQ(qrv::dos::command_line_path("D:\\X\\Y.TXT"), "D:\\X\\Y.TXT");
    // Without a slash the argument is completed from the current directory but keeps its lower
    // case, unlike the host paths above.
    EXPECT_EQ(qrv::dos::command_line_path("case.ill"), "C:\\case.ill");
    // Outside every drive: refused.
    EXPECT_FALSE(qrv::dos::dos_path_from_host("/proc/self"));
}

TEST(DosPaths, ProgramPathIsADosPath) {
    ::setenv("QRVDRIVES", "D=/", 1);
    // The drive table is built from the variable at this call, so setting the variable alone is
    // not enough. Mapping D: to the host's root puts the executable below a drive wherever it was
    // built.
    qrv::dos::reset_from_environment();
    auto p = qrv::dos::program_path();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->substr(0, 3), "D:\\");
    EXPECT_EQ(*p, qrv::dos::upper(*p));
    // It names this very executable.
    EXPECT_EQ(qrv::dos::host_path(*p), std::filesystem::read_symlink("/proc/self/exe").string())
        << *p;
    ::unsetenv("QRVDRIVES");
}

TEST(DosDrives, TableFromTheEnvironment) {
    struct Case {
        const char* value;
        std::uint32_t mask; // present drives
    };
    // Bit 0 stands for A:, bit 1 for B: and so on. A: and B: are present in every case, so
    // "E=/tmp" gives bits 0, 1 and 4, or 0b10011. An invalid entry is skipped without spoiling a
    // valid one beside it, as in "1=/tmp;F=/".
    const Case cases[] = {
        {"C=/tmp;D=/", 0b1111},   {"c:=/tmp", 0b0111}, {"E=/tmp", 0b10011},
        {"A=/tmp;C=/", 0b0111},   {"junk;;Z", 0b1111}, // nothing valid: the default table
        {"1=/tmp;F=/", 0b100011},
    };
    for (const auto& c : cases) {
        ::setenv("QRVDRIVES", c.value, 1);
        qrv::dos::reset_from_environment();
        EXPECT_EQ(qrv::dos::present_drive_mask(), c.mask) << c.value;
    }
    ::unsetenv("QRVDRIVES");
    ::setenv("HOME", "/tmp", 1);
    // With no drive variable the defaults apply: C: is the home directory and D: the host's root.
    // Drive numbers count from A: as 0, so these are 2 and 3.
    qrv::dos::reset_from_environment();
    EXPECT_EQ(qrv::dos::drive_root(2), "/tmp");
    EXPECT_EQ(qrv::dos::drive_root(3), "/");
    EXPECT_EQ(qrv::dos::logical_drive_count(), 4);
}

TEST(DosDrives, UsableDriveMaskFromZoruruzad) {
    TempTree t;
    struct Case {
        const char* value;
        std::uint32_t mask;
    };
    const Case cases[] = {
        {"ACD", 0b1101}, {"acd", 0b1101},
        {"Z", 1u << 25}, {"[", 1u << 26}, // code minus 65 below 32 counts, as the variable is read
        {"@", 0},                         // 64 - 65 is 255 as a byte
        {"1", 0},        {"", 0},
    };
    for (const auto& c : cases) {
        ::setenv("ZORURUZAD", c.value, 1);
        // There is no reset between the cases, so the expected masks depend on the variable being
        // read at each call, unlike the drive table.
        EXPECT_EQ(qrv::dos::env_drive_mask(), c.mask) << c.value;
        // A mask of zero means that no drive was named, and the present drives are used instead.
        EXPECT_EQ(qrv::dos::usable_drive_mask(),
                  c.mask != 0 ? c.mask : qrv::dos::present_drive_mask());
    }
    ::unsetenv("ZORURUZAD");
    EXPECT_EQ(qrv::dos::usable_drive_mask(), 0b1111u);
}

TEST(DosDrives, FloppiesAreNotReadyUnlessMapped) {
    TempTree t;
    // A: and B: exist even when unmapped, as drives without a disk in them. Existing and being
    // ready are separate questions.
    EXPECT_TRUE(qrv::dos::drive_exists(0));
    EXPECT_TRUE(qrv::dos::drive_exists(1));
    EXPECT_FALSE(qrv::dos::floppy_ready('A'));
    EXPECT_FALSE(qrv::dos::floppy_ready('b'));
    EXPECT_TRUE(qrv::dos::floppy_ready('C'));
    // Readiness is a question for A: and B:. Another letter reports ready even when it has no
    // mapping, as Q: here.
    EXPECT_TRUE(qrv::dos::floppy_ready('Q'));
    ::setenv("QRVDRIVES", ("A=" + t.d().string() + ";C=" + t.c().string()).c_str(), 1);
    qrv::dos::reset_from_environment();
    EXPECT_TRUE(qrv::dos::floppy_ready('A'));
    EXPECT_FALSE(qrv::dos::floppy_ready('B'));
}

TEST(DosDrives, CurrentDriveAndDirectories) {
    TempTree t;
    t.dir(t.c() / "one" / "Two");
    EXPECT_EQ(qrv::dos::current_drive(), 2);
    // The directory comes without drive letter or leading backslash, so a drive's root is the
    // empty string.
    EXPECT_EQ(qrv::dos::getcwd(2), "");
    EXPECT_TRUE(qrv::dos::chdir("\\ONE\\TWO"));
    EXPECT_EQ(qrv::dos::getcwd(2), "ONE\\TWO");
    EXPECT_EQ(std::filesystem::current_path(), t.c() / "one" / "Two"); // the host follows
    EXPECT_TRUE(qrv::dos::set_current_drive(3));
    EXPECT_EQ(std::filesystem::current_path(), t.d());
    EXPECT_EQ(qrv::dos::getcwd(2), "ONE\\TWO"); // kept per drive
    // C: supplies its own current directory although D: is the current drive by now.
    EXPECT_EQ(qrv::dos::full_path("C:X").path, "C:\\ONE\\TWO\\X");
    // A failed change sets the error and leaves the current drive as it was, which the check for
    // drive 3 below confirms.
    EXPECT_FALSE(qrv::dos::set_current_drive(7));
    EXPECT_EQ(qrv::dos::last_error().code, qrv::dos::err_invalid_drive);
    EXPECT_EQ(qrv::dos::current_drive(), 3);
    EXPECT_FALSE(qrv::dos::chdir("C:\\NONE"));
    EXPECT_EQ(qrv::dos::last_error().code, qrv::dos::err_path_not_found);
    // An unknown drive gives no value at all, which is distinct from the empty string of a root.
    EXPECT_FALSE(qrv::dos::getcwd(9));
    // Started inside a drive's tree, the program finds that directory current.
    std::filesystem::current_path(t.c() / "one");
    // The reset works backwards from the host's current directory: it lies below the root of C:,
    // so C: becomes current with "ONE" as its directory.
    qrv::dos::reset_from_environment();
    EXPECT_EQ(qrv::dos::current_drive(), 2);
    EXPECT_EQ(qrv::dos::getcwd(2), "ONE");
}

TEST(DosDrives, FreeSpaceClamps) {
    struct Case {
        std::uint64_t host;
        std::int32_t dos;
    };
    // DOS gets a signed 32-bit count, so larger values stop at 0x7FFFFFFF. Plain truncation would
    // turn 0x80000000 into a negative number, and -1 is the failure result of free_space.
    const Case cases[] = {
        {0, 0},
        {512, 512},
        {0x7FFFFFFF, 0x7FFFFFFF},
        {0x80000000, 0x7FFFFFFF},
        {0xFFFFFFFF, 0x7FFFFFFF},
        {0x100000000ull, 0x7FFFFFFF}, // a multiple of 4 GB never reads as no room
        {1ull << 50, 0x7FFFFFFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qrv::dos::clamp_free_space(c.host), c.dos) << c.host;
    }
    TempTree t;
    EXPECT_GT(qrv::dos::free_space(2), 0);
    EXPECT_EQ(qrv::dos::free_space(0), -1); // A: not ready
    EXPECT_EQ(qrv::dos::last_error().code, qrv::dos::err_drive_not_ready);
    // Both failures return -1, so a caller must look at last_error to tell a missing drive from an
    // empty floppy drive.
    EXPECT_EQ(qrv::dos::free_space(12), -1);
    EXPECT_EQ(qrv::dos::last_error().code, qrv::dos::err_invalid_drive);
}

} // namespace
