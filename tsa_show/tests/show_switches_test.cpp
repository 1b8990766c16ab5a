// The chaining switches and the file search of the show.
#include <gtest/gtest.h>

#include "platform/dos/dos_drives.h"
#include "tsa_show/show_files.h"
#include "tsa_show/show_switches.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kdwtsa {
namespace {

namespace fs = std::filesystem;

// Runs ReadSwitches over argument lists and checks the program path and the values it collects,
// then runs the file search against a two-drive directory tree. A later valid /EXEC replaces an
// earlier one, while /EXEARGS values add up in order, and both are held to fixed limits. The
// search tests give RememberProgramDir the program's full name before they call
// FindFileByTemplate, which depends on it for the letters C and E.
TEST(ShowSwitches, SwitchConventionCases) {
    struct Case {
        std::vector<std::string> args;
        std::string path;
        std::vector<std::string> values;
    };
    // The first character is dropped whatever it is, then the switch name is compared without
    // regard to case and only as a prefix, so EXECUTE counts as EXEC. The first : or = starts the
    // value; in /exec:C:\TSAXPRNT.EXE the second colon stays in the path.
    const Case cases[] = {
        {{}, "", {}},
        {{"/exec:C:\\TSAXPRNT.EXE"}, "C:\\TSAXPRNT.EXE", {}},
        {{"-EXEC=A.EXE"}, "A.EXE", {}},
        {{"xEXEC=A.EXE"}, "A.EXE", {}},
        // Without a leading character the comparison starts at the X.
        {{"EXEC=A.EXE"}, "", {}},
        {{"/EXECUTE=X"}, "X", {}},
        {{"/EXEARGS=/A", "/EXEC=P.EXE", "/EXEARGS=B"}, "P.EXE", {"/A", "B"}},
        {{"/EXEC=P.EXE", "/EXEARGS=/A", "/EXEARGS=B"}, "P.EXE", {"/A", "B"}},
        {{"/EXEC=ONE.EXE", "/EXEC=TWO.EXE"}, "TWO.EXE", {}},
        {{"/ARGS=PRINT"}, "", {}},
        {{"/EXEC"}, "", {}},
        // The value is everything after the first separator.
        {{"/EXEC=C:\\A=B.EXE"}, "C:\\A=B.EXE", {}},
        {{"/EXEARGS:"}, "", {""}},
    };
    for (const auto& c : cases) {
        const ExecSwitches s = ReadSwitches(c.args);
        EXPECT_EQ(s.path, c.path) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(s.values, c.values) << (c.args.empty() ? "" : c.args[0]);
    }
}

TEST(ShowSwitches, OnlyTheFirstTwentyArgumentsCount) {
    std::vector<std::string> args(20, "/ARGS");
    args.push_back("/EXEC=LATE.EXE");
    EXPECT_EQ(ReadSwitches(args).path, "");
    // LATE.EXE still stands at index 20. As the last valid /EXEC wins, getting IN.EXE proves that
    // it was not read.
    args[19] = "/EXEC=IN.EXE";
    EXPECT_EQ(ReadSwitches(args).path, "IN.EXE");
}

TEST(ShowSwitches, ValuesAndPathStayInsideTheirFields) {
    std::vector<std::string> args;
    for (int i = 0; i < 20; ++i) {
        args.push_back("/EXEARGS=" + std::to_string(i));
    }
    const ExecSwitches s = ReadSwitches(args);
    ASSERT_EQ(s.values.size(), kMaxExecValues);
    // Twenty arguments are all within the argument limit, so 18 and 19 are lost to the limit on
    // values, which keeps 0 to 17.
    EXPECT_EQ(s.values.back(), "17");

    const std::string longest = "C:\\" + std::string(kExecPathMax - 3, 'A');
    EXPECT_EQ(ReadSwitches({"/EXEC=" + longest}).path, longest);
    // One character over the limit drops the whole path instead of cutting it; a cut path could
    // name another file.
    const ExecSwitches over = ReadSwitches({"/EXEC=" + longest + "B"});
    EXPECT_EQ(over.path, "");
    EXPECT_TRUE(over.path_too_long);
    // A later valid switch wins again.
    EXPECT_EQ(ReadSwitches({"/EXEC=" + longest + "B", "/EXEC=OK.EXE"}).path, "OK.EXE");
}

struct SearchFixture : ::testing::Test {
    fs::path root;
    SearchFixture() {
        // The process id in the name keeps parallel test runs out of each other's tree.
        root = fs::temp_directory_path() / ("kdwtsa_search_" + std::to_string(::getpid()));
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
        fs::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // search starts. It makes no directories; the constructor must have made them.
    void touch(const char* rel) { std::ofstream(root / rel) << "x"; }
};

TEST_F(SearchFixture, LettersAreTriedInOrder) {
    RememberProgramDir("KDWTSA.EXE", "C:\\prog\\KDWTSA.EXE");
    EXPECT_EQ(ProgramDir, "C:\\PROG\\");
    touch("c/PROG/A.GFT");
    touch("c/VORAND/A.GFT");
    touch("c/QDIR/A.GFT");
    touch("c/TDIR/A.GFT");
    std::string dir;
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
    EXPECT_EQ(FindFileByTemplate(dir, "A.GFT", "QTCWE"), 1);
    EXPECT_EQ(dir, "C:\\QDIR\\");
    EXPECT_EQ(FindFileByTemplate(dir, "MISSING.GFT", "QTCWE"), 0);
}

TEST_F(SearchFixture, VorandFallsBackToDriveCAndWNeedsItsFlag) {
    // With the program on D, the letter C looks at D:\VORAND first; C:\VORAND serves only while
    // that directory is missing.
    RememberProgramDir("KDWTSA.EXE", "D:\\PROG\\KDWTSA.EXE");
    touch("c/VORAND/B.PCX");
    std::string dir;
    EXPECT_EQ(FindFileByTemplate(dir, "B.PCX", "C"), 1);
    EXPECT_EQ(dir, "C:\\VORAND\\");
    fs::create_directories(root / "d/VORAND");
    EXPECT_EQ(FindFileByTemplate(dir, "B.PCX", "C"), 0) << "D:\\VORAND exists and is used";

    // The current directory only with bit 1 of the flags.
    touch("c/W.PCX");
    EXPECT_EQ(FindFileByTemplate(dir, "W.PCX", "W"), 0);
    g_searchFlags = 2;
    EXPECT_EQ(FindFileByTemplate(dir, "W.PCX", "W"), 1);
    // The flag word is global and would still let W match in later tests.
    g_searchFlags = 0;
    // A directory of that name is not a file.
    EXPECT_EQ(FindFileByTemplate(dir, "PROG", "E"), 0);
}

} // namespace
} // namespace kdwtsa
