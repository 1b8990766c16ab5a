/*
 * Finds the built suite and the source tree, with an environment variable taking precedence over
 * the path compiled in, and looks up files below the suite directory.
 */
#include "tests/support/suite_dir.h"

#include <cstdlib>

namespace qrv::test_support {

namespace fs = std::filesystem;

fs::path suite_dir() {
    const char* env = std::getenv("QRV_SUITE_DIR");
    if (env != nullptr && *env != '\0') {
        return env;
    }
    return QRV_BUILT_SUITE_DIR;
}

fs::path source_dir() {
    const char* env = std::getenv("QRV_SOURCE_DIR");
    if (env != nullptr && *env != '\0') {
        return env;
    }
    return QRV_BUILT_SOURCE_DIR;
}

std::optional<fs::path> find_suite_file(const fs::path& rel) {
    fs::path p = suite_dir() / rel;
    // The error code makes a path that cannot be examined count as missing instead of throwing.
    std::error_code ec;
    if (!fs::exists(p, ec)) {
        return std::nullopt;
    }
    return p;
}

std::string missing_from_suite(const fs::path& rel) {
    return (suite_dir() / rel).string() + " is missing from the suite directory: build the suite";
}

} // namespace qrv::test_support
