// The slide presentation run as the agent runs it: the real program, headless, driven by key
// scripts; the values file checked byte for byte, snapshots where they show something, and the
// hand-over to stub programs.
#include <gtest/gtest.h>

#include "platform/video/png_writer.h"
#include "tests/support/image_counts.h"
#include "tests/support/suite_run.h"
#include "tsa_show/plan_values.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace qrv::kdwtsa {
namespace {

namespace fs = std::filesystem;
using qrv::test_support::read_file;
namespace video = qrv::video;

std::string bytes_of(const PlanValues& v) {
    const PlanBytes b = encode_plan_values(v);
    return std::string(b.begin(), b.end());
}

std::string pgdn(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += "PgDn ";
    }
    return s;
}

// The keys that reach slide 15 from the title: End, then back over 17 and 16.
const char* const kToCostOfWaiting = "End PgUp PgUp ";

using Settings = std::vector<std::pair<std::string, std::string>>;

struct KdwtsaRun : ::testing::Test {
    qrv::test_support::SuiteRun suite{"kdwtsa_e2e"};
    fs::path root = suite.root();
    fs::path drive = suite.drive();
    fs::path snaps = suite.snaps();
    bool copied = static_cast<bool>(suite.copy_suite_files(
        drive / "SUITE",
        {"kdwtsa", "KDWTSA.GXL", "SMALL.GFT", "SWISNV16.GFT", "SWISNV22.GFT", "TRAVEL.PCX",
         "GOLF.PCX", "TENNIS.PCX", "CRUISE.PCX", "LEARN.PCX", "SUITCASE.PCX", "CAKE.PCX",
         "HOME.PCX", "BUSINESS.PCX", "SPEND.PCX", "SAVE.PCX"}));
    KdwtsaRun() {
        fs::create_directories(drive / "WORK");
        // The show keeps the real time of day.
        suite.env().unset("QRV_CLOCK");
    }
    bool ready() const { return copied && fs::exists(drive / "SUITE" / "kdwtsa"); }

    // Runs the show from C:\WORK (the current directory, where TSAX.QRV lives).
    int run(const std::string& keys, const std::vector<std::string>& args = {},
            const Settings& settings = {}) {
        const qrv::test_support::Environment base = suite.env();
        for (const auto& [name, value] : settings) {
            suite.env().set(name, value);
        }
        const int code = suite.run("../SUITE/kdwtsa", args, keys, drive / "WORK").exit_code;
        suite.env() = base;
        return code;
    }
    std::string values() { return read_file(drive / "WORK" / "TSAX.QRV"); }
    video::RgbImage snap(const std::string& name) {
        return video::read_png_rgb(snaps / (name + ".png"));
    }
    // A stub program that records its arguments, its directory and the values file it finds.
    void stub(const fs::path& file) {
        {
            std::ofstream s(file);
            s << "#!/bin/sh\necho \"$@\" > '" << (root / "stub.out").string() << "'\npwd >> '"
              << (root / "stub.out").string() << "'\ncp TSAX.QRV '" << (root / "seen.qrv").string()
              << "' 2>/dev/null\nexit 0\n";
        }
        fs::permissions(file, fs::perms::owner_all);
    }
    std::string stub_out() { return read_file(root / "stub.out"); }
};

TEST_F(KdwtsaRun, FirstRunWritesTheDefaultValues) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    EXPECT_EQ(run("snap:title Esc\n"), 0);
    EXPECT_EQ(values(), bytes_of(default_plan_values()));
    // The title slide over the backdrop: its navy, the logo's blue in the middle.
    const video::RgbImage title = snap("title");
    EXPECT_EQ(title.at(20, 240), (video::Rgb{16, 32, 96}));
    EXPECT_EQ(title.at(320, 200), (video::Rgb{255, 255, 85}));
}

