// Runs the demonstration program headless with a key script and reads its snapshots back.

#include <gtest/gtest.h>

#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> read_lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool has(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines) {
        if (l.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

struct DemoRun {
    qrv::test_support::ScratchDir scratch{"qrv_demo"};
    fs::path root = scratch.path();
    fs::path snaps = root / "snaps";
    int exit_code = -1;

    explicit DemoRun(const std::string& script, const char* display = "1") {
        fs::create_directories(snaps);
        fs::create_directories(root / "c" / "data");
        fs::create_directories(root / "c" / "work");
        qrv::test_support::write_file(root / "c" / "notes.txt", "notes");
        qrv::test_support::write_file(root / "keys", script);
        qrv::test_support::Launch launch;
        launch.program = QRV_SCREEN_DEMO;
        launch.args = {display};
        launch.env.set("QRV_DISPLAY", "headless")
            .set("QRV_KEYS", (root / "keys").string())
            .set("QRV_SNAPDIR", snaps.string())
            .set("QRVDRIVES", "C=" + (root / "c").string())
            .set("ZORURUZAD", "CD");
        exit_code = qrv::test_support::run_program(launch).exit_code;
    }
    std::vector<std::string> text(const std::string& name) const {
        return read_lines(snaps / (name + ".txt"));
    }
    std::vector<std::string> attr(const std::string& name) const {
        return read_lines(snaps / (name + ".attr"));
    }
};

const char* kScript = R"(
snap:error Enter
snap:message Enter
snap:progress Enter
snap:notice Enter
snap:popup Down Enter
snap:bar Esc
snap:display Esc
snap:drives Enter        # C: (ZORURUZAD limits the menu to C: and D:)
snap:dirs Down Enter     # the root entry C:\
snap:files Enter
)";

TEST(ScreenDemo, EveryWindowMenuAndPickerShows) {
    DemoRun run(kScript);
    EXPECT_EQ(run.exit_code, 0);
    const auto error = run.text("error");
    ASSERT_EQ(error.size(), 25u);
    EXPECT_EQ(error[7].substr(6, 26), "DOS unable to free memory.");
    EXPECT_EQ(error[8].substr(6, 26), "Press any key to continue.");
    EXPECT_TRUE(has(error, "Screen Library"));
    EXPECT_EQ(run.attr("error")[7].substr(12, 2), "4E") << "the message colour of a colour display";

    const auto message = run.text("message");
    ASSERT_EQ(message.size(), 25u);
    EXPECT_EQ(message[6].substr(6, 48), "A message box with a text that is far too long t");
    EXPECT_EQ(message[6].substr(54, 4), "    ") << "cut at the box";

    EXPECT_TRUE(has(run.text("progress"), "Working ..."));
    EXPECT_TRUE(has(run.text("notice"), "Version 1.03"));
    EXPECT_TRUE(has(run.text("popup"), "Printer"));
    EXPECT_TRUE(has(run.text("bar"), "Cover Page Information"));
    EXPECT_TRUE(has(run.text("bar"), "Up=Prior Item  Down=Next Item"));
    EXPECT_TRUE(has(run.text("display"), "Select Display Type"));
    const auto drives = run.text("drives");
    EXPECT_TRUE(has(drives, "Select a Drive"));
    EXPECT_TRUE(has(drives, "C:"));
    EXPECT_FALSE(has(drives, "A:")) << "ZORURUZAD limits the drives";
    const auto dirs = run.text("dirs");
    EXPECT_TRUE(has(dirs, "Choose a Subdirectory"));
    EXPECT_TRUE(has(dirs, "C:\\DATA"));
    EXPECT_TRUE(has(dirs, "C:\\WORK"));
    EXPECT_TRUE(has(run.text("files"), "C:\\NOTES.TXT"));
}

TEST(ScreenDemo, RunningOutOfKeysEndsWithTheHarnessCode) {
    DemoRun run("snap:error Enter", "0");
    EXPECT_EQ(run.exit_code, 97);
    EXPECT_TRUE(has(run.text("exhausted"), "A message box with a text"));
    EXPECT_EQ(run.attr("error")[7].substr(12, 2), "70") << "monochrome message box";
}

} // namespace
