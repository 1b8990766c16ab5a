#pragma once
// The suite run end to end: a scratch tree whose folder `c` is drive C:, a copy of the built suite
// directory in it, and the suite's programs started headless with a key script, their snapshots
// and the files they leave read back.
//
//     SuiteRun run("tsax");
//     ASSERT_TRUE(run.copy_suite());
//     const RunResult r = run.run("tsax", {}, "Enter Esc snap:form Esc\n");
//     EXPECT_EQ(r.exit_code, 0) << r.err;
//     EXPECT_NE(run.snap("form").find("..."), std::string::npos);

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/suite_dir.h"

namespace qrv::test_support {

// A file of the suite directory by its path relative to it. When it is missing the running test
// fails naming it (and goes on: whatever it then reads from the path fails too).
std::filesystem::path suite_file(const std::filesystem::path& rel);
// Fails naming the file when the suite directory does not hold it:
// ASSERT_TRUE(in_suite("1.GPH")).
::testing::AssertionResult in_suite(const std::filesystem::path& rel);

// Splits a command line at spaces (no quoting): {"P", "C:\\DEMO\\DEMO.ILX", "none"}.
std::vector<std::string> words(std::string_view line);

// The start time every run gets unless the test sets another QRV_CLOCK.
inline constexpr const char* kClock = "2026-03-02T10:00:00";

class SuiteRun {
public:
    explicit SuiteRun(std::string_view prefix);

    const std::filesystem::path& root() const { return scratch_.path(); }
    std::filesystem::path drive() const { return root() / "c"; } // drive C:
    std::filesystem::path snaps() const { return root() / "snap"; }

    // Copies the built suite into `to` (default: the root of drive C:), the files `pick` accepts
    // (their names relative to the suite directory; default all, folders included, but the data
    // directory VORAND an earlier run may have left). Fails when
    // the suite directory is missing or `pick` leaves nothing.
    ::testing::AssertionResult
    copy_suite(const std::filesystem::path& to = {},
               const std::function<bool(const std::filesystem::path&)>& pick = {});
    // Copies only the named files of the suite into `to`; fails naming the first one missing.
    ::testing::AssertionResult copy_suite_files(const std::filesystem::path& to,
                                                const std::vector<std::string>& names);

    // The environment of every run: QRVDRIVES maps C: to drive(), QRV_DISPLAY=headless,
    // QRV_SNAPDIR=snaps(), QRV_CLOCK=kClock; QRV_KEYS is set by run().
    Environment& env() { return env_; }

    // Runs a program with a key script (written to root()/keys.txt), from `cwd` (default: the
    // root of drive C:), stopped after `time_limit`. A relative program is taken from `cwd`.
    RunResult run(const std::filesystem::path& program, const std::vector<std::string>& args,
                  const std::string& keys, const std::filesystem::path& cwd = {},
                  std::chrono::milliseconds time_limit = std::chrono::minutes(2));

    // A text snapshot (QRV_SNAPDIR/<name>.txt) and the path of a picture snapshot (<name>.png).
    std::string snap(const std::string& name) const;
    std::filesystem::path snap_png(const std::string& name) const;
    // A file of drive C:, by its path from the drive's root.
    std::string read(const std::filesystem::path& rel) const;

    // Keeps the scratch tree after the test.
    void keep() { scratch_.keep(); }

private:
    ScratchDir scratch_;
    Environment env_;
};

} // namespace qrv::test_support