TEST_F(KdwtsaRun, CostOfWaitingTypedOnTheSlideIsSavedAndShown) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // The rate typed as 8.5, then PgDn to slide 16, End to 17, Esc.
    EXPECT_EQ(run(std::string(kToCostOfWaiting) +
                  "snap:before Tab \"85\" Enter snap:after PgDn End Esc\n"),
              0);
    PlanValues expected = default_plan_values();
    expected.CowRateTenths = 85;
    CalcCostOfWaiting(expected);
    EXPECT_EQ(expected.CowCapitalNow, 205487);
    EXPECT_EQ(values(), bytes_of(expected));
    // The panel is on the screen, and the results' area changed with the rate.
    const video::RgbImage before = snap("before");
    const video::RgbImage after = snap("after");
    EXPECT_EQ(before.at(300, 420), (video::Rgb{200, 168, 104}));
    EXPECT_GT(test_support::count_differing(before, after, 480, 240, 600, 380), 20);

    // The next run reads the file as it is: the typed rate stays and its results are shown.
    EXPECT_EQ(run(std::string(kToCostOfWaiting) + "snap:again Esc\n"), 0);
    EXPECT_EQ(values(), bytes_of(expected));
    const video::RgbImage again = snap("again");
    EXPECT_TRUE(again == after);
}

TEST_F(KdwtsaRun, PrintKeyHandsOverWithTheValuesSavedAndTheShowsPath) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    stub(drive / "WORK" / "TSAXPRNT.EXE");
    // Change the amount on slide 15, go to the closing slide and press P there.
    EXPECT_EQ(
        run(std::string(kToCostOfWaiting) + "\"3000\" PgDn End \"p\"\n", {"/EXEC=C:\\ELSE.EXE"}),
        0);
    const std::string out = stub_out();
    // Exactly one argument: the show's own path.
    EXPECT_EQ(out.substr(0, out.find('\n')), "/EXEC=C:\\SUITE\\KDWTSA") << out;
    EXPECT_NE(out.find((drive / "WORK").string()), std::string::npos) << out;
    PlanValues expected = default_plan_values();
    expected.CowAmount = 3000;
    CalcCostOfWaiting(expected);
    EXPECT_EQ(read_file(root / "seen.qrv"), bytes_of(expected));
}

TEST_F(KdwtsaRun, CalculatorKeyOnTheTitleSlide) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    stub(drive / "WORK" / "tsax.exe");
    EXPECT_EQ(run("\"E\"\n"), 0);
    EXPECT_EQ(stub_out().substr(0, stub_out().find('\n')), "/EXEC=C:\\SUITE\\KDWTSA");
    EXPECT_EQ(read_file(root / "seen.qrv"), bytes_of(default_plan_values()));
}

TEST_F(KdwtsaRun, MissingProgramsLeaveTheTitleSlideAsItWas) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    EXPECT_EQ(run("snap:one \"P\" snap:two \"e\" snap:three Esc\n"), 0);
    EXPECT_TRUE(read_file(snaps / "one.png") == read_file(snaps / "two.png")) << "one two";
    EXPECT_TRUE(read_file(snaps / "one.png") == read_file(snaps / "three.png")) << "one three";
    EXPECT_FALSE(fs::exists(root / "stub.out"));
}

TEST_F(KdwtsaRun, TitleKeysJumpIntoTheShow) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // D shows slide 6; PgUp from there goes to slide 5 (three steps), whose first step is shown.
    EXPECT_EQ(run("\"D\" snap:six PgUp snap:five Esc\n"), 0);
    EXPECT_EQ(run(pgdn(8) + "snap:ref6 Esc\n"), 0);
    EXPECT_TRUE(read_file(snaps / "six.png") == read_file(snaps / "ref6.png")) << "six ref6";
    EXPECT_EQ(run(pgdn(5) + "snap:ref5 Esc\n"), 0);
    EXPECT_TRUE(read_file(snaps / "five.png") == read_file(snaps / "ref5.png")) << "five ref5";
    // O shows slide 8.
    EXPECT_EQ(run("\"o\" snap:eight Esc\n"), 0);
    EXPECT_EQ(run(pgdn(11) + "snap:ref8 Esc\n"), 0);
    EXPECT_TRUE(read_file(snaps / "eight.png") == read_file(snaps / "ref8.png")) << "eight ref8";
    // PgUp on the title slide ends the show; so does D, Home, PgUp (the jump link is set back).
    EXPECT_EQ(run("PgUp\n"), 0);
    EXPECT_EQ(run("\"D\" Home PgUp\n"), 0);
}

