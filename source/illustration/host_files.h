// File access of the importers. Paths as the records hold them (a directory with its trailing
// separator plus a file name) go through one translator to host paths: a DOS path (with a drive
// or a backslash) resolves through the virtual DOS drive table, any other path is a host path
// (tests and tools). A translator can be set in place of this rule.
#pragma once

#include <cstdint>
#include <functional>

#include "source/illustration/load_result.h"
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qrv {

using PathTranslator = std::function<std::string(std::string_view)>;

// True for a path with a drive ("C:") or a backslash.
bool is_dos_path(std::string_view path);

// Sets the translator of record paths to host paths (empty: the rule above). Returns the old one.
PathTranslator set_path_translator(PathTranslator translator);
std::string host_path(std::string_view record_path);

// Files larger than this are not illustration files.
constexpr std::size_t kMaxIllustrationFileSize = 16u << 20;

struct FileBytes {
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    std::string error_text; // the system's error text when not ok
};

// Reads a whole file (host path).
FileBytes read_whole_file(const std::string& path);

// Writes `bytes` to a new file beside `path`, then renames it onto `path`. With replace false the
// final rename never replaces an existing file. Returns the system's error text, empty on success.
// The file is never left half-written under its final name.
std::string write_file_safely(const std::string& path, std::span<const std::uint8_t> bytes,
                              bool replace);

// Renames a file unless the new name already exists. Returns the system's error text, empty on
// success.
std::string rename_no_replace(const std::string& from, const std::string& to);

bool file_exists(const std::string& path);

// Reads the file at a record path and hands its bytes to `parse`; a file that cannot be read
// loads nothing (CannotOpen, no message).
template <typename Parse>
auto parse_file_at(std::string_view record_path, Parse parse) -> decltype(parse({})) {
    const FileBytes file = read_whole_file(host_path(record_path));
    if (!file.ok) {
        return decltype(parse({}))::fail(LoadStatus::CannotOpen);
    }
    return parse(std::span<const std::uint8_t>(file.bytes));
}

} // namespace qrv
