/*
 * Makes uniquely named temporary directories that clean up after themselves, and reads and writes
 * whole files in binary. The name of the running test comes through a function pointer set from
 * outside, so this code needs no test framework.
 */
#include "tests/support/scratch_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace qrv::test_support {

namespace fs = std::filesystem;

namespace {

// A static inside the function is initialized on first use, so set_test_namer works even when
// called while another file's globals are being initialized.
TestNamer& namer() {
    static TestNamer s_namer = nullptr;
    return s_namer;
}

std::string test_name() {
    std::string name = namer() != nullptr ? namer()() : std::string();
    if (name.empty()) {
        return "global";
    }
    // Parameterized test names contain slashes, which would be taken for folder separators in the
    // path.
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    return name;
}

} // namespace

void set_test_namer(TestNamer n) {
    namer() = n;
}

ScratchDir::ScratchDir(std::string_view prefix, Naming naming) {
    std::string name = std::string(prefix) + "_" + std::to_string(::getpid()) + "_";
    if (naming == Naming::with_test_name) {
        name += test_name() + "_";
    }
    std::string pattern = (fs::temp_directory_path() / (name + "XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so `pattern` holds the real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a scratch directory " + pattern);
    }
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // The variable's presence is enough to keep the directory; its value is not looked at.
    if (keep_ || std::getenv("QRV_KEEP_SCRATCH") != nullptr) {
        return;
    }
    // Every file operation below takes the error code, so a failed cleanup does not throw out of
    // the destructor.
    std::error_code ec;
    // A test may have taken the write permission away from a folder.
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
    // The walk does not visit the top directory itself, and removing its entries needs write
    // permission on it.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& p, std::span<const std::uint8_t> bytes) {
    write_file(p, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void write_file(const fs::path& p, std::string_view bytes) {
    // A bare file name has an empty parent path, which create_directories must not be given.
    if (p.has_parent_path()) {
        fs::create_directories(p.parent_path());
    }
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace qrv::test_support
