// Find-first/find-next with DOS's rules.
//
// The pattern's directory is resolved as any DOS path; its last component is a DOS wildcard
// (dos_name.h). Normal files (also read-only and archive ones) are always found; directories,
// hidden and system entries only when the search attribute asks for them. "." and ".." are found
// in directories other than a root, as DOS finds them. Names are upper-cased (host names that are
// no DOS name show their short alias), sizes are cut to 32 bits, times are DOS date and time
// words in local time. The order is stable: "." and "..", then by DOS name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::dos {

enum Attribute : std::uint8_t {
    attr_read_only = 0x01,
    attr_hidden = 0x02,
    attr_system = 0x04,
    attr_volume = 0x08,
    attr_directory = 0x10,
    attr_archive = 0x20,
};

struct FindRecord {
    std::uint8_t attrib = 0;
    std::uint16_t time = 0; // hours << 11 | minutes << 5 | seconds / 2
    std::uint16_t date = 0; // (year - 1980) << 9 | month << 5 | day
    std::uint32_t size = 0;
    std::array<char, 13> name{}; // "NAME.EXT", NUL-terminated

    std::string_view name_view() const;
    friend bool operator==(const FindRecord&, const FindRecord&) = default;
};

// DOS date and time words of a host time (seconds since the epoch), in local time; times before
// 1980 read as 1980-01-01 00:00:00, times after 2107 as 2107-12-31 23:59:58.
std::uint16_t dos_date(std::int64_t host_seconds);
std::uint16_t dos_time(std::int64_t host_seconds);

// One search. first() takes a snapshot of the directory; next() walks it.
class Finder {
public:
    // False when nothing is found: error 18 (no more files) when the directory exists and
    // nothing matches, 3 when the directory does not exist, 15 for a bad drive, 21 for a drive
    // that is not ready (after its critical error).
    bool first(std::string_view pattern, std::uint8_t search_attrib, FindRecord& out);
    // False with error 18 after the last entry.
    bool next(FindRecord& out);

private:
    std::vector<FindRecord> entries_;
    std::size_t pos_ = 0;
};

// Every entry a search finds, in its order (empty with last_error() set when none).
std::vector<FindRecord> find_all(std::string_view pattern, std::uint8_t search_attrib);

} // namespace qrv::dos
