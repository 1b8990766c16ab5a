// Runs the console's test program as the suite's programs will be run: headless from key
// scripts, and in tmux with keys typed as a person types them.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using qrv::test_support::read_file;

std::string program() {
    // ctest names it; run by hand, the program is beside the test.
    const char* p = std::getenv("QRV_CONSOLE_ECHO");
    return p != nullptr
               ? std::string(p)
               : (fs::read_symlink("/proc/self/exe").parent_path() / "qrv_tests_console_echo")
                     .string();
}

// The helper that stands where a shell would: runs the program, then records `stty -a`.
std::string terminal_report() {
    const char* p = std::getenv("QRV_CONSOLE_TERMINAL_REPORT");
    return p != nullptr ? std::string(p)
                        : (fs::read_symlink("/proc/self/exe").parent_path() /
                           "qrv_tests_console_terminal_report")
                              .string();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);) {
        out.push_back(l);
    }
    return out;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(program())) << program();
        // Short: the tmux socket inside it must fit a socket address.
        scratch_ = std::make_unique<qrv::test_support::ScratchDir>(
            "qrv_console", qrv::test_support::ScratchDir::Naming::prefix_and_process);
        dir_ = scratch_->path();
    }

    // Runs the program headless with the script in a snapshot folder of its own; returns the
    // exit code.
    int run_headless(const std::string& script, const fs::path& snapdir,
                     const std::vector<std::string>& extra_env = {}) {
        fs::create_directories(snapdir);
        const fs::path keys = dir_ / "keys";
        qrv::test_support::write_file(keys, script);
        qrv::test_support::Launch launch;
        launch.program = program();
        launch.env.set("QRV_DISPLAY", "headless")
            .set("QRV_KEYS", keys.string())
            .set("QRV_SNAPDIR", snapdir.string())
            .set("QRV_CLOCK", "2024-05-01T09:00:00");
        for (const std::string& e : extra_env) {
            const std::size_t eq = e.find('=');
            launch.env.set(e.substr(0, eq), eq == std::string::npos ? "" : e.substr(eq + 1));
        }
        launch.time_limit = std::chrono::seconds(60);
        const qrv::test_support::RunResult r = qrv::test_support::run_program(launch);
        if (r.exit_code == 127 && !r.err.empty()) {
            ADD_FAILURE() << "cannot start " << program() << ": " << r.err;
        }
        return r.exit_code >= 0 ? r.exit_code : 128 + r.signal;
    }

    std::unique_ptr<qrv::test_support::ScratchDir> scratch_;
    fs::path dir_;
};

TEST_F(ProgramTest, HeadlessRunShowsTheFrameAndEchoesTheScriptedKeys) {
    const fs::path snaps = dir_ / "snaps";
    ASSERT_EQ(run_headless("\"a\" F1 C-PgUp snap:middle wait:36 S-Tab #187 Esc", snaps), 0);
    const auto middle = lines_of(read_file(snaps / "middle.txt"));
    const auto screen = lines_of(read_file(snaps / "exit.txt"));
    const auto attrs = lines_of(read_file(snaps / "exit.attr"));
    ASSERT_EQ(screen.size(), 25u);
    ASSERT_EQ(attrs.size(), 25u);
    EXPECT_EQ(screen[0].substr(0, 3), "\u2554"); // double frame corner
    EXPECT_NE(screen[0].find(" Key echo "), std::string::npos);
    EXPECT_EQ(attrs[0].substr(0, 2), "1F");
    EXPECT_EQ(attrs[3].substr(4, 32), "000102030405060708090A0B0C0D0E0F");
    EXPECT_NE(screen[6].find("'a'      word 1E61 code  97 tick 0"), std::string::npos);
    EXPECT_NE(screen[7].find("F1       word 3B00 code 187 tick 0"), std::string::npos);
    EXPECT_NE(screen[8].find("C-PgUp   word 8400 code   4 tick 0"), std::string::npos);
    // The snapshot was taken when the program waited for the fourth key.
    EXPECT_NE(middle[8].find("C-PgUp"), std::string::npos);
    EXPECT_EQ(middle[9].find("S-Tab"), std::string::npos);
    EXPECT_NE(screen[9].find("S-Tab    word 0F00 code 143 tick 36"), std::string::npos);
    EXPECT_NE(screen[10].find("F1       word 3B00 code 187 tick 36"), std::string::npos);
    EXPECT_NE(screen[11].find("Esc      word 011B code  27"), std::string::npos);
    EXPECT_FALSE(fs::exists(snaps / "exhausted.txt"));
    EXPECT_NE(screen[2].find("Run 1, start attribute 07"), std::string::npos);
}

TEST_F(ProgramTest, HeadlessRunsAreDeterministic) {
    const std::string script = "\"hello\" wait:5 Up Down \"b\" \"x\" wait:100 Enter";
    EXPECT_EQ(run_headless(script, dir_ / "one"), 97);
    EXPECT_EQ(run_headless(script, dir_ / "two"), 97);
    for (const char* f :
         {"exit.txt", "exit.attr", "exhausted.txt", "exhausted.attr", "sound.log"}) {
        EXPECT_EQ(read_file(dir_ / "one" / f), read_file(dir_ / "two" / f)) << f;
        EXPECT_FALSE(read_file(dir_ / "one" / f).empty()) << f;
    }
    EXPECT_EQ(read_file(dir_ / "one" / "sound.log"), "880 3\n");
}

