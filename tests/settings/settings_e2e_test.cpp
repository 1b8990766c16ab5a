// Every program says why it cannot run: a bad setting or a missing display gives one line on the
// standard error it was started with (the programs reopen their own on the null device) and exit
// code 3, at once.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/suite_run.h"

namespace {

namespace fs = std::filesystem;
using qrv::test_support::RunResult;
using qrv::test_support::SuiteRun;

// Each name serves twice: as the program to start and, followed by a colon and a space, as the
// prefix its error line must have.
const char* const kPrograms[] = {"tsax", "tsaxprnt", "ace_out", "kdwtsa", "rtv", "vitalog"};
// A subset of kPrograms, used by the tests about opening a window and about loading the window
// library.
const char* const kGraphicsPrograms[] = {"kdwtsa", "rtv", "vitalog"};

// One line, naming the program, with `text` in it.
::testing::AssertionResult one_line_with(const std::string& program, const RunResult& r,
                                         const std::string& text) {
    const std::string& err = r.err;
    // The first newline has to be the last character. For "tsax: a\nb\n" the first one is at index
    // 7 while size() - 1 is 9, so a second line is refused, as are empty output and a line without
    // its newline.
    if (err.empty() || err.back() != '\n' || err.find('\n') != err.size() - 1) {
        return ::testing::AssertionFailure() << "not one line: [" << err << "]";
    }
    // The program's name must open the line, while the text may stand anywhere in it, so a case
    // can give just the part of the message that matters.
    if (!err.starts_with(program + ": ") || err.find(text) == std::string::npos) {
        return ::testing::AssertionFailure()
               << "[" << err << "] lacks " << program << ": ... " << text;
    }
    return ::testing::AssertionSuccess();
}

// GoogleTest builds a new fixture for each test, so tests don't share a suite copy. Runs inside
// one test do share it, along with its environment, so whatever one run sets stays for the next
// until it is put back. A failed copy in SetUp keeps the test body from running.
struct SettingsRun : ::testing::Test {
    SuiteRun suite{"settings"};
    void SetUp() override { ASSERT_TRUE(suite.copy_suite()); }
};

TEST_F(SettingsRun, ABadSettingIsOneLineOnStandardErrorAndCode3) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> env;
        const char* keys;
        const char* message;
    };
    const Case cases[] = {
        {"unknown display",
         {{"QRV_DISPLAY", "television"}},
         "Esc\n",
         "QRV_DISPLAY: this program has no display \"television\""},
        {"bad start time",
         {{"QRV_CLOCK", "yesterday"}},
         "Esc\n",
         "QRV_CLOCK must be YYYY-MM-DDTHH:MM:SS, not yesterday"},
        {"key script token", {}, "Enter\nEsc Fnord Esc\n", "line 2: unknown key: Fnord"},
        {"no terminal", {{"QRV_DISPLAY", "terminal"}}, "Esc\n", "no terminal"},
        {"data directory on no drive",
         {{"QRV", "/srv/agent/data"}},
         "Esc\n",
         "QRV: the host path /srv/agent/data is on no drive"},
    };
    // Taken before any case changes the environment. Each run starts again from this copy, so the
    // bad value of one case can't produce the error expected of the next.
    const qrv::test_support::Environment base = suite.env();
    for (const char* program : kPrograms) {
        for (const Case& c : cases) {
            SuiteRun& run = suite;
            run.env() = base;
            for (const auto& [name, value] : c.env) {
                run.env().set(name, value);
            }
            const RunResult r = run.run(program, {}, c.keys);
            EXPECT_EQ(r.exit_code, 3) << program << ", " << c.what << ": " << r.err;
            EXPECT_TRUE(one_line_with(program, r, c.message)) << program << ", " << c.what;
        }
    }
}

