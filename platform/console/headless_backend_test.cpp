/*
 * Runs a real Console on the headless backend with short scripts and checks typed keys, virtual
 * time, snapshots, the sound log and the handover to a next program. start() writes the script to
 * a scratch folder and picks up resume state from the environment, so calling it twice in one test
 * acts as one program following another. Running out of script throws instead of ending the test
 * process. Time moves only in waits, so tick counts can be compared exactly.
 */
#include "platform/console/headless_backend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/console/console.h"
#include "platform/console/snapshot.h"
#include "platform/input/key_names.h"
#include "platform/video/png_writer.h"
#include "tests/support/scratch_dir.h"

namespace qrv::console {
namespace {

namespace fs = std::filesystem;

struct ScriptExhausted {};

class Headless : public ::testing::Test {
protected:
    // The environment outlives a test, so state saved by one could otherwise leak into the next
    // start().
    void SetUp() override { ::unsetenv(kResumeVariable); }
    void TearDown() override { ::unsetenv(kResumeVariable); }

    std::unique_ptr<Console> start(const std::string& script) {
        test_support::write_file(dir_ / "keys", script);
        HeadlessSettings s;
        s.keys = dir_ / "keys";
        s.snapdir = dir_;
        s.start = clock::parse_wall_time("2024-05-01T09:00:00");
        if (const char* r = std::getenv(kResumeVariable)) {
            s.resume = r;
        }
        return std::make_unique<Console>([s](ConsoleState& state) {
            auto b = std::make_unique<HeadlessBackend>(state, s);
            b->on_exhausted = [] { throw ScriptExhausted{}; };
            return b;
        });
    }

    std::string read(const std::string& name) { return test_support::read_file(dir_ / name); }

