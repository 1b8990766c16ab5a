/*
 * Runs the screen and keyboard on a real terminal. The constructor saves the settings, switches to
 * raw mode, arms the signal handlers and sends the enter sequence. After that wait and poll first
 * act on the flags the handlers set, then read bytes, decode them and push the keys into the
 * shared console state, while present renders that state's video and writes the result. finish
 * undoes the setup once, and present and the bell stay silent after it. A fatal signal takes a
 * separate path that uses globals filled in beforehand.
 */
#include "platform/console/terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/clock/tick_clock.h"
#include "platform/console/terminal_features.h"
#include "platform/diagnostics/diagnostics.h"

namespace qrv::console {

namespace {

// Milliseconds to nanoseconds, widened to 64 bits before the multiplication so that the product
// cannot wrap in a narrower type.
constexpr std::uint64_t kEscTimeoutNs =
    static_cast<std::uint64_t>(input::KeyDecoder::kEscTimeoutMs) * 1000000ull;

// What the signal handlers need to put the terminal back: set up before they are armed, read
// only by them, using only calls that are safe in a signal handler (write, tcsetattr, raise).
volatile sig_atomic_t g_armed = 0;
int g_fd = -1;
termios g_original{};
// A plain array filled in advance, because a signal handler must not allocate or build strings.
char g_leave[256];
std::size_t g_leave_len = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                 SIGBUS,  SIGFPE, SIGILL, SIGABRT, SIGTRAP};
// Signals after which no program goes on: the terminal is put back even when another handler
// is in place (the abort handler of the library, a sanitizer's crash report), which then runs.
constexpr int kChainedSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGILL};
// Indexed by signal number; an entry is filled just before on_fatal_signal is installed for that
// signal.
struct sigaction g_previous[NSIG];

void restore_from_handler() {
    if (g_armed) {
        // Cleared before the write, so a second fatal signal during the restore does not start it
        // again.
        g_armed = 0;
        [[maybe_unused]] ssize_t n = ::write(g_fd, g_leave, g_leave_len);
        ::tcsetattr(g_fd, TCSANOW, &g_original);
    }
}

// Restores the terminal, runs the handler that was there before, then lets the default action end
// the process. The signal is blocked while its own handler runs, so the raised one takes effect on
// return, and the exit status still shows the signal. A previous handler that exits by itself
// never comes back here.
void on_fatal_signal(int sig, siginfo_t* info, void* context) {
    restore_from_handler();
    const struct sigaction& previous = g_previous[sig];
    // SA_SIGINFO tells which member of the handler union is valid; calling the wrong one would
    // pass the wrong arguments.
    if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
        previous.sa_sigaction(sig, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(sig);
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

bool chained(int sig) {
    for (int c : kChainedSignals) {
        if (c == sig) {
            return true;
        }
    }
    return false;
}

// Redrawing here could interrupt a render half-way, so the handler just leaves a flag for
// handle_signal_flags.
void on_resize(int) {
    g_resized = 1;
}
void on_continue(int) {
    g_continued = 1;
}

// Takes over a fatal signal when it has its default action, or when it is a chained one with a
// real handler. For example, an ignored SIGHUP stays ignored and a SIGINT handler of the program
// stays in place, but a SIGABRT handler is wrapped and called after the restore.
void install_handlers() {
    for (int sig : kFatalSignals) {
        struct sigaction old {};
        ::sigaction(sig, nullptr, &old);
        const bool unhandled = old.sa_handler == SIG_DFL && (old.sa_flags & SA_SIGINFO) == 0;
        // Without this check a second backend would save on_fatal_signal as its own predecessor,
        // and the handler would call itself without end.
        if (old.sa_sigaction == on_fatal_signal) {
            continue; // installed already
        }
        // Other signals the program ignores or handles itself are left to it.
        if (!unhandled && !(chained(sig) && old.sa_handler != SIG_IGN)) {
            continue;
        }
        // Saved before the new handler goes in, since the signal may arrive at once.
        g_previous[sig] = old;
        struct sigaction sa {};
        sa.sa_sigaction = on_fatal_signal;
        sa.sa_flags = SA_SIGINFO;
        sigemptyset(&sa.sa_mask);
        ::sigaction(sig, &sa, nullptr);
    }
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = on_resize; // no SA_RESTART: a wait in poll wakes up
    ::sigaction(SIGWINCH, &sa, nullptr);
    sa.sa_handler = on_continue;
    ::sigaction(SIGCONT, &sa, nullptr);
}

// Most significant digit first, padded with zeros: 0x1f with 4 digits gives "001f". Bits above the
// given digits are dropped.
void append_hex(std::string& out, unsigned long v, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = digits - 1; i >= 0; --i) {
        out.push_back(kHex[(v >> (i * 4)) & 15]);
    }
}

// Reads exactly the given number of digits and moves pos past them. Only lower-case digits are
// accepted, as append_hex writes them: "1f" gives 1, then 1 * 16 + 15 = 31. On failure pos and v
// may be partly advanced, so callers give up on the whole text.
bool read_hex(const std::string& text, std::size_t& pos, int digits, unsigned long& v) {
    if (pos + static_cast<std::size_t>(digits) > text.size()) {
        return false;
    }
    v = 0;
    for (int i = 0; i < digits; ++i) {
        char c = text[pos++];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) {
            return false;
        }
        v = (v << 4) | static_cast<unsigned long>(d);
    }
    return true;
}

} // namespace

