// The directory work of the importers: listing a directory with a DOS wildcard, the DOS date
// and time of each file, and the "newest" order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qrv {

struct DirEntry {
    std::string name;       // as the directory holds it
    std::uint16_t date = 0; // DOS date: (year - 1980) << 9 | month << 5 | day
    std::uint16_t time = 0; // DOS time: hour << 11 | minute << 5 | second / 2
};

// True when `a` is strictly newer than `b`: a later date, or within a date a later time (both
// compared as unsigned 16-bit values).
inline bool is_newer(const DirEntry& a, const DirEntry& b) {
    return a.date != b.date ? a.date > b.date : a.time > b.time;
}

// DOS wildcard match of a file name (name and extension apart, '*' and '?', ignoring case).
bool dos_wildcard_match(std::string_view pattern, std::string_view name);

// The regular files of a directory (as the records spell it: empty is the current directory)
// that match the pattern, in a stable order (by name). A DOS directory is searched with DOS's
// find-first rules and names.
std::vector<DirEntry> scan_directory(std::string_view directory, std::string_view pattern);

// The entry of a file of the directory whose name equals `name` ignoring case.
std::optional<DirEntry> find_entry(std::string_view directory, std::string_view name);

// Joins a record directory (with its trailing separator, or empty) and a file name.
std::string join_path(std::string_view directory, std::string_view name);

// The entry with the largest date and time; on a tie the first of the list.
std::optional<std::size_t> newest_index(const std::vector<DirEntry>& entries);

} // namespace qrv