    // Declared before dir_, which is initialized from it.
    test_support::ScratchDir scratch_{"qrv_headless"};
    fs::path dir_ = scratch_.path();
};

input::KeyWord chr(char c) {
    return *input::char_key_word(static_cast<std::uint8_t>(c));
}

TEST_F(Headless, KeysAreTypedOnlyWhenTheProgramWaits) {
    auto con = start("\"ab\" Enter");
    // Asking whether a key waits types nothing, so a flush loses no script key.
    EXPECT_FALSE(con->peek_key());
    // The usual way to flush a keyboard. Polling types nothing on this backend, so the loop body
    // does not run and "ab" is still to come.
    while (con->peek_key()) {
        con->read_key();
    }
    EXPECT_EQ(con->read_key(), chr('a'));
    // A key wait stops as soon as one key is queued, so 'b' is still in the script until the next
    // wait.
    EXPECT_FALSE(con->peek_key());
    EXPECT_TRUE(con->wait_key(5));
    EXPECT_EQ(con->peek_key(), chr('b'));
    EXPECT_EQ(con->read_key(), chr('b'));
    EXPECT_EQ(con->read_key(), *input::key_by_name("Enter"));
    EXPECT_EQ(con->ticks(), 0u);
    EXPECT_THROW(con->read_key(), ScriptExhausted);
}

TEST_F(Headless, WaitTokensLetTicksPassInsideKeyWaits) {
    auto con = start("wait:30 \"x\"");
    // A timed key wait shorter than the script's wait times out, and time moves by its length.
    EXPECT_FALSE(con->wait_key(10));
    EXPECT_EQ(con->ticks(), 10u);
    // Time waits do not count against the script's wait.
    con->wait_ticks(100);
    EXPECT_EQ(con->ticks(), 110u);
    // 20 of the script's 30 ticks are left after the first wait. This one uses 15 of them and
    // times out.
    EXPECT_FALSE(con->wait_key(15));
    EXPECT_EQ(con->ticks(), 125u);
    EXPECT_TRUE(con->wait_key(15)); // the remaining 5 ticks pass, then the key
    EXPECT_EQ(con->ticks(), 130u);
    EXPECT_EQ(con->read_key(), chr('x'));
    EXPECT_EQ(con->wall_time().second, 7); // 130 ticks are 7.1 s
}

TEST_F(Headless, ExhaustedTimedWaitEndsTheRunToo) {
    auto con = start("");
    // An empty script is at its end before the single tick can pass.
    EXPECT_THROW(con->wait_key(1), ScriptExhausted);
}

TEST_F(Headless, SnapshotsShowTextAndAttributes) {
    // The snap step is played inside read_key below, so the snapshot shows what is written before
    // that call.
    auto con = start("snap:first \"k\"");
    auto& text = con->video().text();
    text.set_cursor(0, 0);
    text.write_char_attr(0xC9, 0x1F); // a double frame corner
    // The last cell of the page. Row 0 still being in place in the snapshot shows that writing
    // here does not scroll.
    text.set_cursor(24, 79);
    text.write_char_attr('Z', 0x4E);
    text.set_cursor(1, 0);
    text.write_char_attr(0x01, 0x70);
    EXPECT_EQ(con->read_key(), chr('k'));

    const std::string txt = read("first.txt");
    const std::string attr = read("first.attr");
    std::vector<std::string> lines, attrs;
    std::stringstream t(txt), a(attr);
    for (std::string l; std::getline(t, l);) {
        lines.push_back(l);
    }
    for (std::string l; std::getline(a, l);) {
        attrs.push_back(l);
    }
    ASSERT_EQ(lines.size(), 25u);
    ASSERT_EQ(attrs.size(), 25u);
    EXPECT_EQ(lines[0], "\u2554" + std::string(79, ' '));
    EXPECT_EQ(lines[1], "\u263A" + std::string(79, ' '));
    EXPECT_EQ(lines[24], std::string(79, ' ') + "Z");
    // Two hex digits per cell: 1F for the corner, then 07 for the untouched cell beside it. A row
    // has 80 * 2 = 160 digits.
    EXPECT_EQ(attrs[0].substr(0, 4), "1F07");
    EXPECT_EQ(attrs[1].substr(0, 2), "70");
    EXPECT_EQ(attrs[24].size(), 160u);
    // Digit 156 is where cell 78 starts, so this covers the last two cells.
    EXPECT_EQ(attrs[24].substr(156), "074E");
}

TEST_F(Headless, GraphicsModeSnapshotIsAPng) {
    auto con = start("snap:pic");
    con->video().set_mode(video::kModeVga640x480);
    con->video().graphics().set_pixel(10, 20, 12);
    // The picture is written first; the throw comes when the wait goes on and finds no further
    // step.
    EXPECT_THROW(con->read_key(), ScriptExhausted);
    video::RgbImage img = video::read_png_rgb(dir_ / "pic.png");
    EXPECT_EQ(img.width, 640);
    EXPECT_EQ(img.at(10, 20), video::standard_palette()[12]);
    EXPECT_EQ(img.at(11, 20), video::standard_palette()[0]);
    EXPECT_FALSE(fs::exists(dir_ / "pic.txt"));
}

TEST_F(Headless, SnapshotNamesStayInsideTheFolder) {
    auto con = start("");
    // The file that the first name would reach if it were joined to the folder unchecked.
    const fs::path outside = dir_.parent_path() / (dir_.filename().string() + "-evil.txt");
    con->snapshot("../" + dir_.filename().string() + "-evil");
    con->snapshot("");
    con->snapshot("a/b");
    EXPECT_FALSE(fs::exists(outside));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) {
        ++files;
    }
    EXPECT_EQ(files, 1u); // only the script
    // A dot inside a name is allowed, and the extension is added after it.
    con->snapshot("ok.1");
    EXPECT_TRUE(fs::exists(dir_ / "ok.1.txt"));
}

TEST_F(Headless, BeepsGoToTheSoundLog) {
    auto con = start("");
    con->beep(880, 3);
    con->speaker_on(440);
    con->wait_ticks(2);
    con->speaker_on(660); // changing the tone ends the first
    con->wait_ticks(1);
    con->speaker_off();
    con->speaker_off();
    // Each line is a frequency and a length in ticks; the lengths add up to the 6 ticks on the
    // clock. The second speaker_off finds no tone and logs nothing.
    EXPECT_EQ(read("sound.log"), "880 3\n440 2\n660 1\n");
    EXPECT_EQ(con->ticks(), 6u);
}

TEST_F(Headless, TonesEndByThemselvesInsideLaterWaits) {
    auto con = start("wait:10 \"k\"");
    con->tone(880, 3);
    // The script's 10 ticks pass as 3 up to the end of the tone and then 7 until the key.
    EXPECT_EQ(con->read_key(), chr('k')); // the key wait is split where the tone ends
    con->tone(440, 50);
    con->wait_ticks(2);
    // It is replaced in the same tick, hence the length 0 in the log, as for the 220 tone switched
    // off at once.
    con->tone(660, 0); // a new tone ends the one before
    con->tone(220, 4);
    con->speaker_off();
    // CR and LF lead to row 1, column 0, and 'c' moves the cursor to column 1. BEL leaves it there
    // and starts 9 ticks of tone, which end inside the 20-tick wait.
    con->write_teletype("ab\r\nc\a");
    con->wait_ticks(20);
    EXPECT_EQ(read("sound.log"), "880 3\n440 2\n660 0\n220 0\n896 9\n");
    EXPECT_EQ(con->video().text().cell(0, 0), video::make_cell('a', 0x07));
    EXPECT_EQ(con->video().text().cell(1, 0), video::make_cell('c', 0x07));
    EXPECT_EQ(con->video().text().cursor_row(), 1);
    EXPECT_EQ(con->video().text().cursor_col(), 1);
}

TEST_F(Headless, FinishWritesTheExitSnapshotOnce) {
    auto con = start("");
    con->video().text().set_cell(3, 3, video::make_cell('E', 0x07));
    con->finish();
    EXPECT_NE(read("exit.txt").find('E'), std::string::npos);
    // With the file gone, a second write would show.
    fs::remove(dir_ / "exit.txt");
    con->finish();
    EXPECT_FALSE(fs::exists(dir_ / "exit.txt"));
}

TEST_F(Headless, NextProgramCarriesOnWithTheScriptAndTheClock) {
    {
        auto first = start("\"a\" wait:40 \"b\" \"c\"");
        EXPECT_EQ(first->read_key(), chr('a'));
        EXPECT_FALSE(first->wait_key(25)); // 25 of the 40 ticks pass
        ASSERT_NE(std::getenv(kResumeVariable), nullptr);
    }
    // What exec hands on is the environment, with the state the first program left in it.
    auto second = start("\"a\" wait:40 \"b\" \"c\"");
    // 15 ticks of the script's wait are left, so 'b' comes at 25 + 15 = 40.
    EXPECT_EQ(second->ticks(), 25u);
    EXPECT_EQ(second->read_key(), chr('b'));
    EXPECT_EQ(second->ticks(), 40u);
    EXPECT_EQ(second->read_key(), chr('c'));
}

TEST_F(Headless, StateOfAnotherScriptIsIgnored) {
    ::setenv(kResumeVariable, format_resume({1, 0, 99, "/some/other/script"}).c_str(), 1);
    auto con = start("\"pq\"");
    // Had the foreign state been used, the clock would start at 99 and the first key would be 'q'.
    EXPECT_EQ(con->ticks(), 0u);
    EXPECT_EQ(con->read_key(), chr('p'));
}

} // namespace
} // namespace qrv::console
