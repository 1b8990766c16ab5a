/*
 * Translates host paths that come from outside into DOS paths on the configured drives.
 * dos_path_of_setting asks dos_path_from_host first and falls back to comparing the path's text
 * with the drive roots. The two map functions apply it to environment variables and to arguments,
 * and end the program when no drive holds the path. Code that reads a variable sees the DOS form
 * only after map_host_path_variables has run.
 */
#include "platform/dos/dos_host_setting.h"

#include <cctype>
#include <cstdlib>

#include "platform/diagnostics/diagnostics.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_internal.h"
#include "platform/dos/dos_path.h"

namespace qrv::dos {

namespace {

// The character after the root must be '/', so "/srv/agent2" is not inside "/srv/agent" although
// the text begins alike.
bool inside(const std::string& path, const std::string& root) {
    return root == "/" || path == root ||
           (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
            path[root.size()] == '/');
}

// The drive whose root holds the host path most closely, by the text of the paths.
std::optional<std::string> lexical_dos_path(const std::string& path) {
    int best = -1;
    std::size_t best_len = 0;
    for (int i = 0; i < drive_count_max; ++i) {
        const auto root = drive_root(i);
        if (!root || !inside(path, *root)) {
            continue;
        }
        // Root "/" counts as length 0: any longer root beats it, and the path keeps its leading
        // '/' when the root is cut off. Between equal roots the lowest drive letter wins.
        const std::size_t len = *root == "/" ? 0 : root->size();
        if (best < 0 || len > best_len) {
            best = i;
            best_len = len;
        }
    }
    if (best < 0) {
        return std::nullopt;
    }
    std::string out = std::string(1, static_cast<char>('A' + best)) + ":\\";
    // With root "/srv/agent" on D, "/srv/agent/data/x.txt" leaves "/data/x.txt" and becomes
    // "D:\DATA\X.TXT". The first '/' adds nothing because out already ends in '\'.
    for (const char c : std::string_view(path).substr(best_len)) {
        if (c == '/') {
            if (out.back() != '\\') {
                out += '\\';
            }
        } else {
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

std::string names_of_drives() {
    std::string out;
    for (int i = 0; i < drive_count_max; ++i) {
        if (const auto root = drive_root(i)) {
            out += (out.empty() ? "" : ", ") + std::string(1, static_cast<char>('A' + i)) +
                   ":=" + *root;
        }
    }
    return out.empty() ? "none" : out;
}

// Callers dereference their optional right after this call, so it must not return.
[[noreturn]] void on_no_drive(std::string_view what, std::string_view value) {
    qrv::diagnostics::fail(std::string(what) + ": the host path " + std::string(value) +
                           " is on no drive (drives " + names_of_drives() +
                           "; QRVDRIVES sets them)");
}

} // namespace

std::optional<std::string> dos_path_of_setting(std::string_view value) {
    if (value.empty() || value.front() != '/') {
        return std::string(value);
    }
    const std::string path = detail::normal_host_path(value);
    // Taken from the value as given, since normalising drops the trailing '/'.
    const bool dir_mark = value.back() == '/' && path != "/";
    std::optional<std::string> dos = dos_path_from_host(path);
    if (!dos) {
        dos = lexical_dos_path(path);
    }
    // Whatever the lookup left in the last error is dropped, even when no drive is found; callers
    // learn of failure from the empty result alone.
    detail::clear_error();
    if (dos && dir_mark && dos->back() != '\\') {
        *dos += '\\';
    }
    return dos;
}

void map_host_path_variables(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // Unset and empty variables, and those already holding a DOS path, stay untouched, so a
        // second run changes nothing.
        if (value == nullptr || *value != '/') {
            continue;
        }
        const auto dos = dos_path_of_setting(value);
        if (!dos) {
            on_no_drive(name, value);
        }
        ::setenv(name, dos->c_str(), 1);
    }
}

std::string map_host_path_argument(std::string_view what, std::string_view value) {
    const auto dos = dos_path_of_setting(value);
    if (!dos) {
        on_no_drive(what, value);
    }
    return *dos;
}

} // namespace qrv::dos
