/*
 * Runs the backend on a pseudo-terminal inside the test process. The fixture writes keystrokes to
 * the master side, lets wait or poll decode them into the console state, and reads back what was
 * sent or how the terminal is set. Cases that must end the program run as death tests, whose exit
 * code carries the verdict. Two last tests cover the text form of the settings and the refusal of
 * a descriptor that is no terminal.
 */
#include "platform/console/terminal_backend.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/console/terminal_emulator_for_tests.h"
#include "platform/input/key_names.h"

namespace qrv::console {
namespace {

// A pseudo-terminal: the backend gets the terminal side, the test plays the person at the
// keyboard on the other side and reads what the terminal was sent.
class Pty : public ::testing::Test {
protected:
    // The constructor leaves its settings in the environment, so the variable is removed before
    // and after each test; otherwise the next backend would take over the settings of another
    // terminal.
    void SetUp() override {
        ::unsetenv(kTerminalStateVariable);
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, &ws), 0);
        // Taken before the backend exists, so these are the settings finish must bring back.
        ASSERT_EQ(::tcgetattr(slave_, &before_), 0);
    }
    void TearDown() override {
        // The backend goes first, while the master is still open to receive its leave sequence.
        backend_.reset();
        ::close(master_);
        ::unsetenv(kTerminalStateVariable);
    }
    void start() {
        TerminalOptions o;
        // The backend closes the descriptor it is given. With slave_ closed below, its duplicate
        // is the one left in the fixture, so the terminal side lives as long as the backend.
        o.fd = ::dup(slave_);
        // Handlers installed here would stay in the test runner after the backend is gone.
        o.own_signals = false;
        backend_ = std::make_unique<TerminalBackend>(state_, o);
        ::close(slave_);
    }
    void type(const std::string& bytes) {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    std::string drain() {
        std::string out;
        char buf[4096];
        pollfd p{master_, POLLIN, 0};
        // Output counts as complete after 50 ms of silence, so each drain takes at least that
        // long.
        while (::poll(&p, 1, 50) > 0) {
            ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) {
                break;
            }
            out.append(buf, static_cast<std::size_t>(n));
        }
        return out;
    }
    std::vector<input::KeyWord> keys() {
        std::vector<input::KeyWord> out;
        while (auto k = state_.keys.pop()) {
            out.push_back(*k);
        }
        return out;
    }
    termios current() {
        termios t{};
        // The terminal side stays open through the backend's descriptor; ask through the master.
        ::tcgetattr(master_, &t);
        return t;
    }

    int master_ = -1, slave_ = -1;
    termios before_{};
    ConsoleState state_;
    std::unique_ptr<TerminalBackend> backend_;
};

input::KeyWord name(const char* n) {
    return *input::key_by_name(n);
}
input::KeyWord chr(char c) {
    return *input::char_key_word(static_cast<std::uint8_t>(c));
}

TEST_F(Pty, RawModeLetsControlKeysThroughAndFinishPutsTheSettingsBack) {
    start();
    const termios raw = current();
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    // A control byte is the letter's code less 0x40: 'S' is 0x53, so Ctrl-S is 0x13. In the usual
    // line mode these six would stop or restart output, discard it, quote the next byte, interrupt
    // or suspend, instead of reaching the program.
    type("\x13\x11\x0f\x16\x03\x1a");
    // The wait ends at the first read that yields a key. The six bytes were written together and
    // fit into one read, so they are decoded together; the 18 ticks merely bound a failing run.
    backend_->wait(WaitKind::key, state_.clock.ticks() + 18);
    EXPECT_EQ(keys(), (std::vector<input::KeyWord>{name("C-S"), name("C-Q"), name("C-O"),
                                                   name("C-V"), input::kWordCtrlC, name("C-Z")}));
    // Ctrl-C is recorded as a break as well as being queued as a key.
    EXPECT_TRUE(state_.keys.take_break());
    backend_->finish();
    const termios after = current();
    EXPECT_EQ(after.c_lflag, before_.c_lflag);
    EXPECT_EQ(after.c_iflag, before_.c_iflag);
    const std::string sent = drain();
    // These switch to the alternate screen and back, so the user's earlier output reappears at the
    // end.
    EXPECT_NE(sent.find("\x1b[?1049h"), std::string::npos);
    EXPECT_NE(sent.find("\x1b[?1049l"), std::string::npos);
}