TEST_F(ProgramTest, UsedUpScriptEndsWith97AndTheExhaustedSnapshot) {
    const fs::path snaps = dir_ / "snaps";
    EXPECT_EQ(run_headless("\"q\"", snaps), 97);
    const auto exhausted = lines_of(read_file(snaps / "exhausted.txt"));
    ASSERT_EQ(exhausted.size(), 25u);
    EXPECT_NE(exhausted[6].find("'q'"), std::string::npos);
    EXPECT_TRUE(fs::exists(snaps / "exit.txt"));
}

TEST_F(ProgramTest, ScriptCarriesOnAcrossExec) {
    const fs::path snaps = dir_ / "snaps";
    ASSERT_EQ(run_headless("\"a\" wait:10 \"e\" wait:8 \"z\" Esc", snaps), 0);
    const auto screen = lines_of(read_file(snaps / "exit.txt"));
    ASSERT_EQ(screen.size(), 25u);
    // The second run found the screen the first left (its frame colour at row 12, column 79).
    EXPECT_NE(screen[2].find("Run 2, start attribute 1F"), std::string::npos);
    // The second run starts with the key after "e", at the tick the first run reached.
    EXPECT_NE(screen[6].find("'z'      word 2C7A code 122 tick 18"), std::string::npos);
    EXPECT_EQ(read_file(snaps / "exit.txt").find("'a'"), std::string::npos);
}

TEST_F(ProgramTest, ScreenHandOnThatIsNotOursIsIgnored) {
    for (const char* bad :
         {"QRV_SCREEN_FD=0", "QRV_SCREEN_FD=2", "QRV_SCREEN_FD=x", "QRV_SCREEN_FD=99"}) {
        const fs::path snaps = dir_ / "snaps";
        fs::remove_all(snaps);
        ASSERT_EQ(run_headless("Esc", snaps, {bad}), 0) << bad;
        EXPECT_NE(lines_of(read_file(snaps / "exit.txt"))[2].find("Run 1, start attribute 07"),
                  std::string::npos)
            << bad;
    }
}

TEST_F(ProgramTest, BadScriptIsReportedWithItsLine) {
    EXPECT_EQ(run_headless("Enter\nNoSuchKey", dir_ / "snaps"), 3);
    EXPECT_FALSE(fs::exists(dir_ / "snaps" / "exit.txt"));
}

// A tmux server of our own, on a socket in the test's folder.
class Tmux {
public:
    explicit Tmux(fs::path dir) : dir_(std::move(dir)), socket_(dir_ / "tmux.sock") {}
    ~Tmux() { run({"kill-server"}); }

