// The programs under faults from outside, run end to end: whatever happens, the agent's data on
// disk is either the old bytes or the new ones, and a failure is never reported as a success.
#include "platform/dos/tests/small_disk.h"
#include "tests/support/suite_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qrv::test_support::read_file;
using qrv::test_support::SuiteRun;

// The calculator's first run (display type, printer setup left) and one participant.
const char* const kTsaxFirstRun = "Enter Esc\n";
const char* const kTsaxParticipant =
    "\"45\" Enter Enter Enter Enter Enter \"20\" Enter Enter "
    "\"50000\" Enter \"20000\" Enter \"10000\" Enter \"30000\" Enter Enter\n";

TEST(FullDisk, AFailedSaveAtExitKeepsTheDataFileAndEndsWithCode3) {
    SuiteRun run("full_disk");
    ASSERT_TRUE(run.copy_suite());
    const fs::path data_dir = run.drive() / "VORAND";
    qrv::dos_test::SmallDisk disk(64, data_dir);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.why();
    }
    auto first = run.run("tsax", {}, std::string(kTsaxFirstRun) + kTsaxParticipant + "Esc\n");
    ASSERT_EQ(first.exit_code, 0) << first.err;
    const std::string before = read_file(data_dir / "DATA.QRV");
    ASSERT_NE(before.find("QRV001T"), std::string::npos);

    // The disk fills up; the agent changes the age and leaves.
    disk.fill();
    auto full =
        run.run("tsax", {}, std::string(kTsaxFirstRun) + "\"50\" Enter Enter Esc snap:box Enter\n");
    EXPECT_EQ(full.exit_code, 3) << full.err;
    EXPECT_NE(run.snap("box").find("Insufficient disk space."), std::string::npos)
        << run.snap("box");
    EXPECT_EQ(read_file(data_dir / "DATA.QRV"), before) << "the data file changed";
    EXPECT_FALSE(fs::exists(data_dir / "DATA.BAK")) << "a sound file was taken for damaged";

    // Space again: the next start finds the agent's records, not a first run.
    disk.free();
    auto again = run.run("tsax", {}, std::string(kTsaxFirstRun) + "snap:form Esc\n");
    EXPECT_EQ(again.exit_code, 0) << again.err;
    EXPECT_NE(run.snap("form").find("Age..........................  45"), std::string::npos)
        << run.snap("form");
    const std::string after = read_file(data_dir / "DATA.QRV");
    EXPECT_EQ(after.substr(after.find("QRV001T"), 40), before.substr(before.find("QRV001T"), 40));
    EXPECT_FALSE(fs::exists(data_dir / "DATA.BAK"));
}

TEST(FullDisk, TheShowKeepsTheOldValuesFileAndSaysSo) {
    SuiteRun run("full_disk_show");
    ASSERT_TRUE(run.copy_suite());
    const fs::path work = run.drive() / "WORK"; // the current directory, where TSAX.QRV lives
    qrv::dos_test::SmallDisk disk(64, work);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.why();
    }
    auto first = run.run(run.drive() / "kdwtsa", {}, "Esc\n", work);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    const std::string before = read_file(work / "TSAX.QRV");
    ASSERT_EQ(before.size(), 67u);

    disk.fill();
    auto full = run.run(run.drive() / "kdwtsa", {}, "Esc snap:box Enter\n", work);
    EXPECT_EQ(full.exit_code, 3) << full.err;
    EXPECT_NE(run.snap("box").find("Unable to save TSAX.QRV"), std::string::npos)
        << run.snap("box");
    EXPECT_EQ(read_file(work / "TSAX.QRV"), before) << "the values file was cut";

    // No values file yet and no room for one: no 0-byte file, and no silent success.
    fs::remove(work / "TSAX.QRV");
    disk.fill();
    auto fresh = run.run(run.drive() / "kdwtsa", {}, "Esc snap:box2 Enter\n", work);
    EXPECT_EQ(fresh.exit_code, 3) << fresh.err;
    EXPECT_NE(run.snap("box2").find("Unable to save TSAX.QRV"), std::string::npos);
    EXPECT_FALSE(fs::exists(work / "TSAX.QRV"));
}

// Starts the programs at the same moment on one data directory, each with its own key script.
std::vector<qrv::test_support::RunResult>
run_together(SuiteRun& run, const std::vector<std::pair<std::string, std::string>>& programs,
             int round) {
    std::vector<std::future<qrv::test_support::RunResult>> running;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const fs::path keys =
            run.root() / ("keys" + std::to_string(round) + "_" + std::to_string(i) + ".txt");
        qrv::test_support::write_file(keys, programs[i].second);
        qrv::test_support::Launch launch;
        launch.program = programs[i].first;
        launch.cwd = run.drive();
        launch.env = run.env();
        launch.env.set("QRV_KEYS", keys.string());
        launch.env.set("QRV_SNAPDIR", (run.root() / ("snap" + std::to_string(i))).string());
        running.push_back(std::async(std::launch::async,
                                     [launch] { return qrv::test_support::run_program(launch); }));
    }
    std::vector<qrv::test_support::RunResult> results;
    for (auto& r : running) {
        results.push_back(r.get());
    }
    return results;
}

TEST(TwoProgramsAtOnce, EveryRunsSaveIsThere) {
    SuiteRun run("together");
    ASSERT_TRUE(run.copy_suite());
    // The calculator twice and the printed presentation, started together, round after round:
    // nobody is refused, nobody's record is dropped.
    for (int round = 0; round < 6; ++round) {
        const std::string age = std::to_string(40 + round);
        const std::string tsax_keys = std::string(kTsaxFirstRun) + "\"" + age +
                                      "\" Enter Enter Enter Enter Enter \"20\" Enter Enter "
                                      "\"50000\" Enter \"20000\" Enter \"10000\" Enter "
                                      "\"30000\" Enter Enter\nEsc\n";
        const auto results = run_together(
            run, {{"tsax", tsax_keys}, {"tsaxprnt", "Enter Enter Esc Esc\n"}, {"tsax", tsax_keys}},
            round);
        for (const auto& r : results) {
            EXPECT_EQ(r.exit_code, 0) << "round " << round << ": " << r.err;
        }
        const std::string data = read_file(run.drive() / "VORAND" / "DATA.QRV");
        EXPECT_EQ(data.substr(4, 7), "QRVCLNT") << "round " << round;
        EXPECT_NE(data.find("QRV001T"), std::string::npos) << "round " << round;
        EXPECT_NE(data.find("QRV0D90"), std::string::npos) << "round " << round;
        EXPECT_NE(data.find("QRVENDF"), std::string::npos) << "round " << round;
        EXPECT_FALSE(fs::exists(run.drive() / "VORAND" / "DATA.BAK")) << "round " << round;
    }
}

} // namespace