// A TCP port that accepts connections (the kernel queues them) and never answers: an X server
// that does not respond.
class SilentServer {
public:
    // Display N of an X server listens on TCP port 6000 + N, so this tries ports 6060 to 6099
    // until one can be bound. A port already in use makes bind fail and leaves the socket free for
    // the next try.
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        for (int display = 60; display < 100 && port_ == 0; ++display) {
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(static_cast<std::uint16_t>(6000 + display));
            if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                ::listen(fd_, 8) == 0) {
                // Set only once the socket is listening; a nonzero value ends the loop and is what
                // ready() reports.
                port_ = 6000 + display;
            }
        }
    }
    ~SilentServer() { ::close(fd_); }
    // A copy would hold the same descriptor, and both destructors would close it.
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    std::string display() const { return "127.0.0.1:" + std::to_string(port_ - 6000); }
    bool ready() const { return port_ != 0; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST_F(SettingsRun, AHostPathNamesTheDataDirectoryOnTheDriveThatHoldsIt) {
    // D: is a second folder; QRV names a folder of it by its host path.
    const fs::path d = suite.root() / "d";
    fs::create_directories(d / "agent data");
    suite.env().set("QRVDRIVES", "C=" + suite.drive().string() + ";D=" + d.string());
    suite.env().set("QRV", (d / "agent data").string() + "/");
    // With the folder gone from C:, a DATA.QRV found there afterwards could only come from this
    // run.
    fs::remove_all(suite.drive() / "VORAND");
    const RunResult r = suite.run("tsax", {}, "Enter Esc snap:form Esc\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
    EXPECT_TRUE(fs::exists(d / "agent data" / "DATA.QRV"));
    EXPECT_FALSE(fs::exists(suite.drive() / "VORAND" / "DATA.QRV"));
}

TEST_F(SettingsRun, GraphicsProgramsWithoutADisplaySaySoAndEnd) {
    // Has to outlive the runs below, because its destructor closes the listening socket.
    SilentServer silent;
    ASSERT_TRUE(silent.ready());
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> env; // empty value: unset
        const char* message;
    };
    // The last two cases keep DISPLAY set and expect the driver's name, so the bare "no display"
    // of the first case would not satisfy them.
    const Case cases[] = {
        {"no display variable", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, "no display"},
        {"no X server there",
         {{"DISPLAY", ":97"}, {"WAYLAND_DISPLAY", ""}},
         "cannot open a window"},
        {"an X server that does not answer",
         {{"DISPLAY", silent.display()}, {"WAYLAND_DISPLAY", ""}},
         "the display does not answer"},
        {"SDL's offscreen driver",
         {{"DISPLAY", ":97"}, {"SDL_VIDEODRIVER", "offscreen"}},
         "no display (SDL video driver \"offscreen\")"},
        {"SDL's dummy driver",
         {{"DISPLAY", ":97"}, {"SDL_VIDEODRIVER", "dummy"}},
         "no display (SDL video driver \"dummy\")"},
    };
    const qrv::test_support::Environment base = suite.env();
    for (const char* program : kGraphicsPrograms) {
        for (const Case& c : cases) {
            SuiteRun& run = suite;
            run.env() = base;
            // Done before the case's own values are applied, because two cases set SDL_VIDEODRIVER
            // themselves.
            run.env().unset("QRV_DISPLAY").unset("SDL_VIDEODRIVER");
            for (const auto& [name, value] : c.env) {
                if (value.empty()) {
                    run.env().unset(name);
                } else {
                    run.env().set(name, value);
                }
            }
            // A hang is what this guards against: the run is stopped well after the seconds
            // the window may take to open.
            const RunResult r = run.run(program, {}, "Esc\n", {}, std::chrono::seconds(10));
            EXPECT_FALSE(r.timed_out) << program << ", " << c.what;
            EXPECT_EQ(r.exit_code, 3) << program << ", " << c.what << ": " << r.err;
            EXPECT_TRUE(one_line_with(program, r, c.message)) << program << ", " << c.what;
        }
    }
}

TEST_F(SettingsRun, HeadlessGraphicsProgramsLoadNoWindowLibrary) {
    for (const char* program : kGraphicsPrograms) {
        SuiteRun& run = suite;
        const fs::path log = run.root() / (std::string(program) + ".ld");
        // The dynamic loader notes every shared object it loads, also later ones (dlopen).
        run.env().set("LD_DEBUG", "files").set("LD_DEBUG_OUTPUT", log.string());
        const RunResult r = run.run(program, {}, "Esc\n");
        run.env().unset("LD_DEBUG").unset("LD_DEBUG_OUTPUT");
        EXPECT_NE(r.signal, SIGSEGV) << program;
        std::string loaded;
        // The loader appends a dot and the process id to the name in LD_DEBUG_OUTPUT, so the files
        // are found by their prefix, and those of several processes are joined.
        for (const auto& e : fs::directory_iterator(run.root())) {
            if (e.path().filename().string().starts_with(log.filename().string())) {
                loaded += qrv::test_support::read_file(e.path());
            }
        }
        // Shows that the loader's notes were really collected; with an empty log the check for
        // libSDL2 would pass without proving anything.
        EXPECT_NE(loaded.find("libc.so"), std::string::npos) << program << ": no loader notes";
        EXPECT_EQ(loaded.find("libSDL2"), std::string::npos) << program;
    }
}

} // namespace
