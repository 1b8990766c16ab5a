/*
 * Keeps the virtual DOS drive table in one lazily built state object and answers questions about
 * drives from it. The first call to state() configures the table from the environment; configure()
 * later replaces it as a whole and picks the current drive and directory from the host's. Work
 * that needs a drive's directory goes through ready_root(), which may call the critical-error
 * handler, while plain queries read the table only. Changing the current drive also moves the
 * host's working directory where that is possible.
 */
#include "platform/dos/dos_drives.h"

#include "platform/dos/dos_internal.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/dos_path.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace qrv::dos {

namespace {

// An empty HOME counts as unset; the user database is asked next, and "/" is the last resort.
std::string home_directory() {
    if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0') {
        return h;
    }
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return "/";
}

bool is_host_dir(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// True when `path` is `root` or lies below it (both normalised).
bool under_root(const std::string& path, const std::string& root) {
    // The general test below would fail for "/": in "/home" the character after the root is 'h',
    // not a separator.
    if (root == "/") {
        return true;
    }
    // The separator test keeps "/srv/agent2" from counting as below "/srv/agent".
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            path[root.size()] == '/');
}

} // namespace

namespace detail {

// The flag is set before configure() runs because configure() calls state() again; set afterwards,
// the two would recurse without end.
State& state() {
    static State s;
    if (!s.initialised) {
        s.initialised = true;
        configure(config_from_environment());
    }
    return s;
}

// A number without a drive fails at once with error 15. An existing drive without a usable
// directory, such as an unmapped A:, goes to the critical-error handler, and the check repeats for
// as long as it answers retry.
std::optional<std::string> ready_root(int drive) {
    if (!drive_exists(drive)) {
        fail_code(err_invalid_drive);
        return std::nullopt;
    }
    for (;;) {
        // Looked up again on each pass, so a directory or mapping that appeared while the handler
        // ran is found.
        const auto& root = state().drives[static_cast<std::size_t>(drive)].root;
        if (root && is_host_dir(*root)) {
            return root;
        }
        CriticalError ce;
        ce.device_word = static_cast<std::uint16_t>(drive);
        ce.error_code = 2; // drive not ready
        ce.extended = make_error(err_drive_not_ready);
        if (!ask_retry(ce)) {
            return std::nullopt;
        }
    }
}

// Builds a path such as "C:\WORK" from drive 2 and cwd "WORK", resolves it and changes the host
// directory. Failure is not reported, and the last error is put back, so callers see their own
// result.
void sync_host_cwd() {
    State& s = state();
    const auto& d = s.drives[static_cast<std::size_t>(s.current)];
    if (!d.root || !is_host_dir(*d.root)) {
        return;
    }
    Error saved = last_error();
    std::string path = std::string(1, static_cast<char>('A' + s.current)) + ":\\" + d.cwd;
    if (auto r = resolve(path, Want::existing)) {
        if (::chdir(r->host.c_str()) != 0) {
            // The DOS state stays; the host directory is only followed where possible.
        }
    }
    set_error(saved);
}

} // namespace detail

using detail::state;

// "C=/srv/agent;D=/" fills roots 2 and 3. Malformed entries are skipped without an error, and a
// repeated letter keeps its last path. The data directory is not set here.
DriveConfig config_from_environment() {
    DriveConfig cfg;
    if (const char* v = std::getenv("QRVDRIVES"); v != nullptr) {
        std::string_view rest = v;
        while (!rest.empty()) {
            std::size_t semi = rest.find(';');
            std::string_view entry = rest.substr(0, semi);
            rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
            if (entry.size() < 3) {
                continue;
            }
            char letter = upper(entry[0]);
            std::size_t eq = 1;
            // With "C:=/x" the equals sign is at index 2, with "C=/x" at index 1. The length test
            // above makes reading index 1 valid.
            if (entry[eq] == ':') {
                ++eq;
            }
            if (letter < 'A' || letter > 'Z' || eq >= entry.size() || entry[eq] != '=' ||
                eq + 1 >= entry.size()) {
                continue;
            }
            cfg.roots[letter - 'A'] = detail::normal_host_path(entry.substr(eq + 1));
        }
    }
    if (cfg.roots.empty()) {
        cfg.roots[2] = detail::normal_host_path(home_directory());
        cfg.roots[3].assign(1, '/');
    }
    return cfg;
}