TEST_F(Pty, SequencesSplitAcrossReadsAndALoneEsc) {
    start();
    type("\x1b[");
    // The decoder must hold the unfinished sequence back instead of giving out Esc and '['.
    backend_->poll();
    EXPECT_TRUE(state_.keys.empty());
    // In xterm's encoding the modifier is 1 plus a bit sum in which Ctrl is 4, so 5 with the final
    // 'A' is Ctrl-Up. The rest has to follow before the Esc timeout runs out.
    type("1;5A");
    backend_->wait(WaitKind::key, state_.clock.ticks() + 18);
    EXPECT_EQ(keys(),
              (std::vector<input::KeyWord>{*input::key_word(input::Key::up, input::kCtrl)}));
    // A lone Esc comes out once the input has been quiet for a moment.
    type("\x1b");
    backend_->wait(WaitKind::key, state_.clock.ticks() + 18);
    EXPECT_EQ(keys(), (std::vector<input::KeyWord>{name("Esc")}));
    // Bytes of non-ASCII characters are dropped.
    type("\xc3\xa9q");
    backend_->wait(WaitKind::key, state_.clock.ticks() + 18);
    EXPECT_EQ(keys(), (std::vector<input::KeyWord>{chr('q')}));
}

TEST_F(Pty, TimedWaitsEndAtTheirTickAndKeepTypeAhead) {
    start();
    const std::uint64_t t0 = state_.clock.ticks();
    backend_->wait(WaitKind::key, t0 + 2);
    EXPECT_GE(state_.clock.ticks(), t0 + 2);
    // Two ticks of slack allow for a loaded machine; the lower bound is strict.
    EXPECT_LE(state_.clock.ticks(), t0 + 4);
    type("ab");
    // A time wait must neither end early because of the keys nor swallow them.
    backend_->wait(WaitKind::time, state_.clock.ticks() + 2);
    EXPECT_EQ(keys(), (std::vector<input::KeyWord>{chr('a'), chr('b')}));
}

TEST_F(Pty, PresentSendsTheScreenAndTheBellRings) {
    start();
    // Drops the enter sequence, so that the emulator sees what present and the bell send.
    drain();
    state_.video.text().set_cell(0, 0, video::make_cell('H', 0x1F));
    state_.video.text().set_cell(0, 1, video::make_cell('i', 0x1F));
    backend_->present();
    testing::MiniTerminal term(25, 80);
    // Turns automatic wrapping off, so that a character in the last column does not move the
    // cursor to the next row.
    term.feed("\x1b[?7l");
    backend_->speaker(880);
    backend_->speaker(0);
    term.feed(drain());
    EXPECT_EQ(term.row_text(0, 0, 3), U"Hi ");
    // Attribute 0x1F has background 1, blue in the PC palette, and blue background in ANSI codes
    // is 44.
    EXPECT_EQ(term.at(0, 0).bg, 44);
    EXPECT_EQ(term.bells, 1);
}

TEST_F(Pty, SettingsHandedOnThroughExecAreTheOnesRestored) {
    // The program before us left the terminal raw and the original settings in the environment.
    termios original = before_;
    // Forced on so that the final check does not depend on how the system sets up a new
    // pseudo-terminal.
    original.c_lflag |= ECHO | ICANON;
    ::setenv(kTerminalStateVariable, format_termios(original).c_str(), 1);
    // The terminal really is raw when the backend starts. Had it saved the current settings
    // instead of those handed on, finish would leave ECHO and ICANON off.
    const termios raw = raw_termios(original);
    ::tcsetattr(slave_, TCSANOW, &raw);
    start();
    backend_->finish();
    EXPECT_EQ(current().c_lflag & (ECHO | ICANON), static_cast<tcflag_t>(ECHO | ICANON));
}

