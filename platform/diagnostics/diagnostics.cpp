#include "platform/diagnostics/diagnostics.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace qrv::diagnostics {

namespace {

int g_kept = -1;

std::string_view program_name() {
    const char* name = program_invocation_short_name;
    return name != nullptr && *name != '\0' ? name : "qrv";
}

void write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace

void keep_standard_error() {
    if (g_kept < 0) {
        // Above the low descriptors, which the programs' own files and devices take.
        g_kept = ::fcntl(2, F_DUPFD_CLOEXEC, 10);
    }
}

void divert_standard_streams() {
    keep_standard_error();
    std::fflush(stdout);
    std::fflush(stderr);
    (void)!std::freopen("/dev/null", "w+", stdout);
    (void)!std::freopen("/dev/null", "w+", stderr);
}

void report(std::string_view message) {
    std::string line(program_name());
    line += ": ";
    // One line: a message that carries line breaks of its own is joined.
    for (const char c : message) {
        line += c == '\n' || c == '\r' ? ' ' : c;
    }
    line += '\n';
    write_all(g_kept >= 0 ? g_kept : 2, line);
}

void fail(std::string_view message) {
    // The program's exit routines may run into the same failure again (a screen asked for while
    // the program ends): the first message is the one that counts, and exit must not run twice.
    static bool failing = false;
    if (failing) {
        ::_exit(3);
    }
    failing = true;
    report(message);
    std::exit(3);
}

void restore_standard_error() {
    if (g_kept >= 0) {
        ::dup2(g_kept, 2);
    }
}

} // namespace qrv::diagnostics
