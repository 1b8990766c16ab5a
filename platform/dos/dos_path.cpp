/*
 * Translates DOS paths to host paths and back. full_path() works on text alone, with the current
 * drive and each drive's current directory taken from the shared state. resolve() takes that
 * result, gets the drive's host root, then lists one host directory after another to match the
 * next component; host_path() and host_target() sit on top of it and refuse devices.
 * dos_path_from_host() goes the other way, choosing a drive by its root and swapping host names
 * for DOS names. Success clears the last error, so callers must read an earlier error before
 * calling in here.
 */
#include "platform/dos/dos_path.h"

#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_internal.h"
#include "platform/dos/dos_name.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace qrv::dos {

namespace {

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string drive_prefix(int drive) {
    return std::string(1, static_cast<char>('A' + drive)) + ":";
}

// stat() follows symbolic links, so a link to a directory counts as one; a dangling link or any
// other failure gives false.
bool is_host_dir(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// True when a component may be created as a DOS name part (no wildcards, no separators and no
// characters DOS refuses in names).
bool creatable_component(std::string_view comp) {
    for (char c : comp) {
        auto u = static_cast<unsigned char>(c);
        // The test uses the unsigned value because bytes from 0x80 could be negative as plain char
        // and would then be refused as control characters. Length is not looked at, so a long host
        // name such as "my report.text" passes.
        if (u < 0x20 || std::string_view("\"*+,/:;<=>?[\\]|").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return !comp.empty();
}

} // namespace

namespace detail {

std::vector<std::string> split_components(std::string_view full) {
    if (full.size() >= 2 && full[1] == ':') {
        full.remove_prefix(2);
    }
    return split_parts(full);
}

std::vector<std::string> split_parts(std::string_view text) {
    std::vector<std::string> out;
    std::string_view rest = text;
    while (!rest.empty()) {
        std::size_t sep = rest.find('\\');
        std::string_view part = rest.substr(0, sep);
        // Without the npos case, npos + 1 would wrap to 0 and the loop would never end.
        rest = sep == std::string_view::npos ? std::string_view{} : rest.substr(sep + 1);
        // Leading, doubled and trailing separators give empty parts, which are dropped: "\A\\B\"
        // yields "A" and "B".
        if (!part.empty()) {
            out.emplace_back(part);
        }
    }
    return out;
}

// Walks the path from the drive's root, keeping the host path and the DOS path in step. With
// Want::creatable the last component may be missing; directories on the way must exist in either
// case. With device_names false, a name like LPT1 is looked up as an ordinary file.
std::optional<Resolved> resolve(std::string_view dos_path, Want want, bool device_names) {
    FullPath fp = full_path(dos_path);
    if (fp.bad_drive) {
        fail_code(err_invalid_drive);
        return std::nullopt;
    }
    Resolved r;
    r.drive = fp.path[0] - 'A';
    auto root = ready_root(r.drive);
    if (!root) {
        return std::nullopt;
    }
    std::vector<std::string> comps = split_components(fp.path);
    r.host = *root;
    r.dos = drive_prefix(r.drive);
    // A bare root has no component to match, so the backslash is added here and last_host_name
    // stays empty.
    if (comps.empty()) {
        r.dos += '\\';
        r.exists = true;
        clear_error();
        return r;
    }
    // Only the last component is tested, and before any listing, so "C:\ANY\LPT1.TXT" is the
    // device even when ANY does not exist. r.host still holds the drive's root then, so callers
    // must look at r.device first.
    if (std::string dev = device_names ? device_name(comps.back()) : std::string{}; !dev.empty()) {
        r.device = dev;
        r.dos = dev;
        r.exists = true;
        clear_error();
        return r;
    }
    std::vector<NameEntry> entries;
    for (std::size_t i = 0; i < comps.size(); ++i) {
        const std::string& comp = comps[i];
        bool last = i + 1 == comps.size();
        int err = 0;
        if (!list_names(r.host, entries, err)) {
            fail_host(err, true);
            if (err == ENOENT) {
                // Replaces what fail_host() has just set: a directory that is gone is reported as
                // a missing path.
                set_error(make_error(err_path_not_found));
            }
            return std::nullopt;
        }
        // A component with wildcards is never matched, not even against a host file whose name
        // really holds '*'. It then counts as missing, and creatable_component() refuses it as a
        // new name.
        const NameEntry* e = has_wildcards(comp) ? nullptr : match_component(entries, comp);
        if (e == nullptr) {
            if (last && want == Want::creatable) {
                if (!creatable_component(comp)) {
                    fail_code(err_path_not_found);
                    return std::nullopt;
                }
                // The host name keeps the caller's spelling while the DOS form is upper-cased:
                // "new.txt" is created as "new.txt" and shown as "NEW.TXT".
                r.host = join_host(r.host, comp);
                r.dos += '\\' + upper(comp);
                r.last_host_name = comp;
                r.exists = false;
                clear_error();
                return r;
            }
            fail_code(last ? err_file_not_found : err_path_not_found);
            return std::nullopt;
        }
        r.host = join_host(r.host, e->host_name);
        r.dos += '\\' + e->short_name;
        r.last_host_name = e->host_name;
        // A file in the middle of a path, as in "C:\A.TXT\B", is a missing path; without this
        // check the next listing would fail with a host error instead.
        if (!last && !is_host_dir(r.host)) {
            fail_code(err_path_not_found);
            return std::nullopt;
        }
    }
    r.exists = true;
    clear_error();
    return r;
}

} // namespace detail

FullPath full_path(std::string_view path) {
    FullPath out;
    // The text ends at the first NUL byte, as a C string would; with none, npos keeps the whole of
    // it.
    path = path.substr(0, path.find('\0'));
    std::string s(path);
    for (char& c : s) {
        if (c == '/') {
            c = '\\';
        }
    }
    int drive = current_drive();
    std::string_view rest = s;
    if (rest.size() >= 2 && rest[1] == ':') {
        if (!is_letter(rest[0])) {
            out.bad_drive = true;
            return out;
        }
        drive = upper(rest[0]) - 'A';
        rest.remove_prefix(2);
    }
    std::vector<std::string> comps;
    // "D:X" starts from drive D's own current directory, not from that of the current drive. With
    // D: in "\A\B", "D:..\X" becomes "D:\A\X".
    if (rest.empty() || rest[0] != '\\') {
        auto& st = detail::state();
        comps = detail::split_parts(st.drives[static_cast<std::size_t>(drive)].cwd);
    }
    bool trailing = !rest.empty() && rest.back() == '\\';
    for (auto& part : detail::split_parts(rest)) {
        if (part == ".") {
            continue;
        }
        if (part == "..") {
            if (comps.empty()) {
                // A ".." at the root is dropped and only flagged, so "C:\..\A" still gives "C:\A".
                out.above_root = true;
            } else {
                comps.pop_back();
            }
            continue;
        }
        comps.push_back(std::move(part));
    }
    out.path = drive_prefix(drive) + "\\";
    for (std::size_t i = 0; i < comps.size(); ++i) {
        if (i > 0) {
            out.path += '\\';
        }
        out.path += comps[i];
    }
    // A root already ends in a backslash, so a second one is added only after a component.
    if (trailing && !comps.empty()) {
        out.path += '\\';
    }
    return out;
}

int path_drive(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':' && is_letter(path[0])) {
        return upper(path[0]) - 'A';
    }
    return -1;
}

std::optional<std::string> host_path(std::string_view dos_path) {
    auto r = detail::resolve(dos_path, detail::Want::existing);
    if (!r) {
        return std::nullopt;
    }
    // For a device r->host is only the drive's root, which must not be handed out as the path of a
    // file.
    if (!r->device.empty()) {
        detail::fail_code(err_access_denied);
        return std::nullopt;
    }
    return r->host;
}

std::optional<HostTarget> host_target(std::string_view dos_path) {
    auto r = detail::resolve(dos_path, detail::Want::creatable);
    if (!r) {
        return std::nullopt;
    }
    if (!r->device.empty()) {
        detail::fail_code(err_access_denied);
        return std::nullopt;
    }
    return HostTarget{r->host, r->exists};
}

std::optional<std::string> dos_path_from_host(std::string_view host_in) {
    std::string path = detail::normal_host_path(host_in);
    auto& st = detail::state();
    // Finds the drive with the longest root that holds p, and how many characters of p that root
    // covers. With real_roots the links in each root are resolved first, and roots that cannot be
    // resolved are skipped.
    auto pick = [&](const std::string& p, bool real_roots) {
        int best = -1;
        std::size_t best_len = 0;
        for (int i = 0; i < drive_count_max; ++i) {
            const auto& root = st.drives[static_cast<std::size_t>(i)].root;
            if (!root) {
                continue;
            }
            std::string r = *root;
            if (real_roots) {
                char buf[PATH_MAX];
                if (::realpath(r.c_str(), buf) == nullptr) {
                    continue;
                }
                r = buf;
            }
            // The character after the root must be '/', so that "/srv/c" holds "/srv/c/x" but not
            // "/srv/cd".
            bool inside =
                r == "/" || p == r ||
                (p.size() > r.size() && p.compare(0, r.size(), r) == 0 && p[r.size()] == '/');
            if (inside && (best < 0 || r.size() > best_len)) {
                best = i;
                best_len = r == "/" ? 0 : r.size();
            }
        }
        return std::pair<int, std::size_t>{best, best_len};
    };
    auto [drive, len] = pick(path, false);
    // The path is first compared as written, so links inside a drive keep their visible names.
    // Only when no drive fits are links resolved on both sides; realpath() needs an existing path,
    // so a new file gets no second try.
    if (drive < 0) {
        char buf[PATH_MAX];
        if (::realpath(path.c_str(), buf) != nullptr) {
            path = buf;
            std::tie(drive, len) = pick(path, true);
        }
    }
    if (drive < 0) {
        detail::fail_code(err_path_not_found);
        return std::nullopt;
    }
    std::string host = *st.drives[static_cast<std::size_t>(drive)].root;
    std::string out = drive_prefix(drive) + "\\";
    std::string_view rest = std::string_view(path).substr(len);
    std::vector<std::string_view> parts;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    std::vector<detail::NameEntry> entries;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        int err = 0;
        if (!detail::list_names(host, entries, err)) {
            detail::fail_host(err, true);
            return std::nullopt;
        }
        const detail::NameEntry* found = nullptr;
        for (const auto& e : entries) {
            // Host names are compared exactly: "a" and "A" may be two files with different short
            // names.
            if (e.host_name == parts[i]) {
                found = &e;
                break;
            }
        }
        if (i > 0) {
            out += '\\';
        }
        if (found == nullptr) {
            // Only the last name may be missing; a missing directory is an error.
            if (i + 1 < parts.size()) {
                detail::fail_code(err_path_not_found);
                return std::nullopt;
            }
            out += upper(parts[i]); // a new file: shown as it will be created
            break;
        }
        out += found->short_name;
        host = detail::join_host(host, found->host_name);
    }
    detail::clear_error();
    return out;
}

std::optional<std::string> command_line_path(std::string_view arg) {
    // "out/a.txt" is a host path, while "C:/A", "A\B/C" and a plain "A.TXT" are DOS paths, which
    // need not exist.
    bool host_form = arg.find('/') != std::string_view::npos &&
                     arg.find('\\') == std::string_view::npos && path_drive(arg) < 0;
    if (host_form) {
        return dos_path_from_host(arg);
    }
    FullPath fp = full_path(arg);
    if (fp.bad_drive) {
        detail::fail_code(err_invalid_drive);
        return std::nullopt;
    }
    detail::clear_error();
    return fp.path;
}

std::optional<std::string> program_path() {
    char buf[PATH_MAX];
    // readlink() writes no terminator, so one byte is kept free for it.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) {
        detail::fail_host(errno);
        return std::nullopt;
    }
    buf[n] = '\0';
    auto p = dos_path_from_host(buf);
    if (!p) {
        return std::nullopt;
    }
    return upper(*p);
}

} // namespace qrv::dos
