#pragma once
// For tests: a temporary host tree mapped as DOS drives, with the program started from C:\SUITE.

#include "lib/path/path_search.h"
#include "lib/window/testing.h"
#include "platform/dos/dos_dir.h"
#include "platform/dos/dos_drives.h"
#include "tests/support/scratch_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qrv {

struct DosTree : ScreenFixture {
    test_support::ScratchDir scratch{"qrv_path"};
    std::filesystem::path root = scratch.path();

    DosTree() {
        for (const char* d : {"c", "d"}) {
            std::filesystem::create_directories(root / d);
        }
        mkdir("c/suite");
        map({{2, "c"}, {3, "d"}});
        g_program_dir = "C:\\SUITE\\";
        g_drive_flags = 0x02 | (2 << 3);
        g_help_dir.clear();
        g_help_ask = 1;
        for (const char* v : {"QRV", "TOLVERN", "ZORURUZAD"}) {
            ::unsetenv(v);
        }
    }
    ~DosTree() {
        for (const char* v : {"QRV", "TOLVERN", "ZORURUZAD"}) {
            ::unsetenv(v);
        }
        dos::reset_from_environment();
    }
    DosTree(const DosTree&) = delete;
    DosTree& operator=(const DosTree&) = delete;

    // Maps drive numbers (A = 0) to folders of the tree.
    void map(const std::map<int, std::string>& drives) {
        dos::DriveConfig config;
        for (const auto& [drive, folder] : drives) {
            std::filesystem::create_directories(root / folder);
            config.roots[drive] = (root / folder).string();
        }
        dos::configure(config);
        dos::set_current_drive(2);
    }
    void mkdir(const std::string& rel) { std::filesystem::create_directories(root / rel); }
    void file(const std::string& rel, size_t size = 4) {
        std::filesystem::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << std::string(size, 'x');
    }
};

} // namespace qrv
