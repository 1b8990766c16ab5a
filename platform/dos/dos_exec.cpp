/*
 * Finds the host executable for a DOS program path, replaces the running process with it, and
 * keeps the list of routines to run at exit. exec() resolves the program first, so a failed lookup
 * changes neither the host directory nor the standard streams. Exit routines are marked when
 * started and stay in the list, which lets them run early on request and again be passed over at
 * the real exit.
 */
#include "platform/dos/dos_exec.h"

#include "platform/diagnostics/diagnostics.h"
#include "platform/dos/dos_drives.h"
#include "platform/dos/dos_internal.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/dos_path.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace qrv::dos {

namespace {

bool runnable(const std::string& host) {
    struct stat st {};
    // Directories can pass the X_OK test as well, since for them it means search permission, so a
    // regular file is required.
    return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(host.c_str(), X_OK) == 0;
}

struct ExitRoutine {
    std::function<void()> routine;
    bool done = false;
};

// Never destroyed: the routines run from atexit, after static objects may be gone.
std::vector<ExitRoutine>& exit_routines() {
    static auto* routines = new std::vector<ExitRoutine>;
    return *routines;
}

void run_at_exit() {
    run_exit_routines();
}

} // namespace

// "C:\BIN\EDIT.COM" is split into "C:\BIN\" and "EDIT.COM". The name is first matched against the
// directory's entries; if nothing matches, or the match cannot be run, the lower-case stem "edit"
// is tried.
std::optional<std::string> resolve_program(std::string_view dos_program) {
    FullPath fp = full_path(dos_program);
    if (fp.bad_drive) {
        detail::fail_code(err_invalid_drive);
        return std::nullopt;
    }
    std::size_t sep = fp.path.rfind('\\');
    std::string dir = fp.path.substr(0, sep + 1);
    std::string name = fp.path.substr(sep + 1);
    if (name.empty()) {
        detail::fail_code(err_file_not_found);
        return std::nullopt;
    }
    auto r = detail::resolve(dir, detail::Want::existing);
    if (!r) {
        // What was not found here is the program's directory, so error 2 becomes 3.
        if (last_error().code == err_file_not_found) {
            detail::set_error(make_error(err_path_not_found));
        }
        return std::nullopt;
    }
    std::vector<detail::NameEntry> entries;
    int err = 0;
    if (!detail::list_names(r->host, entries, err)) {
        detail::fail_host(err, true);
        return std::nullopt;
    }
    if (const auto* e = detail::match_component(entries, name)) {
        std::string host = detail::join_host(r->host, e->host_name);
        if (runnable(host)) {
            detail::clear_error();
            return host;
        }
    }
    std::string stem = name.substr(0, name.find('.'));
    for (char& c : stem) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    std::string host = detail::join_host(r->host, stem);
    // A name that starts with a dot has an empty stem, which would otherwise leave no file name to
    // test.
    if (!stem.empty() && runnable(host)) {
        detail::clear_error();
        return host;
    }
    detail::fail_code(err_file_not_found);
    return std::nullopt;
}

void exec(std::string_view dos_program, const std::vector<std::string>& argv) {
    auto host = resolve_program(dos_program);
    if (!host) {
        return;
    }
    detail::sync_host_cwd();
    // Text still in stdio buffers would be lost when the process image is replaced.
    std::fflush(nullptr);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) {
        // The pointers borrow the caller's strings, which must stay alive until the call; execve
        // does not modify them.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    // The started program gets the standard error this one was started with (its diagnostics go
    // there); when the exec fails, this program's own stays as it was.
    const int own_stderr = ::fcntl(2, F_DUPFD_CLOEXEC, 10);
    qrv::diagnostics::restore_standard_error();
    ::execve(host->c_str(), args.data(), environ);
    // Saved first, because the calls that restore standard error can overwrite errno.
    const int error = errno;
    if (own_stderr >= 0) {
        ::dup2(own_stderr, 2);
        ::close(own_stderr);
    }
    detail::fail_host(error);
}

// The atexit hook is registered once, with the first routine, and serves all later ones.
void add_exit_routine(std::function<void()> routine) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(run_at_exit);
    }
    exit_routines().push_back(ExitRoutine{std::move(routine), false});
}

// The list is searched from its end on each pass. If A and B are registered and B adds C while
// running, the order is B, C, A.
void run_exit_routines() {
    auto& routines = exit_routines();
    for (;;) {
        // The latest routine not run yet; routines added while these run are found too.
        std::size_t i = routines.size();
        while (i > 0 && routines[i - 1].done) {
            --i;
        }
        if (i == 0) {
            break;
        }
        ExitRoutine& r = routines[i - 1];
        // Marked before the call, so a routine that throws or calls run_exit_routines() itself is
        // not started twice.
        r.done = true;
        std::function<void()> f = r.routine; // the vector may grow while it runs
        try {
            f();
        } catch (...) {
            // One failing routine does not keep the others from running.
        }
    }
    std::fflush(nullptr);
}

} // namespace qrv::dos
