#pragma once
// Where the built suite is: the directory every program and generated file of the suite is built
// into. Without GoogleTest, for benchmarks and demonstrations too; a test asks through suite_file
// or in_suite (suite_run.h), which fail the test when a file is missing.

#include <filesystem>
#include <optional>
#include <string>

namespace qrv::test_support {

// QRV_SUITE_DIR when set and not empty, else the suite directory of the build this program
// belongs to.
std::filesystem::path suite_dir();

// A file (or folder) of the suite directory by its path relative to it; nothing when it is not
// there.
std::optional<std::filesystem::path> find_suite_file(const std::filesystem::path& rel);

// What a test says when a file of the suite is missing.
std::string missing_from_suite(const std::filesystem::path& rel);

// The source tree (where the golden files are): QRV_SOURCE_DIR when set and not empty, else the
// one the build was configured from.
std::filesystem::path source_dir();

} // namespace qrv::test_support
