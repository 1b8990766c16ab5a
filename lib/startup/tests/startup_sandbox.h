// Host directories mapped as drives C: (and D:) of the virtual DOS, removed afterwards.
#pragma once

#include "platform/dos/dos_drives.h"
#include "tests/support/scratch_dir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace qrv {

class DriveSandbox {
public:
    DriveSandbox() {
        std::filesystem::create_directories(c());
        std::filesystem::create_directories(d());
        dos::DriveConfig config;
        config.roots[2] = c();
        config.roots[3] = d();
        dos::configure(config);
    }
    std::string c() const { return root + "/c"; }
    std::string d() const { return root + "/d"; }
    std::string drives() const { return "C=" + c() + ";D=" + d(); }

    test_support::ScratchDir scratch{"qrv_startup"};
    std::string root = scratch.path().string();
};

} // namespace qrv
