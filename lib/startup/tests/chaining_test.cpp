// Start-up, shutdown and chaining of a whole program run: the probe program is started as a
// child process with its drives, variables and arguments, and its exit code, report and files
// are checked.
#include "lib/startup/tests/startup_sandbox.h"

#include <gtest/gtest.h>

#include "tests/support/process.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace qrv {
namespace {

struct ProbeRun {
    int exit_code = -1;
    std::map<std::string, std::string> report;
};

class Chaining : public ::testing::Test {
protected:
    // Runs the probe with the variables (besides the drive table and the report file).
    ProbeRun run(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                 const std::string& cwd = "/") {
        const std::string report_file = drives.root + "/report.txt";
        std::filesystem::remove(report_file);
        qrv::test_support::Launch launch;
        launch.program = QRV_STARTUP_PROBE;
        launch.args = args;
        launch.cwd = cwd;
        launch.env.clear()
            .set("PATH", "/usr/bin:/bin")
            .set("QRVDRIVES", drives.drives() + ";E=/")
            .set("PROBE_REPORT", report_file);
        for (const auto& e : env) {
            const std::size_t eq = e.find('=');
            launch.env.set(e.substr(0, eq), eq == std::string::npos ? "" : e.substr(eq + 1));
        }
        ProbeRun r;
        r.exit_code = qrv::test_support::run_program(launch).exit_code;
        std::ifstream in(report_file);
        std::string line;
        while (std::getline(in, line)) {
            const auto eq = line.find('=');
            if (eq != std::string::npos)
                r.report[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return r;
    }

    // A program on drive C: that records its arguments and directory.
    void make_next_program(const std::string& dir) {
        std::filesystem::create_directories(drives.c() + "/" + dir);
        const std::string path = drives.c() + "/" + dir + "/NEXT.EXE";
        std::ofstream(path) << "#!/bin/sh\n"
                            << "out='" << drives.root << "/next.txt'\n"
                            << "for a in \"$@\"; do echo \"arg=$a\" >> \"$out\"; done\n"
                            << "echo \"cwd=$(pwd)\" >> \"$out\"\n";
        ::chmod(path.c_str(), 0755);
    }
    std::string next_output() const { return test_support::read_file(drives.root + "/next.txt"); }

    DriveSandbox drives;
};

TEST_F(Chaining, NormalEndWithoutAProgramToChainTo) {
    std::filesystem::create_directories(drives.c() + "/DATA");
    const ProbeRun r = run({}, {"QRV=c:\\data"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.report.at("data_dir"), "C:\\DATA\\");
    EXPECT_EQ(r.report.at("trapped"), "0");
    EXPECT_EQ(std::filesystem::file_size(drives.c() + "/DATA/DATA.QRV"), 880u);
}

TEST_F(Chaining, HardDiskStartCreatesVorand) {
    const ProbeRun r = run({});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.report.at("data_dir"), "C:\\VORAND\\");
    EXPECT_TRUE(std::filesystem::exists(drives.c() + "/VORAND/DATA.QRV"));
    EXPECT_EQ(r.report.at("drive_flags").back(), '2'); // started from a hard disk, first C:
}

// The data file is looked for along "QECABW": here W, the current directory of a hard-disk start.
TEST_F(Chaining, DataFileFoundThroughTheTemplate) {
    std::filesystem::create_directories(drives.c() + "/WORK");
    std::ofstream(drives.c() + "/WORK/data.qrv") << "damaged";
    const ProbeRun r = run({}, {}, drives.c() + "/WORK");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.report.at("data_dir"), "C:\\WORK\\");
    EXPECT_FALSE(std::filesystem::exists(drives.c() + "/VORAND"));
    // The damaged file found there was kept as DATA.BAK and a new one made beside it.
    EXPECT_EQ(std::filesystem::file_size(drives.c() + "/WORK/DATA.QRV"), 880u);
    EXPECT_EQ(std::filesystem::file_size(drives.c() + "/WORK/DATA.BAK"), 7u);
}

TEST_F(Chaining, ScreenIsClearedWithTheAttributeFoundUnlessTheShellStartedUs) {
    std::filesystem::create_directories(drives.c() + "/DATA");
    const ProbeRun cleared = run({"--fill", "1E"}, {"QRV=C:\\DATA"});
    EXPECT_EQ(cleared.report.at("screen_attr"), "001E");
    EXPECT_EQ(cleared.report.at("cell_0_0"), "1E20");
    EXPECT_EQ(cleared.report.at("cell_12_79"), "1E20");

    const ProbeRun shell = run({"--fill", "1E"}, {"QRV=C:\\DATA", "QRVMENU=1"});
    EXPECT_EQ(shell.report.at("screen_attr"), "001E");
    EXPECT_EQ(shell.report.at("cell_0_0"), "1E78");   // 'x' as the shell left it
    EXPECT_EQ(shell.report.at("cell_12_79"), "1E79"); // 'y'
    EXPECT_EQ(shell.report.at("after_shutdown_0_0"), "1E20");
}

TEST_F(Chaining, ChainsToTheNamedProgramInItsDirectory) {
    make_next_program("BIN");
    std::filesystem::create_directories(drives.c() + "/DATA");
    for (const char* style : {"exit-first", "change-first"}) {
        std::filesystem::remove(drives.root + "/next.txt");
        const ProbeRun r = run({"C:\\BIN\\NEXT.EXE", style, "one", "/EXEC=X"}, {"QRV=C:\\DATA"});
        EXPECT_EQ(r.exit_code, 0) << style;
        EXPECT_EQ(next_output(), "arg=one\narg=/EXEC=X\ncwd=" + drives.c() + "/BIN\n") << style;
    }
}

TEST_F(Chaining, ChainToARootDirectory) {
    const std::string path = drives.c() + "/NEXT.EXE";
    make_next_program("BIN");
    std::filesystem::copy_file(drives.c() + "/BIN/NEXT.EXE", path);
    ::chmod(path.c_str(), 0755);
    std::filesystem::create_directories(drives.c() + "/DATA");
    const ProbeRun r = run({"C:\\NEXT.EXE", "change-first"}, {"QRV=C:\\DATA"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(next_output(), "cwd=" + drives.c() + "\n");
}

TEST_F(Chaining, ExitCode2WhenTheProgramCannotBeStarted) {
    std::filesystem::create_directories(drives.c() + "/DATA");
    std::filesystem::create_directories(drives.c() + "/EMPTY");
    const struct {
        const char* program;
        const char* style;
        int code;
    } cases[] = {
        {"C:\\NOPE\\NEXT.EXE", "exit-first", 2}, // the directory does not exist
        {"C:\\NOPE\\NEXT.EXE", "change-first", 2},
        {"C:\\EMPTY\\NEXT.EXE", "exit-first", 2}, // no such program
        {"C:\\EMPTY\\NEXT.EXE", "no-change", 0},  // the slide show ends normally all the same
        {"NEXT.EXE", "change-first", 2},          // no drive letter
    };
    for (const auto& c : cases) {
        const ProbeRun r = run({c.program, c.style}, {"QRV=C:\\DATA"});
        EXPECT_EQ(r.exit_code, c.code) << c.program << " " << c.style;
        EXPECT_EQ(r.report.at("trapped"), "0");
    }
}

TEST_F(Chaining, AbortsEndWithExitCode3) {
    // No memory for the message box: one key, exit code 3, nothing started.
    const ProbeRun nomem = run({"--nomem"}, {"QRV=C:\\DATA"});
    EXPECT_EQ(nomem.exit_code, 3);
    EXPECT_TRUE(nomem.report.empty());
    // A data directory that does not exist: the store cannot create its file.
    const ProbeRun nodir = run({}, {"QRV=C:\\MISSING"});
    EXPECT_EQ(nodir.exit_code, 3);
}

TEST_F(Chaining, ReturnToTheRecoveryPointStillShutsDown) {
    std::filesystem::create_directories(drives.c() + "/DATA");
    const ProbeRun r = run({"--abort"}, {"QRV=C:\\DATA"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.report.at("trapped"), "-1");
    EXPECT_EQ(std::filesystem::file_size(drives.c() + "/DATA/DATA.QRV"), 880u);
}

} // namespace
} // namespace qrv
