#pragma once
// A fresh directory under the system's temporary directory, removed with everything in it when
// the object goes. The name carries a prefix, the process id and the running test's name, so that
// parallel tests and leftovers of a crashed run never meet. It needs no GoogleTest (benchmarks and
// fuzz targets use it too): the harness's GoogleTest part names the running test through
// set_test_namer.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::test_support {

class ScratchDir {
public:
    // A directory whose paths go into records with a short path limit leaves the test's name out.
    enum class Naming { with_test_name, prefix_and_process };

    explicit ScratchDir(std::string_view prefix = "qrv", Naming naming = Naming::with_test_name);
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

// What names the running test in a scratch directory's name; without one (or when it gives an
// empty name) the directory is named "global".
using TestNamer = std::string (*)();
void set_test_namer(TestNamer namer);

// The whole of a file (empty when it cannot be read), as text or as bytes.
std::string read_file(const std::filesystem::path& p);
std::vector<std::uint8_t> read_bytes(const std::filesystem::path& p);
// Writes the bytes to a file, creating its parent directories.
void write_file(const std::filesystem::path& p, std::string_view bytes);
void write_file(const std::filesystem::path& p, std::span<const std::uint8_t> bytes);

} // namespace qrv::test_support