void configure(const DriveConfig& config) {
    detail::State& s = state();
    s.drives = {};
    // A: and B: exist without a root, so drive_exists() accepts them while ready_root() finds them
    // not ready.
    s.drives[0].present = true;
    s.drives[1].present = true;
    for (const auto& [drive, root] : config.roots) {
        if (drive < 0 || drive >= drive_count_max) {
            continue;
        }
        auto& d = s.drives[static_cast<std::size_t>(drive)];
        d.present = true;
        d.root = detail::normal_host_path(root);
    }
    s.data_dir = config.data_dir;

    // The current drive and directory follow the host's current directory.
    s.current = -1;
    std::string cwd = detail::normal_host_path(".");
    std::size_t best = 0;
    for (int i = 0; i < drive_count_max; ++i) {
        const auto& root = s.drives[static_cast<std::size_t>(i)].root;
        // The longest matching root wins: with C: at /home/u and D: at /, the directory
        // /home/u/src belongs to C: (7 characters against 1). For equal roots the lower drive
        // number stays.
        if (root && under_root(cwd, *root) && (s.current < 0 || root->size() > best)) {
            s.current = i;
            best = root->size();
        }
    }
    // No root holds the host directory: take C:, else the first present drive after it, else A:.
    if (s.current < 0) {
        s.current = s.drives[2].present ? 2 : 0;
        for (int i = 2; i < drive_count_max && !s.drives[2].present; ++i) {
            if (s.drives[static_cast<std::size_t>(i)].present) {
                s.current = i;
                break;
            }
        }
        detail::clear_error();
        return;
    }
    // "C:\" has three characters, so only a longer path names a subdirectory; "C:\SRC" is stored
    // as "SRC", the form sync_host_cwd() expects.
    if (auto p = dos_path_from_host(cwd); p && p->size() > 3) {
        s.drives[static_cast<std::size_t>(s.current)].cwd = p->substr(3);
    }
    detail::clear_error();
}

// The environment supplies no data directory, so a reset drops the one set earlier; call
// set_data_directory() again afterwards.
void reset_from_environment() {
    state();
    configure(config_from_environment());
}

void set_data_directory(const std::string& dos_dir) {
    state().data_dir = dos_dir;
}

std::string data_directory() {
    return state().data_dir;
}

bool drive_exists(int drive) {
    return drive >= 0 && drive < drive_count_max &&
           state().drives[static_cast<std::size_t>(drive)].present;
}

std::optional<std::string> drive_root(int drive) {
    if (!drive_exists(drive)) {
        return std::nullopt;
    }
    return state().drives[static_cast<std::size_t>(drive)].root;
}

// Gaps count too: if F: is the only mapped drive, the result is 6.
int logical_drive_count() {
    int n = 0;
    for (int i = 0; i < drive_count_max; ++i) {
        if (drive_exists(i)) {
            n = i + 1;
        }
    }
    return n;
}

std::uint32_t present_drive_mask() {
    std::uint32_t mask = 0;
    for (int i = 0; i < drive_count_max; ++i) {
        if (drive_exists(i)) {
            mask |= 1u << i;
        }
    }
    return mask;
}

std::uint32_t env_drive_mask() {
    const char* v = std::getenv("ZORURUZAD");
    if (v == nullptr) {
        return 0;
    }
    std::uint32_t mask = 0;
    for (const char* p = v; *p != '\0'; ++p) {
        // 'C' gives bit 2; '1' (49) wraps to 240 and is ignored.
        auto bit = static_cast<unsigned char>(upper(*p) - 65);
        if (bit < 32) {
            mask |= 1u << bit;
        }
    }
    return mask;
}

std::uint32_t usable_drive_mask() {
    std::uint32_t env = env_drive_mask();
    // A value that sets no bit, such as "12", falls back to the table just as an unset one does.
    return env != 0 ? env : present_drive_mask();
}

int floppy_drive_count() {
    const auto& drives = state().drives;
    return drives[1].root ? 2 : drives[0].root ? 1 : 0;
}

bool floppy_ready(char letter) {
    char l = upper(letter);
    if (l != 'A' && l != 'B') {
        return true;
    }
    auto root = drive_root(l - 'A');
    // Tests the directory directly because ready_root() would call the critical-error handler.
    return root && is_host_dir(*root);
}

int current_drive() {
    return state().current;
}

bool set_current_drive(int drive) {
    if (!drive_exists(drive)) {
        return detail::fail_code(err_invalid_drive);
    }
    // The drive must be current before the sync, which reads it from the state. A host directory
    // that cannot be followed does not fail the call.
    state().current = drive;
    detail::sync_host_cwd();
    detail::clear_error();
    return true;
}

std::int32_t free_space(int drive) {
    auto root = detail::ready_root(drive);
    if (!root) {
        return -1;
    }
    struct statvfs vfs {};
    if (::statvfs(root->c_str(), &vfs) != 0) {
        detail::fail_host(errno);
        return -1;
    }
    detail::clear_error();
    // Multiplied in 64 bits: 1,000,000 blocks of 4096 bytes are 4,096,000,000, which the clamp
    // turns into 2,147,483,647.
    return clamp_free_space(static_cast<std::uint64_t>(vfs.f_bavail) *
                            static_cast<std::uint64_t>(vfs.f_frsize));
}

std::int32_t clamp_free_space(std::uint64_t host_bytes) {
    return host_bytes > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(host_bytes);
}

} // namespace qrv::dos
