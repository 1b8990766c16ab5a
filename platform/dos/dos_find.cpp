/*
 * Turns a DOS search pattern into a sorted snapshot of matching directory entries and hands them
 * out one by one. Finder::first splits the pattern, resolves its directory, fills entries_ and
 * returns the first record; next only advances pos_ through that snapshot, so it never reads the
 * host again and must follow a successful first. Each record is built from the host's stat data,
 * with times and sizes squeezed into the DOS fields. Outcomes are also left in the shared last
 * error, which success clears.
 */
#include "platform/dos/dos_find.h"

#include "platform/dos/dos_internal.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/dos_path.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace qrv::dos {

namespace {

// An entry with one of these bits is found only if the search asks for the same bit. Read-only and
// archive are left out of the mask, so they never hide an entry.
constexpr std::uint8_t special_bits = attr_hidden | attr_system | attr_directory;

struct DosStamp {
    std::uint16_t date;
    std::uint16_t time;
};

// tm_year counts from 1900, so 80 is 1980 and 207 is 2107, the last year seven bits can hold.
// Example: 1995-03-15 13:45:30 gives date 15<<9 | 3<<5 | 15 = 0x1E6F and time 13<<11 | 45<<5 | 15
// = 0x6DAF.
DosStamp stamp_of(std::int64_t host_seconds) {
    std::time_t t = static_cast<std::time_t>(host_seconds);
    std::tm tm{};
    // A time the host cannot convert gets the 1980 stamp too.
    if (::localtime_r(&t, &tm) == nullptr || tm.tm_year < 80) {
        return {static_cast<std::uint16_t>((1 << 5) | 1), 0};
    }
    if (tm.tm_year > 207) {
        return {static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31),
                static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29)};
    }
    auto date =
        static_cast<std::uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    int sec = tm.tm_sec > 59 ? 59 : tm.tm_sec; // a leap second
    auto time = static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (sec / 2));
    return {date, time};
}

FindRecord record_of(const struct stat& st, std::uint8_t attrib, std::string_view dos_name) {
    FindRecord r;
    r.attrib = attrib;
    DosStamp s = stamp_of(static_cast<std::int64_t>(st.st_mtime));
    r.date = s.date;
    r.time = s.time;
    // Directories keep size 0. A file of 4 GiB or more is pinned at 0xFFFFFFFF, since a plain cast
    // would wrap and make a 4 GiB file look empty.
    if (!S_ISDIR(st.st_mode)) {
        auto size = static_cast<std::uint64_t>(st.st_size < 0 ? 0 : st.st_size);
        r.size = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(size);
    }
    std::size_t n = std::min(dos_name.size(), r.name.size() - 1);
    std::memcpy(r.name.data(), dos_name.data(), n);
    r.name[n] = '\0';
    return r;
}

// Example: a hidden directory (0x12) searched with 0x10 leaves 0x02 and is rejected; a search with
// 0x12 leaves 0 and accepts it.
bool wanted(std::uint8_t entry_attrib, std::uint8_t search_attrib) {
    return (entry_attrib & special_bits & ~search_attrib) == 0;
}

} // namespace

std::string_view FindRecord::name_view() const {
    return std::string_view(name.data(), ::strnlen(name.data(), name.size()));
}

std::uint16_t dos_date(std::int64_t host_seconds) {
    return stamp_of(host_seconds).date;
}

std::uint16_t dos_time(std::int64_t host_seconds) {
    return stamp_of(host_seconds).time;
}

bool Finder::first(std::string_view pattern, std::uint8_t search_attrib, FindRecord& out) {
    entries_.clear();
    pos_ = 0;
    FullPath fp = full_path(pattern);
    if (fp.bad_drive) {
        return detail::fail_code(err_invalid_drive);
    }
    std::string& full = fp.path;
    // "C:\DATA\*.TXT" splits into "C:\DATA\" and "*.TXT". The separator stays with the directory
    // so that a root remains "C:\" and not a bare drive.
    std::size_t sep = full.rfind('\\');
    std::string wild = full.substr(sep + 1);
    std::string dir = full.substr(0, sep + 1);
    if (wild.empty()) {
        return detail::fail_code(err_file_not_found);
    }
    auto r = detail::resolve(dir, detail::Want::existing);
    if (!r) {
        // What is missing here is part of the directory, so "file not found" from the resolver
        // becomes "path not found".
        if (last_error().code == err_file_not_found) {
            detail::set_error(make_error(err_path_not_found));
        }
        return false;
    }
    struct stat dst {};
    if (!r->device.empty() || ::stat(r->host.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) {
        return detail::fail_code(err_path_not_found);
    }
    // Volume labels: the drives have none.
    if (search_attrib != attr_volume) {
        bool root = detail::split_components(dir).empty();
        if (!root) {
            for (std::string_view dot : {".", ".."}) {
                std::string host = dot == "." ? r->host : r->host + "/..";
                struct stat st {};
                if (::stat(host.c_str(), &st) == 0 && wanted(attr_directory, search_attrib) &&
                    wildcard_match(wild, dot)) {
                    entries_.push_back(record_of(st, attr_directory, dot));
                }
            }
        }
        // The sort starts after the dot entries. Sorting them too would put names beginning with
        // '!', '#' or '-' ahead of ".", because those characters are lower than '.'.
        std::size_t dots = entries_.size();
        std::vector<detail::NameEntry> names;
        int err = 0;
        if (!detail::list_names(r->host, names, err)) {
            return detail::fail_host(err, true);
        }
        for (const auto& e : names) {
            // The pattern is tested against the DOS name, so a long host name is found by its
            // alias. Testing before the stat spares a host call for names that do not match.
            if (!wildcard_match(wild, e.short_name)) {
                continue;
            }
            std::string host = detail::join_host(r->host, e.host_name);
            struct stat st {};
            if (::stat(host.c_str(), &st) != 0) {
                continue; // a dangling link
            }
            detail::stat_view v;
            v.is_dir = S_ISDIR(st.st_mode);
            v.is_regular = S_ISREG(st.st_mode);
            v.writable = detail::host_writable(host, st.st_mode);
            std::uint8_t a = detail::attributes_of(v, e.host_name);
            if (wanted(a, search_attrib)) {
                entries_.push_back(record_of(st, a, e.short_name));
            }
        }
        // Short names are unique within a directory, so this order is total.
        std::sort(
            entries_.begin() + static_cast<std::ptrdiff_t>(dots), entries_.end(),
            [](const FindRecord& x, const FindRecord& y) { return x.name_view() < y.name_view(); });
    }
    // A search for exactly attr_volume also ends here, because it skipped the scan.
    if (entries_.empty()) {
        return detail::fail_code(err_no_more_files);
    }
    out = entries_[0];
    pos_ = 1;
    detail::clear_error();
    return true;
}

// At the end of the snapshot, repeated calls keep failing and leave out unchanged.
bool Finder::next(FindRecord& out) {
    if (pos_ >= entries_.size()) {
        return detail::fail_code(err_no_more_files);
    }
    out = entries_[pos_++];
    detail::clear_error();
    return true;
}

std::vector<FindRecord> find_all(std::string_view pattern, std::uint8_t search_attrib) {
    std::vector<FindRecord> out;
    Finder f;
    FindRecord rec;
    if (f.first(pattern, search_attrib, rec)) {
        do {
            out.push_back(rec);
        } while (f.next(rec));
        // The loop ends by running into error 18; clearing it leaves an error set only when first
        // itself failed.
        detail::clear_error();
    }
    return out;
}

} // namespace qrv::dos