    // Runs a tmux command on our server; returns its exit code and keeps what it printed.
    int run(const std::vector<std::string>& args, std::string* out = nullptr) const {
        qrv::test_support::Launch launch;
        launch.program = qrv::test_support::find_on_path("tmux").value_or("tmux");
        launch.args = {"-S", socket_.string(), "-f", "/dev/null"};
        launch.args.insert(launch.args.end(), args.begin(), args.end());
        launch.time_limit = std::chrono::seconds(10);
        const qrv::test_support::RunResult r = qrv::test_support::run_program(launch);
        if (out != nullptr) {
            *out = r.out;
        }
        return r.exit_code;
    }
    std::string capture(bool with_colours = false) const {
        std::vector<std::string> args = {"capture-pane", "-p"};
        if (with_colours) {
            args.push_back("-e");
        }
        args.insert(args.end(), {"-t", "t"});
        std::string shown;
        run(args, &shown);
        return shown;
    }
    // Waits until the pane shows the text (up to 10 s).
    bool wait_for(const std::string& text) const {
        for (int i = 0; i < 200; ++i) {
            if (capture().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // Types the keys, each a tmux key name ("a", "F1", "C-PPage", ...).
    void keys(const std::vector<std::string>& k) const {
        std::vector<std::string> args = {"send-keys", "-t", "t"};
        args.insert(args.end(), k.begin(), k.end());
        run(args);
    }

private:
    fs::path dir_;
    fs::path socket_;
};

bool wait_for_file(const fs::path& p) {
    for (int i = 0; i < 200; ++i) {
        if (fs::exists(p) && !read_file(p).empty()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// What stty reports after the program: the settings a shell needs are back.
void expect_terminal_restored(const std::string& stty) {
    std::set<std::string> words;
    std::stringstream ss(stty);
    for (std::string w; ss >> w;) {
        words.insert(w);
    }
    for (const char* flag : {"icanon", "echo", "isig", "iexten", "ixon", "icrnl", "opost"}) {
        EXPECT_TRUE(words.count(flag)) << flag << " in\n" << stty;
    }
}

// The SGR parameters in force at the first place the text appears in a line captured with its
// escape sequences (only the sequences since the last reset count).
std::set<int> sgr_at(const std::string& line, const std::string& text) {
    std::set<int> params;
    const std::size_t end = line.find(text);
    for (std::size_t i = 0; i < end && i < line.size(); ++i) {
        if (line.compare(i, 2, "\x1b[") != 0) {
            continue;
        }
        std::size_t j = i + 2;
        std::string num;
        std::set<int> these;
        while (j < line.size() &&
               (std::isdigit(static_cast<unsigned char>(line[j])) || line[j] == ';')) {
            if (line[j] == ';') {
                these.insert(num.empty() ? 0 : std::stoi(num));
                num.clear();
            } else {
                num.push_back(line[j]);
            }
            ++j;
        }
        if (j < line.size() && line[j] == 'm') {
            these.insert(num.empty() ? 0 : std::stoi(num));
            if (these.count(0)) {
                params.clear();
            }
            params.insert(these.begin(), these.end());
        }
        i = j;
    }
    return params;
}

class TmuxTest : public ProgramTest {
protected:
    // Starts the program in a 100x30 pane; after it ends the terminal settings are recorded.
    void start(Tmux& tmux) {
        ASSERT_EQ(tmux.run({"new-session", "-d", "-s", "t", "-x", "100", "-y", "30", "-e",
                            "QRV_DISPLAY=terminal", terminal_report(), (dir_ / "stty").string(),
                            program(), "--pidfile=" + (dir_ / "pid").string()}),
                  0)
            << "tmux must be installed (scripts/setup)";
        tmux.run({"set-option", "-t", "t", "remain-on-exit", "on"});
        ASSERT_TRUE(tmux.wait_for("Key echo")) << tmux.capture();
        ASSERT_TRUE(wait_for_file(dir_ / "pid"));
    }
};

TEST_F(TmuxTest, FramedScreenInColoursEchoesTypedKeysAndRestoresTheTerminal) {
    Tmux tmux(dir_);
    start(tmux);
    tmux.keys({"a"});
    ASSERT_TRUE(tmux.wait_for("'a'      word 1E61 code  97"));
    tmux.keys({"F1", "C-PPage", "BTab", "M-x", "C-s", "C-q", "C-c", "BSpace", "Home", "DC"});
    ASSERT_TRUE(tmux.wait_for("Keys: 11")) << tmux.capture();
    const auto screen = lines_of(tmux.capture());
    ASSERT_GE(screen.size(), 28u);
    // The 80x25 screen sits in the middle of the 100x30 pane: rows 2-26, columns 10-89.
    EXPECT_EQ(screen[2].substr(0, 13), std::string(10, ' ') + "\u2554");
    EXPECT_NE(screen[26].find("\u255A"), std::string::npos);
    EXPECT_NE(screen[5].find("0123456789ABCDEF  blink \u263A\u263B\u2665\u2666\u2663\u2660"),
              std::string::npos);
    const std::string shown = tmux.capture();
    for (const char* echo : {"F1       word 3B00 code 187", "C-PgUp   word 8400 code   4",
                             "S-Tab    word 0F00 code 143", "A-X      word 2D00 code 173",
                             "C-S      word 1F13 code  19", "C-Q      word 1011 code  17",
                             "C-C      word 2E03 code   3 tick", "Bksp     word 0E08 code   8",
                             "Home     word 4700 code 199", "Del      word 5300 code 211"}) {
        EXPECT_NE(shown.find(echo), std::string::npos) << echo << "\n" << shown;
    }
    // Ctrl-C raised the break flag when it arrived (the keys came in one burst, so the program
    // may find the flag while it reads an earlier key).
    EXPECT_NE(shown.find(" break "), std::string::npos) << shown;

    // Colours: the frame is bright white on blue, the title bright yellow on blue.
    const auto coloured = lines_of(tmux.capture(true));
    ASSERT_GE(coloured.size(), 3u);
    const std::set<int> frame = sgr_at(coloured[2], "\u2550");
    EXPECT_TRUE(frame.count(44) && frame.count(97)) << coloured[2];
    const std::set<int> title = sgr_at(coloured[2], "Key echo");
    EXPECT_TRUE(title.count(44) && title.count(93)) << coloured[2];

    // A lone Esc (no sequence follows) ends the program; the shell then finds its terminal back.
    tmux.keys({"Escape"});
    ASSERT_TRUE(wait_for_file(dir_ / "stty")) << tmux.capture();
    expect_terminal_restored(read_file(dir_ / "stty"));
}

TEST_F(TmuxTest, TerminalIsRestoredWhenASignalEndsTheProgram) {
    for (int sig : {SIGTERM, SIGHUP, SIGILL}) {
        fs::remove(dir_ / "pid");
        fs::remove(dir_ / "stty");
        Tmux tmux(dir_);
        start(tmux);
        const pid_t pid = std::stoi(read_file(dir_ / "pid"));
        ASSERT_EQ(::kill(pid, sig), 0);
        ASSERT_TRUE(wait_for_file(dir_ / "stty")) << "signal " << sig;
        expect_terminal_restored(read_file(dir_ / "stty"));
    }
}

} // namespace
