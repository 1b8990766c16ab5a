/*
 * Sets up a scratch tree for one test, fills its drive folder from the built suite, and starts
 * programs against it. The constructor creates the folders and the base environment; the copy
 * functions supply the files, and run() adds the key script to a copy of that environment. Drive
 * and snapshots stay in place between runs of one object, so a later run sees what an earlier one
 * left.
 */
#include "tests/support/suite_run.h"

namespace qrv::test_support {

namespace fs = std::filesystem;

// The path is returned even when the file is missing, because ADD_FAILURE records the failure
// without leaving the function.
fs::path suite_file(const fs::path& rel) {
    if (!find_suite_file(rel)) {
        ADD_FAILURE() << missing_from_suite(rel);
    }
    return suite_dir() / rel;
}

::testing::AssertionResult in_suite(const fs::path& rel) {
    if (!find_suite_file(rel)) {
        return ::testing::AssertionFailure() << missing_from_suite(rel);
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < line.size()) {
        // Without a further space, find gives npos and min turns it into the line's length. Two
        // spaces in a row give end == at, so no empty word is added: "a  b" yields "a" and "b".
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) {
            out.emplace_back(line.substr(at, end - at));
        }
        at = end + 1;
    }
    return out;
}

// drive() and snaps() are built from the scratch directory's path, so scratch_ has to be
// constructed first. Through env() a test can still override each of these values before a run.
SuiteRun::SuiteRun(std::string_view prefix) : scratch_(prefix) {
    fs::create_directories(drive());
    fs::create_directories(snaps());
    env_.set("QRVDRIVES", "C=" + drive().string())
        .set("QRV_DISPLAY", "headless")
        .set("QRV_SNAPDIR", snaps().string())
        .set("QRV_CLOCK", kClock);
}

::testing::AssertionResult SuiteRun::copy_suite(const fs::path& to,
                                                const std::function<bool(const fs::path&)>& pick) {
    const fs::path suite = suite_dir();
    if (!fs::is_directory(suite)) {
        return ::testing::AssertionFailure()
               << "the suite directory " << suite << " is missing: build the suite first";
    }
    const fs::path target = to.empty() ? drive() : to;
    fs::create_directories(target);
    int copied = 0;
    // Only the top level is walked, so `pick` sees a folder by its own name, and accepting it
    // copies everything inside.
    for (const auto& e : fs::directory_iterator(suite)) {
        const fs::path name = e.path().filename();
        // Without a choice, a copy as installed: no data directory of an earlier run.
        if (pick ? !pick(name) : name == "VORAND") {
            continue;
        }
        // overwrite_existing lets a test copy the suite again over files already there; files that
        // exist only in the target stay.
        fs::copy(e.path(), target / name,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        ++copied;
    }
    if (copied == 0) {
        return ::testing::AssertionFailure()
               << "nothing of the suite directory " << suite << " was copied: is the suite built?";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SuiteRun::copy_suite_files(const fs::path& to,
                                                      const std::vector<std::string>& names) {
    const fs::path suite = suite_dir();
    const fs::path target = to.empty() ? drive() : to;
    fs::create_directories(target);
    // Names are handled in order, so those before the first missing one have already been copied
    // when this fails.
    for (const std::string& name : names) {
        if (!find_suite_file(name)) {
            return ::testing::AssertionFailure() << missing_from_suite(name);
        }
        fs::copy(suite / name, target / name,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    return ::testing::AssertionSuccess();
}

RunResult SuiteRun::run(const fs::path& program, const std::vector<std::string>& args,
                        const std::string& keys, const fs::path& cwd,
                        std::chrono::milliseconds time_limit) {
    const fs::path key_file = root() / "keys.txt";
    write_file(key_file, keys);
    Launch launch;
    launch.program = program;
    launch.args = args;
    launch.cwd = cwd.empty() ? drive() : cwd;
    // The run works on a copy, so QRV_KEYS does not stay in env_. As it is set last, it also wins
    // over a QRV_KEYS the test put into env().
    launch.env = env_;
    launch.env.set("QRV_KEYS", key_file.string());
    launch.time_limit = time_limit;
    return run_program(launch);
}

// A snapshot that was not taken reads as an empty string, so a test sees it as missing text and
// not as an error.
std::string SuiteRun::snap(const std::string& name) const {
    return read_file(snaps() / (name + ".txt"));
}

fs::path SuiteRun::snap_png(const std::string& name) const {
    return snaps() / (name + ".png");
}

std::string SuiteRun::read(const fs::path& rel) const {
    return read_file(drive() / rel);
}

} // namespace qrv::test_support
