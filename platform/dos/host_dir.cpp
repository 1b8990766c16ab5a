// Host directories as DOS sees them: names with their short forms, attributes.
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_internal.h"
#include "platform/dos/dos_name.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace qrv::dos::detail {

// out is emptied first, so a failed call leaves no names of an earlier directory behind; err then
// holds the errno value, and 0 after success.
bool list_names(const std::string& host_dir, std::vector<NameEntry>& out, int& err) {
    out.clear();
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(host_dir.c_str()), ::closedir);
    if (!dir) {
        err = errno;
        return false;
    }
    std::vector<std::string> names;
    errno = 0;
    while (dirent* d = ::readdir(dir.get())) {
        std::string_view n = d->d_name;
        if (n == "." || n == "..") {
            continue;
        }
        names.emplace_back(n);
    }
    // readdir() gives names in no fixed order, and short_names() numbers clashing aliases by their
    // place in the list. Sorting keeps "~1" and "~2" on the same files from call to call while the
    // directory is unchanged.
    std::sort(names.begin(), names.end());
    std::vector<std::string> shorts = short_names(names);
    out.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        out.push_back(NameEntry{std::move(names[i]), std::move(shorts[i])});
    }
    err = 0;
    return true;
}

// The order of the passes decides between similar names: exact spelling first, so "readme" and
// "README" can both be reached, then the short alias, then the host name without regard to case.
// The result points into entries and is lost when that list is refilled.
const NameEntry* match_component(const std::vector<NameEntry>& entries, std::string_view comp) {
    for (const auto& e : entries) {
        if (e.host_name == comp) {
            return &e;
        }
    }
    std::string u = upper(comp);
    for (const auto& e : entries) {
        if (e.short_name == u) {
            return &e;
        }
    }
    for (const auto& e : entries) {
        if (iequal(e.host_name, comp)) {
            return &e;
        }
    }
    return nullptr;
}

std::uint8_t attributes_of(const stat_view& st, std::string_view host_name) {
    std::uint8_t a = 0;
    if (st.is_dir) {
        a |= attr_directory;
    } else if (st.is_regular) {
        a |= attr_archive;
    } else {
        a |= attr_system; // device nodes, pipes and sockets
    }
    if (!st.writable) {
        a |= attr_read_only;
    }
    if (!host_name.empty() && host_name[0] == '.' && host_name != "." && host_name != "..") {
        a |= attr_hidden;
    }
    return a;
}

// stat() follows links, so the attributes are those of the target, while the hidden bit comes from
// the name passed in.
std::optional<std::uint8_t> host_attributes(const std::string& host_path,
                                            std::string_view host_name) {
    struct stat st {};
    if (::stat(host_path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    stat_view v;
    v.is_dir = S_ISDIR(st.st_mode);
    v.is_regular = S_ISREG(st.st_mode);
    v.writable = host_writable(host_path, st.st_mode);
    return attributes_of(v, host_name);
}

// Both tests are needed: access() lets root write a file of mode 0444, and mode bits alone miss a
// read-only mount or another owner's file.
bool host_writable(const std::string& host_path, unsigned mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(host_path.c_str(), W_OK) == 0;
}

std::string join_host(const std::string& dir, std::string_view name) {
    std::string out = dir;
    // Keeps the root "/" from giving "//name".
    if (out.empty() || out.back() != '/') {
        out += '/';
    }
    out += name;
    return out;
}

// Works on the text only, so the path need not exist and links stay unresolved: "/a/./b//../c"
// becomes "/a/c".
std::string normal_host_path(std::string_view host) {
    std::string full;
    if (host.empty() || host[0] != '/') {
        char buf[4096];
        if (::getcwd(buf, sizeof buf) != nullptr) {
            full = buf;
        }
        full += '/';
    }
    full += host;
    std::vector<std::string_view> parts;
    std::string_view rest = full;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            // ".." at the root stays at the root.
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    // The parts are views into full, which must stay unchanged until they are joined here.
    for (auto p : parts) {
        out += '/';
        out += p;
    }
    return out.empty() ? std::string("/") : out;
}

} // namespace qrv::dos::detail
