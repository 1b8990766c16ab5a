// Host directories mapped as drives C: (and D:) of the virtual DOS, removed afterwards.
#pragma once

#include "platform/dos/dos_drives.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace qrv {

class DriveSandbox {
public:
    DriveSandbox() {
        char tmpl[] = "/tmp/qrv_startup_XXXXXX";
        if (!mkdtemp(tmpl))
            throw std::runtime_error("mkdtemp");
        root = tmpl;
        std::filesystem::create_directories(c());
        std::filesystem::create_directories(d());
        dos::DriveConfig config;
        config.roots[2] = c();
        config.roots[3] = d();
        dos::configure(config);
    }
    ~DriveSandbox() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string c() const { return root + "/c"; }
    std::string d() const { return root + "/d"; }
    std::string drives() const { return "C=" + c() + ";D=" + d(); }

    std::string root;
};

} // namespace qrv
