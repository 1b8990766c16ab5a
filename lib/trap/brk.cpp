#include "lib/trap/brk.h"

#include "lib/trap/trap.h"
#include "lib/trap/ui_hooks.h"

#include <csignal>
#include <exception>
#include <unistd.h>

namespace qrv {

namespace {

volatile std::sig_atomic_t s_break = 0;
int s_protected = 0;
std::function<bool()> s_source;

// Thrown by brk_poll to return to the innermost protected run. It is no TrapAbort: recovery
// points set inside the routine let it pass.
struct BreakSignal : std::exception {
    const char* what() const noexcept override { return "Ctrl-Break"; }
};

struct sigaction s_previous_abort {};

extern "C" void brk_on_sigint(int) {
    s_break = 1;
}

// The handler that was in place before (the console's, which puts the terminal back) runs first;
// the signal it raises again stays blocked while this handler runs, so the end is exit code 3.
extern "C" void brk_on_abort(int sig) {
    const auto previous = s_previous_abort.sa_handler;
    if ((s_previous_abort.sa_flags & SA_SIGINFO) == 0 && previous != SIG_DFL &&
        previous != SIG_IGN && previous != brk_on_abort)
        previous(sig);
    _exit(3);
}

bool take_break() {
    bool pending = s_break != 0;
    s_break = 0;
    if (s_source && s_source())
        pending = true;
    return pending;
}

} // namespace

void brk_install() {
    std::signal(SIGINT, brk_on_sigint);
    struct sigaction sa {};
    sa.sa_handler = brk_on_abort;
    sigemptyset(&sa.sa_mask);
    struct sigaction previous {};
    ::sigaction(SIGABRT, &sa, &previous);
    if (previous.sa_handler != brk_on_abort)
        s_previous_abort = previous;
}

void brk_restore() {
    std::signal(SIGINT, SIG_DFL);
    ::sigaction(SIGABRT, &s_previous_abort, nullptr);
}

void brk_raise() {
    s_break = 1;
}

void brk_set_source(std::function<bool()> source) {
    s_source = std::move(source);
}

bool brk_protected() {
    return s_protected > 0;
}

void brk_poll() {
    if (take_break() && s_protected > 0)
        throw BreakSignal();
}

int brk_run_protected(const std::function<void()>& routine, bool finish_page) {
    int result = 0;
    bool pass_abort = false;
    {
        TrapScope scope;
        if (!scope.ok())
            return 1;
        take_break(); // a break typed before the run does not end it
        ++s_protected;
        try {
            routine();
            finish_page = false;
        } catch (const BreakSignal&) {
            result = 1;
        } catch (const TrapAbort&) {
            pass_abort = true;
        } catch (...) {
            --s_protected;
            throw;
        }
        --s_protected;
    }
    ui_kbd_flush();
    if (pass_abort)
        trap_abort();
    if (finish_page)
        ui_end_page();
    return result;
}

} // namespace qrv
