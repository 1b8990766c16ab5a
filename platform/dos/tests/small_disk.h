// A small tmpfs mounted on a fresh directory for the duration of a test, so that writes run out
// of space for real. Mounting needs the right to mount; where it is refused, `mounted()` is
// false and `why()` says so (the test then skips with that message).
#pragma once

#include "tests/support/scratch_dir.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace qrv::dos_test {

class SmallDisk {
public:
    // On a fresh temporary directory, or on `at` (created when missing, kept afterwards).
    explicit SmallDisk(std::size_t kilobytes, const std::filesystem::path& at = {}) {
        if (at.empty()) {
            scratch_ = std::make_unique<test_support::ScratchDir>("smalldisk");
            dir_ = scratch_->path();
        } else {
            std::filesystem::create_directories(at);
            dir_ = at;
        }
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
        if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why_ = std::string("a small tmpfs cannot be mounted here (") + std::strerror(errno) +
                   "); the full-disk case is not tried";
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        // Unmounted before the scratch directory (when it is one) goes.
        if (mounted_) {
            ::umount2(dir_.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& dir() const { return dir_; }

    // Fills the disk to its last block with the file FILL; free() removes it again.
    void fill() const {
        std::FILE* f = std::fopen((dir_ / "FILL").c_str(), "wb");
        if (f == nullptr) {
            return;
        }
        const std::string block(1024, 'x');
        while (std::fwrite(block.data(), 1, block.size(), f) == block.size() &&
               std::fflush(f) == 0) {
        }
        std::fclose(f);
    }
    void free() const {
        std::error_code ec;
        std::filesystem::remove(dir_ / "FILL", ec);
    }

private:
    std::unique_ptr<test_support::ScratchDir> scratch_; // the directory, unless `at` was given
    std::filesystem::path dir_;
    bool mounted_ = false;
    std::string why_;
};

} // namespace qrv::dos_test
