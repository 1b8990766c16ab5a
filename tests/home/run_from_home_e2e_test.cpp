// Each program run as an agent starts it: the working directory is a home directory on drive C:,
// the suite lies on drive D: under "/agent suite-build/suite" (names that are not 8.3), and the
// program is started by its host path. It does its main job there (help, printer drivers,
// pictures, fonts, picture libraries, illustrations, the data file), and what belongs in the
// current directory (TSAX.QRV, rtv's picture library, BIOVHELP.PCX, the handed-over programs)
// is looked for there, and what belongs with the programs (AGENTBIO.DAT) stays with them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/suite_run.h"

namespace {

namespace fs = std::filesystem;
using qrv::test_support::read_file;
using qrv::test_support::RunResult;
using qrv::test_support::SuiteRun;
using qrv::test_support::write_file;

struct HomeRun : ::testing::Test {
    SuiteRun run{"home"};
    fs::path home = run.root() / "home";
    fs::path suite = run.root() / "agent suite-build" / "suite";

    void SetUp() override {
        fs::create_directories(home);
        ASSERT_TRUE(run.copy_suite(suite, [](const fs::path& name) {
            // A copy as installed: no data directory from an earlier run of the build's suite.
            return name != "VORAND";
        }));
        run.env().set("QRVDRIVES", "C=" + home.string() + ";D=" + run.root().string());
    }

    RunResult start(const std::string& program, const std::vector<std::string>& args,
                    const std::string& keys) {
        return run.run(suite / program, args, keys, home);
    }
    std::string snap(const std::string& name) const { return run.snap(name); }

    // A stub for a program handed over to: notes that it ran, with its arguments.
    void stub(const fs::path& at) {
        write_file(at, "#!/bin/sh\necho \"started $*\" > '" + (run.root() / "stub.out").string() +
                           "'\n");
        fs::permissions(at, fs::perms::owner_all);
    }
    std::string stub_output() const { return read_file(run.root() / "stub.out"); }

    void nothing_written_beside_the_programs() {
        EXPECT_FALSE(fs::exists(suite / "VORAND")) << "the data file belongs on drive C:";
        EXPECT_FALSE(fs::exists(suite / "TSAX.QRV"));
    }
};

TEST_F(HomeRun, Tsax) {
    // The display type, the printer chooser (the drivers of the suite), left; F1 on the form;
    // the booklet to BOOK.TXT, a name without a directory: the current one.
    const RunResult r = start("tsax", {},
                              "Enter snap:chooser Esc F1 snap:help Esc "
                              "\"45\" Enter Enter Enter Enter Enter \"20\" Enter Enter "
                              "\"50000\" Enter \"20000\" Enter \"10000\" Enter \"30000\" Enter "
                              "Enter F8 \"F\" Enter \"BOOK.TXT\" Enter F10 Esc\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(snap("chooser").find("EPSON 24-pin"), std::string::npos) << snap("chooser");
    EXPECT_NE(snap("help").find("[ Entering Prospect Data ]"), std::string::npos) << snap("help");
    EXPECT_NE(read_file(home / "BOOK.TXT").find("EXCLUSION ALLOWANCE CALCULATION"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(home / "VORAND" / "DATA.QRV"));
    nothing_written_beside_the_programs();
}

TEST_F(HomeRun, Tsaxprnt) {
    // TSAX.QRV in the current directory; the first driver of the chooser installed; F1; the
    // presentation printed to OUT.PRN in the current directory (pictures and fonts of the suite).
    write_file(home / "TSAX.QRV", std::string(67, '\0'));
    const RunResult r = start("tsaxprnt", {},
                              "Enter snap:chooser Enter Enter snap:main F1 snap:help Esc "
                              "#15 \"OUT.PRN\" Enter Esc\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(snap("chooser").find("EPSON 24-pin"), std::string::npos) << snap("chooser");
    EXPECT_EQ(snap("main").find("Unable to find TSAX.QRV"), std::string::npos) << snap("main");
    EXPECT_NE(snap("help").find("[ Printed Presentation ]"), std::string::npos) << snap("help");
    EXPECT_GT(fs::file_size(home / "OUT.PRN"), 10000u) << "sixteen pages of raster";
    nothing_written_beside_the_programs();
}

TEST_F(HomeRun, AceOut) {
    // The demo case named by its host path; F1 on the Setup form; the Report Generation form.
    const std::string ilx = (suite / "DEMO" / "DEMO.ILX").string();
    const RunResult r = start("ace_out", {"P", ilx, "none"},
                              "Enter Esc snap:setup F1 snap:help Esc PgDn snap:report Esc Esc\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(snap("setup").find("Robert A. Demo"), std::string::npos) << snap("setup");
    EXPECT_NE(snap("help").find("[ Setup ]"), std::string::npos) << snap("help");
    EXPECT_NE(snap("report").find("Print Selection"), std::string::npos) << snap("report");
    EXPECT_TRUE(fs::exists(home / "VORAND" / "DATA.QRV"));
    nothing_written_beside_the_programs();
}

TEST_F(HomeRun, Kdwtsa) {
    // The show's pictures and fonts come from the suite; TSAX.QRV is written in the current
    // directory; /EXEC= names the next program by its host path.
    stub(home / "NEXT.EXE");
    const RunResult r =
        start("kdwtsa", {"/EXEC=" + (home / "NEXT.EXE").string()}, "snap:title End Esc\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(fs::exists(run.snap_png("title")));
    EXPECT_EQ(fs::file_size(home / "TSAX.QRV"), 67u);
    EXPECT_NE(stub_output().find("started"), std::string::npos) << r.err;
    nothing_written_beside_the_programs();
}

TEST_F(HomeRun, Rtv) {
    // The picture libraries in the current directory, the fonts with the program; at its end
    // SUPRTV.EXE of the current directory.
    for (const auto& e : fs::directory_iterator(suite)) {
        if (e.path().filename().string().starts_with("RTV_")) {
            fs::copy(e.path(), home / e.path().filename());
        }
    }
    stub(home / "SUPRTV.EXE");
    const RunResult r = start("rtv", {}, "snap:shown Esc\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(stub_output(), "started \n");
    EXPECT_TRUE(fs::exists(home / "VORAND" / "DATA.QRV"));
    nothing_written_beside_the_programs();
}

TEST_F(HomeRun, Vitalog) {
    // BIOVHELP.PCX in the current directory; the fonts, AGENTBIO.DAT and the library it names
    // with the program.
    fs::copy(suite / "BIOVHELP.PCX", home / "BIOVHELP.PCX");
    write_file(suite / "AGENTBIO.DAT", "");
    const RunResult r = start("vitalog", {}, "snap:start \"Pat Agent\" Esc\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(fs::exists(run.snap_png("start")));
    bool library = false;
    for (const auto& e : fs::directory_iterator(suite)) {
        library = library || e.path().extension() == ".BIO";
    }
    EXPECT_TRUE(library) << "the library is written beside AGENTBIO.DAT";
    EXPECT_NE(read_file(suite / "AGENTBIO.DAT").find("Pat Agent"), std::string::npos);
    nothing_written_beside_the_programs();
}

} // namespace
