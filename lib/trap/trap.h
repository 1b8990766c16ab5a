// Recovery points and the run time's abort.
//
// A recovery point is a C++ exception handler: `trap_abort` throws `TrapAbort`, and the innermost
// `trap_protect` (or `TrapScope` with its own try block) receives it. The count of recovery
// points in force is kept so that a protected operation can tell when no further point can be
// set (`trap_push` returns 0) and so that `trap_pop_to` can drop points down to a level. No
// recovery point outlives the scope that set it.
#pragma once

#include <exception>
#include <functional>

namespace qrv {

// Thrown by trap_abort; caught only by a recovery point.
struct TrapAbort : std::exception {
    const char* what() const noexcept override { return "return to the recovery point"; }
};

// The most recovery points that can be in force at once.
inline constexpr int kTrapMaxDepth = 256;

// The run time's state: its last error number (2, 12, 13, 24, 28, ...; read by err_dos_text), the
// number of recovery points in force and the routine rt_abort calls first.
struct TrapState {
    int rt_errno = 0;
    int depth = 0;
    std::function<void()> abort_hook;

    // The state at program start (no error, no recovery point, no hook); test fixtures call it
    // before and after each case.
    void reset() { *this = TrapState{}; }
};
extern TrapState g_trap_state;
// The name the library and the programs use, a member of g_trap_state.
extern int& g_rt_errno;

// Ends the program through the run time's abort: exit code 3 (the exit routines run).
[[noreturn]] void rt_abort();
// A routine that rt_abort calls first. A test harness may throw from it to stay in the process;
// when it returns, the program ends as usual.
void rt_set_abort_hook(std::function<void()> hook);

// Returns to the innermost recovery point. With none in force the program ends as rt_abort.
[[noreturn]] void trap_abort();

// Counts a new recovery point; returns the new count, or 0 when no further point can be set.
int trap_push();
// Drops the innermost point; nothing when there is none.
void trap_pop();
// For a level above 0: drops points until at most `level` are left. Nothing for 0 or less.
void trap_pop_to(int level);
// The number of points in force.
int trap_depth();

// A saved recovery point: which point was innermost. trap_restore makes it the innermost again,
// dropping the points set after it.
struct TrapPoint {
    int depth = 0;
};
void trap_save(TrapPoint& point);
void trap_restore(const TrapPoint& point);

// A recovery point for the length of a scope. `ok()` is false when the stack could not grow.
class TrapScope {
public:
    TrapScope() : level_(trap_push()) {}
    ~TrapScope() {
        if (level_ > 0)
            trap_pop_to_below(level_);
    }
    TrapScope(const TrapScope&) = delete;
    TrapScope& operator=(const TrapScope&) = delete;
    bool ok() const { return level_ > 0; }
    int level() const { return level_; }

private:
    static void trap_pop_to_below(int level);
    int level_;
};

// The calling convention of a protected operation: sets a recovery point, runs `work`, and
// returns 0 when it completed or -1 when it came back through trap_abort (or when no recovery
// point could be set: then `work` does not run).
int trap_protect(const std::function<void()>& work);

// The text for a run-time error number: 2 "Invalid file or directory.", 12 "Insufficient
// memory.", 13 "Invalid or read-only file.", 24 "Too many files open.", 28 "Insufficient disk
// space.", any other "File damaged.".
const char* err_dos_text(int rt_errno);
// The text for g_rt_errno.
inline const char* err_dos_text() {
    return err_dos_text(g_rt_errno);
}
// The run-time error number for a host errno value.
int rt_errno_from_host(int host_errno);

} // namespace qrv
