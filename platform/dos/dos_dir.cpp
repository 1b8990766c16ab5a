/*
 * Carries out DOS directory, file-name and attribute operations on the host file system. An
 * operation typically resolves its DOS path to a host path, applies the DOS rules that the host
 * would not enforce, makes the host call and then clears or sets the shared DOS error. Calls that
 * change the disk run through with_retry, which lets the critical-error handler repeat them.
 * Current directories are kept as text for each drive in the shared state: chdir writes them,
 * getcwd returns them, and rmdir consults them before it removes anything.
 */
#include "platform/dos/dos_dir.h"

#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_find.h"
#include "platform/dos/dos_internal.h"
#include "platform/dos/dos_path.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace qrv::dos {

namespace {

using detail::Resolved;
using detail::Want;

bool stat_host(const std::string& host, struct stat& st) {
    return ::stat(host.c_str(), &st) == 0;
}

bool is_dir(const std::string& host) {
    struct stat st {};
    return stat_host(host, st) && S_ISDIR(st.st_mode);
}

// Runs a host call, asking the critical-error handler about write-protect and I/O errors.
// Returns 0 or the host errno of the final failure (the error is set then, except for
// critical errors the handler failed, which set their own).
template <typename Call>
int with_retry(int drive, Call call, bool& critical) {
    critical = false;
    for (;;) {
        if (call() == 0) {
            return 0;
        }
        int e = errno;
        if (!detail::is_critical_host_errno(e)) {
            return e;
        }
        // A true answer runs the call again from the start. After a false one the caller must
        // leave the error alone, as the handler has set its own; critical tells the two kinds of
        // failure apart.
        if (!detail::ask_retry_host(e, drive)) {
            critical = true;
            return e;
        }
    }
}

// The canonical DOS path below the root of a resolved directory ("A\B"; "" for the root).
std::string cwd_text(const Resolved& r) {
    std::string d = r.dos;
    // The first three characters are the drive, the colon and the backslash: "C:\A\B" gives "A\B",
    // while "C:\" has nothing left.
    return d.size() > 3 ? d.substr(3) : std::string{};
}

} // namespace

std::optional<std::string> getcwd(int drive) {
    if (!drive_exists(drive)) {
        detail::fail_code(err_invalid_drive);
        return std::nullopt;
    }
    detail::clear_error();
    return detail::state().drives[static_cast<std::size_t>(drive)].cwd;
}

bool chdir(std::string_view dos_path) {
    if (dos_path.empty()) {
        return detail::fail_code(err_path_not_found);
    }
    auto r = detail::resolve(dos_path, Want::existing);
    if (!r) {
        // A missing last name is reported by the resolver as a missing file, but for a directory
        // operation it is a missing path.
        if (last_error().code == err_file_not_found) {
            detail::set_error(make_error(err_path_not_found));
        }
        return false;
    }
    if (!r->device.empty() || !is_dir(r->host)) {
        return detail::fail_code(err_path_not_found);
    }
    auto& st = detail::state();
    st.drives[static_cast<std::size_t>(r->drive)].cwd = cwd_text(*r);
    // The new text is stored before this call, which takes no arguments and so depends on the
    // state. A change on another drive leaves the host's directory alone.
    if (r->drive == st.current) {
        detail::sync_host_cwd();
    }
    detail::clear_error();
    return true;
}

bool mkdir(std::string_view dos_path) {
    auto r = detail::resolve(dos_path, Want::creatable);
    if (!r) {
        return false;
    }
    if (r->exists) {
        return detail::fail_code(err_access_denied);
    }
    bool critical = false;
    int e = with_retry(
        r->drive, [&] { return ::mkdir(r->host.c_str(), 0777); }, critical);
    if (e == 0) {
        detail::clear_error();
        return true;
    }
    if (critical) {
        return false;
    }
    // The name was free when it was resolved, so something else has created it since; the answer
    // is the same as for a name found earlier.
    if (e == EEXIST) {
        return detail::fail_code(err_access_denied);
    }
    return detail::fail_host(e, true);
}

bool rmdir(std::string_view dos_path) {
    auto r = detail::resolve(dos_path, Want::existing);
    if (!r) {
        if (last_error().code == err_file_not_found) {
            detail::set_error(make_error(err_path_not_found));
        }
        return false;
    }
    if (!r->device.empty() || !is_dir(r->host)) {
        return detail::fail_code(err_path_not_found);
    }
    if (r->dos.size() <= 3) {
        return detail::fail_code(err_access_denied); // a root
    }
    // A current directory of any drive cannot be removed.
    std::string below = cwd_text(*r);
    // On the same drive the canonical texts can be compared. Other drives are compared by host
    // path, since their roots may overlap: with C: on /dos and D: on /dos/work, removing
    // C:\WORK\SRC must fail while D: is in SRC. A current directory deeper down needs no check,
    // because its parent is not empty and the host refuses to remove it.
    const auto& st = detail::state();
    for (int d = 0; d < drive_count_max; ++d) {
        const auto& drv = st.drives[static_cast<std::size_t>(d)];
        if (!drv.present || !drv.root) {
            continue;
        }
        if (d == r->drive && drv.cwd == below) {
            return detail::fail_code(err_remove_current_directory);
        }
        std::string other = std::string(1, static_cast<char>('A' + d)) + ":\\" + drv.cwd;
        if (d != r->drive) {
            // A current directory that no longer resolves cannot be the one being removed, so it
            // is passed over. Errors set by this lookup do not last, as each way out below sets or
            // clears the error again.
            auto o = detail::resolve(other, Want::existing);
            if (o && o->host == r->host) {
                return detail::fail_code(err_remove_current_directory);
            }
        }
    }
    bool critical = false;
    int e = with_retry(
        r->drive, [&] { return ::rmdir(r->host.c_str()); }, critical);
    if (e == 0) {
        detail::clear_error();
        return true;
    }
    if (critical) {
        return false;
    }
    // POSIX lets a host report a directory that is not empty with either of these codes.
    if (e == ENOTEMPTY || e == EEXIST) {
        return detail::fail_code(err_access_denied);
    }
    return detail::fail_host(e, true);
}