TEST_F(KdwtsaRun, ExecSwitchStartsTheProgramWithItsArguments) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    fs::create_directories(drive / "DIR");
    stub(drive / "DIR" / "PROG.EXE");
    EXPECT_EQ(run("Esc\n", {"/EXEARGS=/A", "/exec:C:\\DIR\\PROG.EXE", "/ARGS=PRINT", "/EXEARGS=B"}),
              0);
    const std::string out = stub_out();
    EXPECT_EQ(out.substr(0, out.find('\n')), "/A B") << out;
    EXPECT_NE(out.find((drive / "DIR").string()), std::string::npos) << out;
    // The values were written before the hand-over.
    EXPECT_EQ(values(), bytes_of(default_plan_values()));

    EXPECT_EQ(run("Esc\n", {"/EXEC=C:\\NOWHERE\\X.EXE"}), 2);
    EXPECT_EQ(run("Esc\n", {"/EXEC=C:\\" + std::string(90, 'A') + ".EXE"}), 2);
}

TEST_F(KdwtsaRun, WithoutVgaNothingIsShownAndTheValuesAreSaved) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // No key is read at all (an empty script would end with 97).
    EXPECT_EQ(run("", {}, {{"QRV_ADAPTER", "none"}}), 0);
    EXPECT_EQ(values(), bytes_of(default_plan_values()));
}

TEST_F(KdwtsaRun, MissingLibraryShowsItsErrorBoxAndSavesTheValues) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    fs::remove(drive / "SUITE" / "KDWTSA.GXL");
    EXPECT_EQ(run("snap:box Enter\n"), 0);
    const video::RgbImage box = snap("box");
    EXPECT_EQ(box.at(110, 160), (video::Rgb{170, 0, 0})); // colour 4 of the start palette
    EXPECT_EQ(values(), bytes_of(default_plan_values()));
}

TEST_F(KdwtsaRun, TolverDirectoryIsSearchedForTheLibrary) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    fs::create_directories(drive / "PICS");
    fs::rename(drive / "SUITE" / "KDWTSA.GXL", drive / "PICS" / "KDWTSA.GXL");
    EXPECT_EQ(run("snap:title Esc\n", {}, {{"TOLVER", "C:\\PICS"}}), 0);
    EXPECT_EQ(snap("title").at(320, 200), (video::Rgb{255, 255, 85}));
}

TEST_F(KdwtsaRun, NoExtendedMemoryDrawsEverySlidePlainly) {
    if (!ready()) {
        FAIL() << "the suite directory is not there: build the suite";
    }
    // Without EMS and XMS the backdrop is not held: every slide is drawn over colour 1, the
    // pictures through the overlay path; the show still runs to its end.
    // Every wait of the show: slides 1-9 take 13 keys, the examples 44, slide 14 two, the form,
    // slide 16 and the closing slide one each.
    EXPECT_EQ(
        run("snap:title " + pgdn(13 + 44 + 2 + 1 + 1 + 1) + "\n", {}, {{"QRV_MEMORY", "none"}}), 0);
    EXPECT_EQ(snap("title").at(4, 240), (video::Rgb{16, 32, 96})); // no frame of the backdrop
    EXPECT_EQ(values().size(), kPlanValuesSize);
}

} // namespace
} // namespace qrv::kdwtsa
