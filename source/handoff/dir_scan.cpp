/*
 * Lists the files of a directory in one of two ways: a DOS path goes to the DOS find-first search,
 * while other paths are walked with std::filesystem, filtered by a wildcard match and stamped with
 * packed DOS dates and times. Both give DirEntry records, so callers compare ages with is_newer
 * whichever way the list was made. The lookup by name and the choice of the newest work on such a
 * list. Directories that cannot be opened give an empty list, not an exception.
 */
#include "source/handoff/dir_scan.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/dos/dos_find.h"
#include "source/illustration/host_files.h"

namespace qrv {

namespace {

// Walks both strings once and goes back only to the last '*' seen: on a mismatch that star
// swallows one more character and the match resumes behind it. For "A*B" against "AXBB" the star
// takes "X", then "XB", and the last B matches.
bool part_match(std::string_view p, std::string_view s) {
    // Iterative '*' and '?' match, ignoring case.
    std::size_t pi = 0;
    std::size_t si = 0;
    std::size_t star = std::string_view::npos;
    std::size_t mark = 0;
    while (si < s.size()) {
        if (pi < p.size() &&
            (p[pi] == '?' || std::toupper(static_cast<unsigned char>(p[pi])) ==
                                 std::toupper(static_cast<unsigned char>(s[si])))) {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = si;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    // Stars left at the end match nothing, so "A*" accepts "A".
    while (pi < p.size() && p[pi] == '*') {
        ++pi;
    }
    return pi == p.size();
}

// Splits at the last dot; a name without one has an empty extension, so "*.ASD" rejects "ASD".
std::pair<std::string_view, std::string_view> split_name(std::string_view s) {
    const std::size_t dot = s.rfind('.');
    if (dot == std::string_view::npos) {
        return {s, {}};
    }
    return {s.substr(0, dot), s.substr(dot + 1)};
}

DirEntry entry_of(const std::filesystem::directory_entry& e) {
    DirEntry d;
    d.name = e.path().filename().string();
    std::error_code ec;
    const auto ftime = e.last_write_time(ec);
    if (ec) {
        // With an unreadable time, date and time stay 0 and the file ranks as the oldest.
        return d;
    }
    const auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(ftime));
    const std::time_t t = std::chrono::system_clock::to_time_t(sys);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) {
        return d;
    }
    // The DOS date has seven bits for the year, counted from 1980; the clamp keeps the difference
    // within 0 to 127.
    const int year = std::clamp(tm.tm_year + 1900, 1980, 2107);
    d.date = static_cast<std::uint16_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    d.time = static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    return d;
}

std::string host_directory(std::string_view directory) {
    const std::string host = host_path(directory);
    return host.empty() ? std::string(".") : host;
}

} // namespace

bool dos_wildcard_match(std::string_view pattern, std::string_view name) {
    // Needed for "*": split into parts it would have an empty extension pattern and reject every
    // name with an extension.
    if (pattern == "*.*" || pattern == "*") {
        return true;
    }
    const auto [pn, pe] = split_name(pattern);
    const auto [sn, se] = split_name(name);
    return part_match(pn, sn) && part_match(pe, se);
}

std::vector<DirEntry> scan_directory(std::string_view directory, std::string_view pattern) {
    std::vector<DirEntry> out;
    if (is_dos_path(directory)) {
        // The DOS names (short aliases for host names that are none) and DOS's times.
        for (const dos::FindRecord& r :
             dos::find_all(std::string(directory) + std::string(pattern), 0)) {
            out.push_back({std::string(r.name_view()), r.date, r.time});
        }
        return out;
    }
    std::error_code ec;
    std::filesystem::directory_iterator it(host_directory(directory), ec);
    if (ec) {
        return out;
    }
    for (const auto& e : it) {
        std::error_code fec;
        if (!e.is_regular_file(fec)) {
            continue;
        }
        const std::string name = e.path().filename().string();
        if (dos_wildcard_match(pattern, name)) {
            out.push_back(entry_of(e));
        }
    }
    // The iterator's order is unspecified; sorting makes ties between equal times come out the
    // same on each run.
    std::sort(out.begin(), out.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return out;
}

std::optional<DirEntry> find_entry(std::string_view directory, std::string_view name) {
    for (const DirEntry& e : scan_directory(directory, "*.*")) {
        // The sizes must agree first, since std::equal reads as many characters of name as the
        // entry has.
        if (e.name.size() == name.size() &&
            std::equal(e.name.begin(), e.name.end(), name.begin(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) ==
                       std::toupper(static_cast<unsigned char>(b));
            })) {
            return e;
        }
    }
    return std::nullopt;
}

std::string join_path(std::string_view directory, std::string_view name) {
    return std::string(directory) + std::string(name);
}

std::optional<std::size_t> newest_index(const std::vector<DirEntry>& entries) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!best || is_newer(entries[i], entries[*best])) {
            best = i;
        }
    }
    return best;
}

} // namespace qrv