// The fields have fixed widths and no separators, so parse_termios must read them in this same
// order.
std::string format_termios(const termios& t) {
    std::string s;
    append_hex(s, t.c_iflag, 8);
    append_hex(s, t.c_oflag, 8);
    append_hex(s, t.c_cflag, 8);
    append_hex(s, t.c_lflag, 8);
    for (std::size_t i = 0; i < NCCS; ++i) {
        append_hex(s, t.c_cc[i], 2);
    }
    append_hex(s, ::cfgetispeed(&t), 8);
    append_hex(s, ::cfgetospeed(&t), 8);
    return s;
}

std::optional<termios> parse_termios(const std::string& text) {
    // Four flag words and two speeds of 8 digits make 48, plus 2 digits for each control
    // character. A text from a system with another NCCS is refused here.
    if (text.size() != 48 + 2 * NCCS) {
        return std::nullopt;
    }
    termios t{};
    std::size_t pos = 0;
    unsigned long v = 0;
    tcflag_t* flags[] = {&t.c_iflag, &t.c_oflag, &t.c_cflag, &t.c_lflag};
    for (tcflag_t* f : flags) {
        if (!read_hex(text, pos, 8, v)) {
            return std::nullopt;
        }
        *f = static_cast<tcflag_t>(v);
    }
    for (std::size_t i = 0; i < NCCS; ++i) {
        if (!read_hex(text, pos, 2, v)) {
            return std::nullopt;
        }
        t.c_cc[i] = static_cast<cc_t>(v);
    }
    if (!read_hex(text, pos, 8, v)) {
        return std::nullopt;
    }
    ::cfsetispeed(&t, static_cast<speed_t>(v));
    if (!read_hex(text, pos, 8, v)) {
        return std::nullopt;
    }
    ::cfsetospeed(&t, static_cast<speed_t>(v));
    return t;
}

termios raw_termios(const termios& original) {
    termios t = original;
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CSIZE is a mask over several bits, so it has to be cleared before CS8 is set.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    // With both at 0 a read returns 0 at once when no byte is there. read_input therefore reads
    // only after POLLIN, where 0 can be taken as a hang-up.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    for (int c : {VINTR, VQUIT, VSUSP, VSTART, VSTOP, VDISCARD, VLNEXT}) {
        t.c_cc[c] = _POSIX_VDISABLE;
    }
    return t;
}

