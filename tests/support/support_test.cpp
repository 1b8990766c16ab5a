// The harness starts programs exactly as asked (no shell between), keeps what they write, stops
// the ones that hang, and fails a test when the suite it needs is not there.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/support/data_records.h"
#include "tests/support/process.h"
#include "tests/support/recorded_pages.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/suite_run.h"

namespace qrv::test_support {
namespace {

namespace fs = std::filesystem;

// The probe is the small program these tests launch. A path in the variable wins; otherwise it is
// looked for beside the running test binary, found through /proc/self/exe, so the working
// directory of the test run does not matter.
fs::path probe() {
    const char* p = std::getenv("QRV_SUPPORT_PROBE");
    return p != nullptr
               ? fs::path(p)
               : fs::read_symlink("/proc/self/exe").parent_path() / "qrv_tests_support_probe";
}

TEST(RunProgram, ArgumentsReachTheProgramUntouchedByAnyShell) {
    ScratchDir dir("support");
    Launch launch;
    launch.program = probe();
    // A shell would change each of these: split the first, expand $HOME and *, end a command at
    // the semicolon, strip the quotes and drop the empty string.
    launch.args = {"two words", "$HOME", "a;b", "'q'", "*", ""};
    launch.cwd = dir.path();
    const RunResult r = run_program(launch);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The whole output is compared, so an extra, lost or split argument fails too. The bare "arg:"
    // line shows that the empty argument arrived.
    EXPECT_EQ(r.out, "arg:two words\narg:$HOME\narg:a;b\narg:'q'\narg:*\narg:\ncwd:" +
                         dir.path().string() + "\n");
}

TEST(RunProgram, EnvironmentLeavesOutTheSuiteSettingsOfTheMachine) {
    ::setenv("QRV", "C:\\LEAK", 1);
    ::setenv("TOLVERN", "C:\\LEAK", 1);
    ::setenv("COLOR", "1", 1);
    ::setenv("SUPPORT_KEPT", "kept", 1);
    Launch launch;
    launch.program = probe();
    // The probe prints one env: line for each name in PROBE_SHOW, with "(unset)" for a name it
    // does not have. GONE is set and then unset, so the later call has to win.
    launch.env.set("PROBE_SHOW", "QRV TOLVERN COLOR SUPPORT_KEPT GONE ADDED")
        .set("ADDED", "new value")
        .set("GONE", "x")
        .unset("GONE");
    const RunResult r = run_program(launch);
    ::unsetenv("QRV");
    ::unsetenv("TOLVERN");
    ::unsetenv("COLOR");
    ::unsetenv("SUPPORT_KEPT");
    // The variables are taken out of this process before this check, because a failed ASSERT
    // leaves the test at once and they would leak into later tests.
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Each line is searched for by itself, since the output also holds other lines, such as the
    // working directory.
    for (const char* line : {"env:QRV=(unset)", "env:TOLVERN=(unset)", "env:COLOR=(unset)",
                             "env:SUPPORT_KEPT=kept", "env:GONE=(unset)", "env:ADDED=new value"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
}

TEST(RunProgram, AClearedEnvironmentHoldsOnlyWhatIsSet) {
    ::setenv("SUPPORT_KEPT", "kept", 1);
    Launch launch;
    launch.program = probe();
    // clear() comes first, so the program gets only the two settings that follow it. Even PATH
    // goes, which does no harm here because the program is given by its path.
    launch.env.clear().set("PROBE_SHOW", "SUPPORT_KEPT PATH ONLY").set("ONLY", "this");
    const RunResult r = run_program(launch);
    ::unsetenv("SUPPORT_KEPT");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // One search for three joined lines also checks that they come in the order PROBE_SHOW names
    // them, with nothing between.
    EXPECT_NE(r.out.find("env:SUPPORT_KEPT=(unset)\nenv:PATH=(unset)\nenv:ONLY=this\n"),
              std::string::npos)
        << r.out;
}

TEST(RunProgram, ExitCodeStandardErrorAndFailures) {
    struct Case {
        const char* what;
        fs::path program;
        const char* exit;
        int expected_code;
        const char* err;
    };
    // A program that cannot be started is reported like a finished run, with code 127 and the
    // reason in err. Its row asks the probe for exit code 0, so 127 can only come from the failed
    // start.
    const Case cases[] = {
        {"exit code and standard error kept", probe(), "3", 3, "bad setting"},
        {"a missing program", "/nonexistent/program", "0", 127, "cannot start"},
    };
    for (const Case& c : cases) {
        Launch launch;
        launch.program = c.program;
        launch.env.set("PROBE_EXIT", c.exit).set("PROBE_ERR", "bad setting");
        const RunResult r = run_program(launch);
        EXPECT_EQ(r.exit_code, c.expected_code) << c.what;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.what << ": " << r.err;
        EXPECT_FALSE(r.timed_out) << c.what;
    }
}

TEST(RunProgram, AProgramPastItsTimeLimitIsKilled) {
    Launch launch;
    launch.program = probe();
    launch.env.set("PROBE_SLEEP", "30");
    launch.time_limit = std::chrono::milliseconds(200);
    const RunResult r = run_program(launch);
    EXPECT_TRUE(r.timed_out);
    // A killed program has no exit code of its own: -1 stands in its place and signal tells what
    // ended it.
    EXPECT_EQ(r.exit_code, -1);
    EXPECT_NE(r.signal, 0);
    // The bound is far above the 200 ms limit, so a slow machine passes, yet it still caps how
    // long the kill may take.
    EXPECT_LT(r.elapsed, std::chrono::milliseconds(5000));
}

TEST(FindOnPathTest, TakesTheFirstExecutableFileOfThePath) {
    ScratchDir dir("support");
    fs::create_directories(dir / "a/tool");    // a folder of that name is no program
    write_file(dir / "b/tool", "#!/bin/sh\n"); // nor is a file that cannot be run
    for (const char* later : {"c", "d"}) {     // the first of two that can
        fs::create_directories(dir / later);
        // The copy keeps the probe's permission bits, which makes both files executable, unlike
        // the script written above.
        fs::copy_file(probe(), dir / later / "tool");
    }
    const char* saved = std::getenv("PATH");
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string old_path = saved != nullptr ? saved : "";
    // The search has to pass over a folder that does not exist, then a/tool as a directory and
    // b/tool as a file without execute permission. It stops at c/tool, before d is reached.
    const std::string path = "/nonexistent:" + (dir / "a").string() + ":" + (dir / "b").string() +
                             ":" + (dir / "c").string() + ":" + (dir / "d").string();
    ::setenv("PATH", path.c_str(), 1);
    const auto found = find_on_path("tool");
    const auto missing = find_on_path("no-such-tool");
    ::setenv("PATH", old_path.c_str(), 1);
    // This one is an ASSERT because the next line dereferences the result.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, dir / "c/tool");
    EXPECT_FALSE(missing.has_value());
}

TEST(ScratchDirTest, IsFreshAndGoesWithEverythingInIt) {
    // Declared outside the block so that the path can still be checked once the destructors have
    // run.
    fs::path where;
    {
        ScratchDir a("support");
        ScratchDir b("support");
        // Both directories share prefix, process and test name and are alive together, so
        // something else has to tell them apart.
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(fs::is_empty(a.path()));
        // Named for the running test, so that a kept directory tells which test left it.
        EXPECT_NE(
            a.path().filename().string().find("support_" + std::to_string(::getpid()) +
                                              "_ScratchDirTest.IsFreshAndGoesWithEverythingInIt_"),
            std::string::npos)
            << a.path();
        const ScratchDir plain("support", ScratchDir::Naming::prefix_and_process);
        // This naming leaves out the test name: prefix, process number and seven more characters.
        // With process number 1234 that makes 8 + 4 + 7 = 19.
        EXPECT_EQ(plain.path().filename().string().size(),
                  std::string("support_").size() + std::to_string(::getpid()).size() + 7)
            << plain.path();
        // The parents x and x/y do not exist yet; write_file has to make them.
        write_file(a / "x/y/z.txt", "bytes");
        EXPECT_EQ(read_file(a / "x/y/z.txt"), "bytes");
        // Without write permission on x, an ordinary user cannot delete what is in it, so the
        // destructor has to restore the permission before it removes the tree.
        fs::permissions(a / "x", fs::perms::owner_read | fs::perms::owner_exec);
        where = a.path();
    }
    EXPECT_FALSE(fs::exists(where));
}

TEST(SuiteRunTest, AMissingSuiteFailsTheTestInsteadOfSkippingIt) {
    ::setenv("QRV_SUITE_DIR", "/nonexistent/suite", 1);
    SuiteRun run("support");
    // The results are kept as values rather than asserted on the spot, so this test can pass by
    // seeing that both of them are failures.
    const ::testing::AssertionResult copied = run.copy_suite();
    const ::testing::AssertionResult file = run.copy_suite_files({}, {"NOFILE.XYZ"});
    ::unsetenv("QRV_SUITE_DIR");
    EXPECT_FALSE(copied);
    EXPECT_FALSE(file);
    // A file the test asks for by name: the failure names it.
    ::setenv("QRV_SUITE_DIR", "/nonexistent/suite", 1);
    // These two only answer whether the file is there and leave the verdict to the caller;
    // suite_file below fails the test itself.
    EXPECT_FALSE(find_suite_file("SMALL.GFT"));
    EXPECT_FALSE(in_suite("SMALL.GFT"));
    // The macro catches the failure that suite_file raises and passes only if there is exactly
    // one, non-fatal, with this text in its message.
    EXPECT_NONFATAL_FAILURE(suite_file("SMALL.GFT"),
                            "/nonexistent/suite/SMALL.GFT is missing from the suite directory");
    ::unsetenv("QRV_SUITE_DIR");
    // Unset or empty, the variable falls back to the build's own suite directory.
    ::setenv("QRV_SUITE_DIR", "", 1);
    EXPECT_FALSE(suite_dir().empty());
    EXPECT_EQ(suite_dir().filename(), "suite");
    ::unsetenv("QRV_SUITE_DIR");
}

TEST(SuiteRunTest, SuiteFilesAreTakenFromTheDirectoryTheVariableNames) {
    const ScratchDir suite("support_suite");
    write_file(suite / "DEMO/DEMO.ILX", "case");
    ::setenv("QRV_SUITE_DIR", suite.path().c_str(), 1);
    const std::optional<fs::path> found = find_suite_file("DEMO/DEMO.ILX");
    // A folder counts as being in the suite, not just a file.
    const bool folder = static_cast<bool>(in_suite("DEMO"));
    const bool missing = static_cast<bool>(in_suite("DEMO/DEMO.ASD"));
    const fs::path file = suite_file("DEMO/DEMO.ILX");
    ::unsetenv("QRV_SUITE_DIR");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, suite / "DEMO/DEMO.ILX");
    // The variable is already unset here; the path still works because it was resolved in full
    // while the variable was set.
    EXPECT_EQ(read_file(file), "case");
    EXPECT_TRUE(folder);
    EXPECT_FALSE(missing);
}

TEST(SuiteRunTest, TheSourceTreeIsTheVariablesOrTheBuildsOwn) {
    const ScratchDir tree("support_source");
    ::setenv("QRV_SOURCE_DIR", tree.path().c_str(), 1);
    const fs::path named = source_dir();
    ::setenv("QRV_SOURCE_DIR", "", 1);
    const fs::path own = source_dir();
    ::unsetenv("QRV_SOURCE_DIR");
    EXPECT_EQ(named, tree.path());
    // The build's own path is not known to the test, so it is recognised by a file that the source
    // tree must contain.
    EXPECT_TRUE(fs::exists(own / "tests/support/suite_dir.h")) << own;
}

TEST(SuiteRunTest, RunsFromTheDriveWithTheHeadlessSettingsAndTheKeyScript) {
    SuiteRun run("support");
    run.env().set("PROBE_SHOW", "QRVDRIVES QRV_DISPLAY QRV_CLOCK QRV_KEYS QRV_SNAPDIR");
    // The two spaces after P must not produce an empty argument: exactly three are expected below.
    // The last parameter is the key script, which the run stores as keys.txt.
    const RunResult r = run.run(probe(), words("P  C:\\DEMO\\DEMO.ILX none"), "Esc\n");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The drive folder appears twice, as working directory and as the target of C:, so DOS paths
    // and relative paths meet in the same place. The key script lies in the run's root.
    const std::string expected =
        "arg:P\narg:C:\\DEMO\\DEMO.ILX\narg:none\ncwd:" + run.drive().string() +
        "\nenv:QRVDRIVES=C=" + run.drive().string() +
        "\nenv:QRV_DISPLAY=headless\nenv:QRV_CLOCK=" + kClock +
        "\nenv:QRV_KEYS=" + (run.root() / "keys.txt").string() +
        "\nenv:QRV_SNAPDIR=" + run.snaps().string() + "\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(read_file(run.root() / "keys.txt"), "Esc\n");
}

TEST(RecordedPagesTest, PagesComeInTheOrderOfTheirNumbersAndClearLeavesNone) {
    SuiteRun run("support");
    const RecordedPages pages(run);
    // Constructing RecordedPages is enough to point the run's environment at its directory.
    EXPECT_EQ(run.env().get("QRV_PRINTER_RECORD_DIR"), pages.dir().string());
    // Sorted as text, page-10 would come before page-2. The names are written out of order, and
    // notes.txt must not be taken for a page.
    for (const char* name : {"page-10.png", "page-2.png", "page-1.png", "notes.txt"}) {
        write_file(pages.dir() / name, name);
    }
    std::vector<std::string> order;
    for (const fs::path& p : pages.files()) {
        order.push_back(p.filename().string());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"page-1.png", "page-2.png", "page-10.png"}));
    pages.clear();
    EXPECT_TRUE(pages.files().empty());
    // The directory itself has to survive clear(), since the environment still names it for the
    // next run.
    EXPECT_TRUE(fs::is_directory(pages.dir()));
    // A driver compiler that is not there: the test is told, not left with no driver.
    EXPECT_FALSE(pages.install_driver(run.root() / "no-drivergen", false));
}

TEST(Occurrences, CountsOverlappingOnes) {
    // In "aaaa" the text "aa" starts at 0, 1 and 2, hence 3. The last row has a search text longer
    // than the text searched, which must give 0.
    const struct {
        const char* text;
        const char* what;
        std::size_t n;
    } cases[] = {{"", "A", 0},
                 {"RASTER_BEGIN x RASTER_BEGIN", "RASTER_BEGIN", 2},
                 {"aaaa", "aa", 3},
                 {"abc", "abcd", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(occurrences(c.text, c.what), c.n) << c.text << " / " << c.what;
    }
}

// Records are found by walking the chain: a tag that stands inside another record's data is not
// a record, and nothing is read past the record that ends the chain.
TEST(DataRecords, FoundByWalkingTheChain) {
    const auto record = [](std::string_view tag, std::string_view body) {
        std::string r(4, '\0');
        // A record is a four-byte length, low byte first, a seven-byte tag and the body; the
        // length counts all of it, hence 11. Only the low byte is filled, so a body may have at
        // most 244 bytes.
        r[0] = static_cast<char>(11 + body.size());
        return r + std::string(tag) + std::string(body);
    };
    // The first body holds a decoy tag at offset 13, which a plain text search would find. A zero
    // length with QRVENDF ends the chain, and one more record follows it.
    const std::string data = record("QRVCLNT", "xxQRV0D90yy") + record("QRV0D90", "state") +
                             std::string(4, '\0') + "QRVENDF" + record("QRV001T", "after");
    EXPECT_EQ(record_offset(data, "QRVCLNT"), 0u);
    // The first record takes 4 + 7 + 11 = 22 bytes, so the real one starts at 22.
    EXPECT_EQ(record_offset(data, "QRV0D90"), 22u);
    EXPECT_EQ(data_record(data, "QRV0D90"), record("QRV0D90", "state"));
    EXPECT_EQ(record_offset(data, "QRV001T"), std::string::npos) << "after the end of the chain";
    EXPECT_EQ(data_record(data, "QRV0D70"), "");
    // A length word that runs past the file's end gives what is there.
    const std::string cut = record("QRV0D90", "state").substr(0, 14);
    // The length word still says 16 while only 14 bytes are left; the result is cut to those 14.
    EXPECT_EQ(data_record(cut, "QRV0D90"), cut);
}

} // namespace
} // namespace qrv::test_support
