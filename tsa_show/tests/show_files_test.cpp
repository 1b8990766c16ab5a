// The file search of the show.
#include <gtest/gtest.h>

#include "platform/dos/dos_drives.h"
#include "tests/support/scratch_dir.h"
#include "tsa_show/show_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace qrv::kdwtsa {
namespace {

namespace fs = std::filesystem;

// Searches a two-drive DOS tree, built in a scratch directory, for files that can exist in several
// places at once. RememberProgramDir runs first, as it sets the program directory the search
// relies on; FindFileByTemplate then tries its letters from left to right and hands back the
// directory of the first hit. The environment variables are process-wide, so the fixture clears
// them before and after each test.
struct SearchFixture : ::testing::Test {
    test_support::ScratchDir scratch{"kdwtsa_search"};
    fs::path root = scratch.path();
    SearchFixture() {
        for (const char* d : {"c/VORAND", "c/PROG", "c/QDIR", "c/TDIR", "d/PROG"}) {
            fs::create_directories(root / d);
        }
        dos::DriveConfig cfg;
        cfg.roots[2] = (root / "c").string();
        cfg.roots[3] = (root / "d").string();
        dos::configure(cfg);
        ::unsetenv("QRV");
        ::unsetenv("TOLVER");
        ::unsetenv("TOLVERN");
    }
    ~SearchFixture() override {
        ::unsetenv("QRV");
        ::unsetenv("TOLVER");
        ::unsetenv("TOLVERN");
    }
    void touch(const char* rel) { test_support::write_file(root / rel, "x"); }
};

TEST_F(SearchFixture, LettersAreTriedInOrder) {
    RememberProgramDir("KDWTSA.EXE", "C:\\prog\\KDWTSA.EXE");
    EXPECT_EQ(ProgramDir, "C:\\PROG\\");
    touch("c/PROG/A.GFT");
    touch("c/VORAND/A.GFT");
    touch("c/QDIR/A.GFT");
    touch("c/TDIR/A.GFT");
    std::string dir;
    // Q and T are passed over while QRV and TOLVER are unset, so C, the VORAND directory, comes
    // before E, the program's own.
    EXPECT_EQ(FindFileByTemplate(dir, "a.gft", "QTCWE"), 1);
    EXPECT_EQ(dir, "C:\\VORAND\\");
    EXPECT_EQ(FindFileByTemplate(dir, "A.GFT", "E"), 1);
    EXPECT_EQ(dir, "C:\\PROG\\");
    ::setenv("TOLVER", "C:\\TDIR", 1);
    ::setenv("TOLVERN", "C:\\QDIR", 1); // the show reads TOLVER, not TOLVERN
    EXPECT_EQ(FindFileByTemplate(dir, "A.GFT", "TCE"), 1);
    EXPECT_EQ(dir, "C:\\TDIR\\");
    ::unsetenv("TOLVER");
    EXPECT_EQ(FindFileByTemplate(dir, "A.GFT", "TE"), 1);
    EXPECT_EQ(dir, "C:\\PROG\\");
    ::setenv("QRV", "C:\\QDIR\\", 1);
    // QRV ends in a backslash and TOLVER did not; both results end in exactly one.
    EXPECT_EQ(FindFileByTemplate(dir, "A.GFT", "QTCWE"), 1);
    EXPECT_EQ(dir, "C:\\QDIR\\");
    EXPECT_EQ(FindFileByTemplate(dir, "MISSING.GFT", "QTCWE"), 0);
}

TEST_F(SearchFixture, VorandFallsBackToDriveCAndWNeedsItsFlag) {
    RememberProgramDir("KDWTSA.EXE", "D:\\PROG\\KDWTSA.EXE");
    touch("c/VORAND/B.PCX");
    std::string dir;
    EXPECT_EQ(FindFileByTemplate(dir, "B.PCX", "C"), 1);
    EXPECT_EQ(dir, "C:\\VORAND\\");
    // Once D:\VORAND exists, C stops there although B.PCX lies only in C:\VORAND: the fallback
    // goes by the directory, not by the file.
    fs::create_directories(root / "d/VORAND");
    EXPECT_EQ(FindFileByTemplate(dir, "B.PCX", "C"), 0) << "D:\\VORAND exists and is used";

    // The current directory only with bit 1 of the flags.
    touch("c/W.PCX");
    EXPECT_EQ(FindFileByTemplate(dir, "W.PCX", "W"), 0);
    g_searchFlags = 2;
    EXPECT_EQ(FindFileByTemplate(dir, "W.PCX", "W"), 1);
    g_searchFlags = 0;
    // A directory of that name is not a file.
    EXPECT_EQ(FindFileByTemplate(dir, "PROG", "E"), 0);
}

} // namespace
} // namespace qrv::kdwtsa
