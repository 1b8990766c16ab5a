#pragma once
// A fresh directory under the system's temporary directory, removed with everything in it when
// the object goes. The name carries a prefix, the process id and the running test's name, so that
// parallel tests and leftovers of a crashed run never meet.

#include <filesystem>
#include <string>
#include <string_view>

namespace qrv::test_support {

class ScratchDir {
public:
    explicit ScratchDir(std::string_view prefix = "qrv");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }

    // Keeps the directory after the object goes (for looking at a failed run).
    void keep() { keep_ = true; }

private:
    std::filesystem::path path_;
    bool keep_ = false;
};

// The whole of a file (empty when it cannot be read).
std::string read_file(const std::filesystem::path& p);
// Writes the bytes to a file, creating its parent directories.
void write_file(const std::filesystem::path& p, std::string_view bytes);

} // namespace qrv::test_support
