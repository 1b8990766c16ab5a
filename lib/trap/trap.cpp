/*
 * Keeps one global count of recovery points and turns an abort into a throw or a process exit.
 * trap_protect raises the count through a TrapScope, runs the work and catches TrapAbort.
 * trap_abort reads the same count to choose between throwing and rt_abort.
 */
#include "lib/trap/trap.h"

#include <cerrno>
#include <cstdlib>

namespace qrv {

TrapState g_trap_state;
// reset() assigns into the same object, so this reference stays bound to the live number.
int& g_rt_errno = g_trap_state.rt_errno;

void rt_abort() {
    if (g_trap_state.abort_hook)
        g_trap_state.abort_hook();
    std::exit(3);
}

void rt_set_abort_hook(std::function<void()> hook) {
    g_trap_state.abort_hook = std::move(hook);
}

void trap_abort() {
    if (g_trap_state.depth <= 0)
        rt_abort();
    throw TrapAbort();
}

int trap_push() {
    if (g_trap_state.depth >= kTrapMaxDepth)
        return 0;
    return ++g_trap_state.depth;
}

void trap_pop() {
    if (g_trap_state.depth > 0)
        --g_trap_state.depth;
}

void trap_pop_to(int level) {
    if (level <= 0)
        return;
    while (g_trap_state.depth > level)
        trap_pop();
}

int trap_depth() {
    return g_trap_state.depth;
}

void trap_save(TrapPoint& point) {
    point.depth = g_trap_state.depth;
}

void trap_restore(const TrapPoint& point) {
    // A saved depth above the current one is ignored, since dropped points cannot be brought back.
    if (point.depth >= 0 && g_trap_state.depth > point.depth)
        g_trap_state.depth = point.depth;
}

void TrapScope::trap_pop_to_below(int level) {
    // With level 1 and depth 3 the depth becomes 0: the scope's own point goes too.
    if (g_trap_state.depth >= level)
        g_trap_state.depth = level - 1;
}

int trap_protect(const std::function<void()>& work) {
    TrapScope scope;
    if (!scope.ok())
        return -1;
    try {
        // Other exceptions pass through to the caller, and the scope still drops its point.
        work();
    } catch (const TrapAbort&) {
        return -1;
    }
    return 0;
}

const char* err_dos_text(int rt_errno) {
    switch (rt_errno) {
    case 2:
        return "Invalid file or directory.";
    case 12:
        return "Insufficient memory.";
    case 13:
        return "Invalid or read-only file.";
    case 24:
        return "Too many files open.";
    case 28:
        return "Insufficient disk space.";
    case 33:
        return "Data file in use by another program.";
    default:
        return "File damaged.";
    }
}

int rt_errno_from_host(int host_errno) {
    switch (host_errno) {
    case ENOENT:
    case ENOTDIR:
        return 2;
    case ENOMEM:
        return 12;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EWOULDBLOCK:
        return 13;
    case EMFILE:
    case ENFILE:
        return 24;
    case ENOSPC:
    case EDQUOT:
        return 28;
    default:
        // err_dos_text has no case for 22, so these errors read "File damaged."
        return 22;
    }
}

} // namespace qrv
