// Kept apart from everything else: the terminfo header defines many short macros.
#include "platform/console/terminal_features.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>

namespace qrv::console {

namespace {

// tigetstr gives null for an absent capability and -1 for a name that is not a string capability;
// both lead to the fallback. The result is a copy, so it outlives del_curterm.
std::string capability(const char* name, const std::string& fallback) {
    char* s = tigetstr(const_cast<char*>(name));
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) {
        return fallback;
    }
    return s;
}

} // namespace

TerminalFeatures terminal_features(int fd) {
    TerminalFeatures f;
    const char* term = std::getenv("TERM");
    int err = 0;
    // Passing &err makes setupterm return on failure; with a null pointer it would print a message
    // and exit the program.
    if (term == nullptr || setupterm(nullptr, fd, &err) != OK) {
        return f;
    }
    f.enter_alt_screen = capability("smcup", "");
    f.leave_alt_screen = capability("rmcup", "");
    f.hide_cursor = capability("civis", f.hide_cursor);
    f.show_cursor = capability("cnorm", f.show_cursor);
    char* ss = tigetstr(const_cast<char*>("Ss"));
    const bool has_ss = ss != nullptr && ss != reinterpret_cast<char*>(-1);
    f.cursor_style =
        has_ss || std::strstr(term, "xterm") != nullptr || std::strstr(term, "tmux") != nullptr;
    const int colours = tigetnum(const_cast<char*>("colors"));
    f.colour = colours >= 8;
    // Frees the description, so every lookup has to come before this.
    del_curterm(cur_term);
    return f;
}

} // namespace qrv::console
