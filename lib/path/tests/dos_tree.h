#pragma once
// For tests: a temporary host tree mapped as DOS drives, with the program started from C:\SUITE
// and the path module's state as at program start (the pickers' chain freed again at the end).

#include "lib/path/dir_picker.h"
#include "lib/path/file_picker.h"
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
        g_path_state.reset();
        g_picker_state.reset();
        g_dir_picker_state.reset();
        g_program_dir = "C:\\SUITE\\";
        g_drive_flags = 0x02 | (2 << 3);
        for (const char* v : {"QRV", "TOLVERN", "ZORURUZAD"}) {
            ::unsetenv(v);
        }
    }
    ~DosTree() {
        g_picker_state.reset();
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
