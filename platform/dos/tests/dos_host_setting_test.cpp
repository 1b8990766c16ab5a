// Host paths in settings and arguments become DOS paths on the drive whose root holds them most
// closely; one on no drive ends the program naming the setting and the path.
#include "platform/dos/dos_host_setting.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/tests/temp_tree.h"

namespace {

namespace fs = std::filesystem;

TEST(HostSetting, HostPathsBecomeDosPathsOnTheClosestDrive) {
    qrv::dos_test::TempTree t;
    t.dir(t.c() / "DATA");
    t.dir(t.c() / "agent suite-build" / "suite");
    t.dir(t.c() / "inner" / "deep");
    // E: is a folder inside C:'s tree: its paths belong to E:.
    qrv::dos::DriveConfig drives;
    drives.roots[2] = t.c().string();
    drives.roots[3] = t.d().string();
    drives.roots[4] = (t.c() / "inner").string();
    qrv::dos::configure(drives);
    struct Case {
        std::string value;
        std::string dos;
    };
    const Case cases[] = {
        {t.c().string() + "/DATA", "C:\\DATA"},
        {t.c().string() + "/DATA/", "C:\\DATA\\"},
        {t.c().string(), "C:\\"},
        {t.c().string() + "/inner/deep", "E:\\DEEP"},
        {t.d().string() + "/not/made/yet", "D:\\NOT\\MADE\\YET"},
        {t.c().string() + "//DATA/./", "C:\\DATA\\"},
        {"C:\\VORAND", "C:\\VORAND"},
        {"relative\\dir", "relative\\dir"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qrv::dos::dos_path_of_setting(c.value), c.dos) << c.value;
    }
    // Names that are not 8.3 take their short DOS names, which lead back to the same folder.
    const auto suite = qrv::dos::dos_path_of_setting(t.c().string() + "/agent suite-build/suite");
    ASSERT_TRUE(suite.has_value());
    EXPECT_TRUE(suite->starts_with("C:\\")) << *suite;
    EXPECT_EQ(suite->find(' '), std::string::npos) << *suite;
    EXPECT_EQ(qrv::dos::host_path(*suite), fs::canonical(t.c() / "agent suite-build" / "suite"));
    // Outside every drive (no drive is the host root here).
    EXPECT_FALSE(qrv::dos::dos_path_of_setting("/no-such-top-folder/data").has_value());
    qrv::dos::reset_from_environment();
}

TEST(HostSetting, VariablesAreRewrittenAndOneOnNoDriveEndsTheProgram) {
    qrv::dos_test::TempTree t;
    t.dir(t.d() / "DATA");
    ::setenv("QRV", (t.d() / "DATA").c_str(), 1);
    ::setenv("TOLVERN", "D:\\FONTS", 1);
    qrv::dos::map_host_path_variables({"QRV", "TOLVERN", "TOLVER"});
    EXPECT_STREQ(std::getenv("QRV"), "D:\\DATA");
    EXPECT_STREQ(std::getenv("TOLVERN"), "D:\\FONTS");
    EXPECT_EQ(std::getenv("TOLVER"), nullptr);
    ::unsetenv("QRV");
    ::unsetenv("TOLVERN");

    EXPECT_EXIT(
        {
            ::setenv("TOLVER", "/no-such-top-folder/fonts", 1);
            qrv::dos::map_host_path_variables({"QRV", "TOLVERN", "TOLVER"});
        },
        ::testing::ExitedWithCode(3),
        "TOLVER: the host path /no-such-top-folder/fonts is on no drive \\(drives C:=.*\\)");
    EXPECT_EXIT(qrv::dos::map_host_path_argument("/EXEC=", "/no-such-top-folder/X.EXE"),
                ::testing::ExitedWithCode(3),
                "/EXEC=: the host path /no-such-top-folder/X.EXE is on no drive");
    EXPECT_EQ(qrv::dos::map_host_path_argument("/EXEC=", (t.c() / "TSAX.EXE").string()),
              "C:\\TSAX.EXE");
}

} // namespace