bool remove(std::string_view dos_path) {
    auto r = detail::resolve(dos_path, Want::existing);
    if (!r) {
        return false;
    }
    struct stat st {};
    if (!r->device.empty()) {
        return detail::fail_code(err_access_denied);
    }
    if (!stat_host(r->host, st)) {
        return detail::fail_host(errno);
    }
    // The host's unlink looks at the permissions of the directory, not of the file, so a read-only
    // file would be deleted without this test.
    if (S_ISDIR(st.st_mode) || !detail::host_writable(r->host, st.st_mode)) {
        return detail::fail_code(err_access_denied);
    }
    bool critical = false;
    int e = with_retry(
        r->drive, [&] { return ::unlink(r->host.c_str()); }, critical);
    if (e == 0) {
        detail::clear_error();
        return true;
    }
    return critical ? false : detail::fail_host(e);
}

bool rename(std::string_view from, std::string_view to) {
    // Both names are expanded first, so that a relative one also has a drive letter at position 0
    // and the drives can be compared.
    FullPath a = full_path(from);
    FullPath b = full_path(to);
    if (a.bad_drive || b.bad_drive) {
        return detail::fail_code(err_invalid_drive);
    }
    if (a.path[0] != b.path[0]) {
        return detail::fail_code(err_not_same_device);
    }
    auto src = detail::resolve(a.path, Want::existing);
    if (!src) {
        return false;
    }
    auto dst = detail::resolve(b.path, Want::creatable);
    if (!dst) {
        return false;
    }
    if (!src->device.empty() || !dst->device.empty()) {
        return detail::fail_code(err_access_denied);
    }
    if (dst->exists) {
        // No host call is made in this case, so the file keeps its present spelling on the host.
        if (dst->host == src->host) {
            detail::clear_error();
            return true; // the same file under another spelling
        }
        return detail::fail_code(err_access_denied);
    }
    bool critical = false;
    int e = with_retry(
        src->drive, [&] { return std::rename(src->host.c_str(), dst->host.c_str()); }, critical);
    if (e == 0) {
        detail::clear_error();
        return true;
    }
    return critical ? false : detail::fail_host(e);
}

bool exists(std::string_view dos_path) {
    auto r = detail::resolve(dos_path, Want::existing);
    return r.has_value();
}

std::optional<std::uint8_t> get_attributes(std::string_view dos_path) {
    auto r = detail::resolve(dos_path, Want::existing);
    if (!r) {
        return std::nullopt;
    }
    // A device has no host file to examine, so it reports no attributes and counts as success.
    if (!r->device.empty()) {
        detail::clear_error();
        return std::uint8_t{0};
    }
    auto a = detail::host_attributes(r->host, r->last_host_name);
    if (!a) {
        detail::fail_host(errno);
        return std::nullopt;
    }
    detail::clear_error();
    return a;
}

bool set_attributes(std::string_view dos_path, std::uint8_t attrib) {
    // Tested before the path is resolved, so these bits give access denied even for a name that
    // does not exist.
    if ((attrib & (attr_directory | attr_volume)) != 0) {
        return detail::fail_code(err_access_denied);
    }
    auto r = detail::resolve(dos_path, Want::existing);
    if (!r) {
        return false;
    }
    struct stat st {};
    if (!r->device.empty() || !stat_host(r->host, st)) {
        return detail::fail_code(err_access_denied);
    }
    // chmod takes permission bits only, so the file type is masked off. Setting read-only turns
    // 0664 into 0444; clearing it gives 0644, because only the owner's write bit comes back. A
    // file that already has some write bit keeps its mode when read-only is cleared.
    mode_t mode = st.st_mode & 07777;
    if ((attrib & attr_read_only) != 0) {
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    } else if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        mode |= S_IWUSR;
    }
    bool critical = false;
    int e = with_retry(
        r->drive, [&] { return ::chmod(r->host.c_str(), mode); }, critical);
    if (e == 0) {
        detail::clear_error();
        return true;
    }
    return critical ? false : detail::fail_host(e);
}

} // namespace qrv::dos