// Runs in the child process of the death test. With no key and no deadline the wait has nothing
// else to end it, and exit code 0 would mean that it returned after the hang-up.
void hang_up_and_wait() {
    int master = -1;
    int slave = -1;
    ::openpty(&master, &slave, nullptr, nullptr, nullptr);
    ConsoleState state;
    TerminalOptions o;
    o.fd = slave;
    o.own_signals = false;
    TerminalBackend backend(state, o);
    ::close(master);
    backend.wait(WaitKind::key, std::nullopt);
    std::exit(0);
}

// The other side going away ends the program instead of leaving it waiting for ever.
TEST(TerminalDeath, HangupEndsTheProgram) {
    EXPECT_EXIT(hang_up_and_wait(), ::testing::ExitedWithCode(3), "terminal is gone");
}

// Globals, because a signal handler receives nothing but the signal number.
int g_abort_fd = -1;
tcflag_t g_abort_lflag = 0;

// Like the library's abort handler: ends the program with exit code 3, here 4 when the terminal
// was not put back before it ran.
extern "C" void library_abort_handler(int) {
    termios t{};
    ::tcgetattr(g_abort_fd, &t);
    ::_exit((t.c_lflag & ICANON) == (g_abort_lflag & ICANON) ? 3 : 4);
}

void abort_with_terminal_raw() {
    ::unsetenv(kTerminalStateVariable);
    int master = -1;
    int slave = -1;
    ::openpty(&master, &slave, nullptr, nullptr, nullptr);
    termios t{};
    ::tcgetattr(slave, &t);
    // Line mode is switched on first, so that the restored state can be told from raw mode, which
    // has it off.
    t.c_lflag |= ICANON;
    ::tcsetattr(slave, TCSANOW, &t);
    // The master shows the settings of the terminal side.
    g_abort_fd = master;
    g_abort_lflag = t.c_lflag;
    ::signal(SIGABRT, library_abort_handler); // installed before the console, as at start-up
    ConsoleState state;
    TerminalOptions o;
    o.fd = slave;
    o.own_signals = true;
    // The constructor finds the handler above in place for SIGABRT and wraps it, since that signal
    // is one of the chained ones.
    TerminalBackend backend(state, o);
    ::raise(SIGABRT);
    std::exit(0);
}

TEST(TerminalDeath, AbortPutsTheTerminalBackBeforeTheHandlerInPlaceRuns) {
    // Code 3 means the handler ran and found line mode back, 4 that it still saw raw mode, and 0
    // that the abort ended nothing.
    EXPECT_EXIT(abort_with_terminal_raw(), ::testing::ExitedWithCode(3), "");
}

TEST(TerminalSettings, TextFormRoundTripsAndRejectsDamage) {
    termios t{};
    t.c_iflag = 0x12345678;
    t.c_lflag = 0x8a3b;
    t.c_cc[VMIN] = 1;
    t.c_cc[VINTR] = 3;
    ::cfsetispeed(&t, B38400);
    ::cfsetospeed(&t, B9600);
    const std::string text = format_termios(t);
    auto back = parse_termios(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->c_iflag, t.c_iflag);
    EXPECT_EQ(back->c_lflag, t.c_lflag);
    EXPECT_EQ(back->c_cc[VINTR], 3);
    EXPECT_EQ(::cfgetospeed(&*back), static_cast<speed_t>(B9600));
    // One character short, so the length check refuses it before any digit is read.
    EXPECT_FALSE(parse_termios(text.substr(1)));
    std::string bad = text;
    // The length stays right but the sixth digit of the first field is no hex digit, which
    // exercises the digit check.
    bad[5] = 'x';
    EXPECT_FALSE(parse_termios(bad));
    EXPECT_FALSE(parse_termios(""));
}

TEST(TerminalSettings, NotATerminalIsRefused) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ConsoleState state;
    TerminalOptions o;
    o.fd = fds[0];
    o.own_signals = false;
    // The constructor closes the read end before it throws, which leaves the write end for the
    // test to close.
    EXPECT_THROW(TerminalBackend(state, o), std::runtime_error);
    ::close(fds[1]);
}

} // namespace
} // namespace qrv::console