TerminalBackend::TerminalBackend(ConsoleState& state, TerminalOptions options)
    : state_(state), options_(std::move(options)), fd_(options_.fd), renderer_(options_.features) {
    if (fd_ < 0 || ::isatty(fd_) == 0) {
        // The destructor does not run when a constructor throws, so the descriptor taken over must
        // be closed here.
        if (fd_ >= 0) {
            ::close(fd_);
        }
        throw std::runtime_error("no terminal to show the screen on");
    }
    // A program started by exec from one of ours finds the terminal raw already; the settings to
    // restore at the end are the ones the first program found.
    std::optional<termios> handed_on;
    if (const char* s = std::getenv(kTerminalStateVariable)) {
        handed_on = parse_termios(s);
    }
    if (handed_on) {
        original_ = *handed_on;
    } else if (::tcgetattr(fd_, &original_) != 0) {
        ::close(fd_);
        throw std::runtime_error(std::string("cannot read the terminal settings: ") +
                                 std::strerror(errno));
    }
    ::setenv(kTerminalStateVariable, format_termios(original_).c_str(), 1);
    const termios raw = raw_termios(original_);
    ::tcsetattr(fd_, TCSANOW, &raw);

    // The globals are filled before g_armed is set, and the handlers are in place before the enter
    // sequence goes out, so a signal in the middle of it still sends the leave sequence.
    if (options_.own_signals) {
        const std::string leave = renderer_.leave_sequence();
        g_leave_len = std::min(leave.size(), sizeof g_leave);
        std::memcpy(g_leave, leave.data(), g_leave_len);
        g_fd = fd_;
        g_original = original_;
        g_armed = 1;
        install_handlers();
    }
    write_all(renderer_.enter_sequence());
}

TerminalBackend::~TerminalBackend() {
    finish();
    ::close(fd_);
}

// Keeps going after short writes and interruptions. On a full terminal it waits up to 100 ms for
// room and tries again, so a stalled terminal holds the caller up.
void TerminalBackend::write_all(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, 100);
            continue;
        }
        break; // the terminal is gone; what it would have shown is lost with it
    }
    bytes_written_ += done;
}

TerminalGeometry TerminalBackend::size() const {
    if (options_.fixed_size) {
        return *options_.fixed_size;
    }
    winsize ws{};
    // A terminal that was never told its size reports 0 by 0; the default geometry is used then,
    // as when the call fails.
    if (::ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        return TerminalGeometry{ws.ws_row, ws.ws_col};
    }
    return TerminalGeometry{};
}

void TerminalBackend::handle_signal_flags() {
    // The flags are process-wide, so a backend without its own handlers leaves them alone.
    if (!options_.own_signals) {
        return;
    }
    if (g_continued) {
        // Back from a stop: the shell may have reset the terminal meanwhile.
        g_continued = 0;
        // Built from the saved settings, not from the present ones, which the shell may have
        // changed.
        const termios raw = raw_termios(original_);
        ::tcsetattr(fd_, TCSANOW, &raw);
        write_all(renderer_.enter_sequence());
        renderer_.invalidate();
        present();
    }
    if (g_resized) {
        // Cleared before the redraw: another resize during it sets the flag again and is handled
        // on the next round.
        g_resized = 0;
        renderer_.invalidate();
        present();
    }
}

void TerminalBackend::present() {
    if (finished_) {
        return;
    }
    std::string out;
    renderer_.render(state_.video, size(), out);
    write_all(out);
}

void TerminalBackend::deliver(const std::vector<input::KeyWord>& words) {
    for (input::KeyWord w : words) {
        state_.keys.push(w);
    }
}

