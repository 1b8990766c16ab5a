// A temporary host tree mapped as drives C: and D: (A: and B: unmapped) for the layer's tests.
#pragma once

#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_error.h"
#include "tests/support/scratch_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace qrv::dos_test {

// Maps the drives through the process's environment and current directory, so two of these must
// not be alive at once. The drive table is read in the constructor, so a test that changes the
// variable later has to reset it again.
class TempTree {
public:
    TempTree() {
        std::filesystem::create_directories(root_ / "c");
        std::filesystem::create_directories(root_ / "d");
        saved_cwd_ = std::filesystem::current_path();
        // Makes C: the current drive, because the reset below derives the drive from the host's
        // directory.
        std::filesystem::current_path(root_ / "c");
        std::string drives = "C=" + (root_ / "c").string() + ";D=" + (root_ / "d").string();
        ::setenv("QRVDRIVES", drives.c_str(), 1);
        ::unsetenv("ZORURUZAD");
        dos::reset_from_environment();
        dos::set_critical_handler({});
    }
    ~TempTree() {
        dos::set_critical_handler({});
        // Leaves the tree before the scratch directory goes, as members are destroyed after this
        // body.
        std::filesystem::current_path(saved_cwd_);
        ::unsetenv("QRVDRIVES");
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    std::filesystem::path c() const { return root_ / "c"; }
    std::filesystem::path d() const { return root_ / "d"; }
    std::filesystem::path root() const { return root_; }

    // Writes a host file (parents created).
    void file(const std::filesystem::path& p, const std::string& contents = "") const {
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the contents are written out
        // before the test goes on.
        std::ofstream(p, std::ios::binary) << contents;
    }
    void dir(const std::filesystem::path& p) const { std::filesystem::create_directories(p); }

    static std::string read(const std::filesystem::path& p) { return test_support::read_file(p); }

private:
    // Declared before root_, whose initialiser reads its path.
    test_support::ScratchDir scratch_{"dostest"};
    std::filesystem::path root_ = scratch_.path();
    std::filesystem::path saved_cwd_;
};

} // namespace qrv::dos_test