void TerminalBackend::read_input(long long timeout_ns) {
    pollfd p{fd_, POLLIN, 0};
    timespec ts{};
    timespec* tsp = nullptr;
    if (timeout_ns >= 0) {
        ts.tv_sec = static_cast<time_t>(timeout_ns / 1000000000LL);
        ts.tv_nsec = static_cast<long>(timeout_ns % 1000000000LL);
        tsp = &ts;
    }
    // An arriving signal makes this return -1. Both branches below are then skipped, and the loop
    // in wait comes round to the signal flags.
    int r = ::ppoll(&p, 1, tsp, nullptr);
    std::vector<input::KeyWord> words;
    bool gone = false;
    // POLLIN is tested before the hang-up bits, so that bytes sent just before the other side
    // closed are still read.
    if (r > 0 && (p.revents & POLLIN) != 0) {
        std::uint8_t buf[256];
        ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) {
            decoder_.feed(std::span<const std::uint8_t>(buf, static_cast<std::size_t>(n)), words);
            last_byte_ns_ = clock::monotonic_nanoseconds();
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            gone = true; // readable but nothing to read: the other side hung up
        }
    } else if (r > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        gone = true;
    }
    if (gone) {
        // The terminal went away: no key can come any more.
        finish();
        std::fprintf(stderr, "terminal: the terminal is gone\n");
        std::exit(3);
    }
    // An Esc byte may begin a sequence or be the key itself. Once the line has been quiet long
    // enough, the decoder is told to settle for what it has.
    if (decoder_.pending() && clock::monotonic_nanoseconds() - last_byte_ns_ >= kEscTimeoutNs) {
        decoder_.timeout(words);
    }
    deliver(words);
}

void TerminalBackend::poll() {
    handle_signal_flags();
    read_input(0);
}

// Returns when the deadline tick is reached or, for WaitKind::key, as soon as a key is queued.
// Without a deadline a key wait lasts until a key comes and a time wait returns at once. Keys read
// during a time wait stay queued.
void TerminalBackend::wait(WaitKind kind, std::optional<std::uint64_t> deadline) {
    while (true) {
        handle_signal_flags();
        if (kind == WaitKind::key && !state_.keys.empty()) {
            return;
        }
        if (deadline ? state_.clock.ticks() >= *deadline : kind == WaitKind::time) {
            return;
        }
        long long timeout =
            deadline ? static_cast<long long>(state_.clock.nanoseconds_until(*deadline)) : -1;
        if (decoder_.pending()) {
            const std::uint64_t since = clock::monotonic_nanoseconds() - last_byte_ns_;
            const long long esc_left =
                since >= kEscTimeoutNs ? 0 : static_cast<long long>(kEscTimeoutNs - since);
            // The sooner event wins: with 55 ms to the deadline and 20 ms of the Esc timeout left,
            // the sleep is 20 ms. A negative timeout means no deadline, so a plain minimum would
            // pick it wrongly.
            timeout = timeout < 0 ? esc_left : std::min(timeout, esc_left);
        }
        read_input(timeout);
    }
}

void TerminalBackend::speaker(std::uint32_t frequency) {
    // Frequency 0 turns the tone off, which a bell cannot show. Each non-zero call rings once,
    // whatever the pitch.
    if (frequency != 0 && options_.bell == sound::BellPolicy::bell && !finished_) {
        write_all("\a");
    }
}

void TerminalBackend::finish() {
    if (finished_) {
        return;
    }
    // Set first, so that a later call, such as the one from the destructor, does nothing.
    finished_ = true;
    if (options_.own_signals) {
        g_armed = 0;
    }
    write_all(renderer_.leave_sequence());
    ::tcsetattr(fd_, TCSANOW, &original_);
}

std::unique_ptr<Backend> make_terminal_backend(ConsoleState& state) {
    TerminalOptions options;
    options.fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (options.fd < 0) {
        diagnostics::fail(std::string("no terminal to show the screen on (/dev/tty: ") +
                          std::strerror(errno) + "); QRV_DISPLAY=headless runs without one");
    }
    // Asked for while the descriptor is still owned here; the backend takes it over below.
    options.features = terminal_features(options.fd);
    options.bell = sound::bell_policy(std::getenv("QRV_SOUND"));
    try {
        return std::make_unique<TerminalBackend>(state, std::move(options));
    } catch (const std::exception& e) {
        diagnostics::fail(std::string("terminal: ") + e.what());
    }
}

} // namespace qrv::console
