/*
 * Checks how the console drives its backend, using a recorder that only logs presents, polls,
 * waits and speaker calls. The console builds and owns the recorder through its factory, while the
 * fixture keeps a plain pointer to it, so a test calls the console and then reads what reached the
 * backend. Keys in pending enter the shared key queue only during a key wait, one per wait.
 */
#include "platform/console/console.h"

#include <gtest/gtest.h>

#include <vector>

namespace qrv::console {
namespace {

// A backend that records what the console asks of it.
class Recorder : public Backend {
public:
    explicit Recorder(ConsoleState& s) : state(s) {}
    std::string_view name() const override { return "recorder"; }
    void present() override { ++presents; }
    // Returns at once without sleeping, so a timed wait comes back before its deadline and the
    // tests take no real time.
    void wait(WaitKind kind, std::optional<std::uint64_t> deadline) override {
        waits.push_back({kind, deadline});
        if (kind == WaitKind::key && !pending.empty()) {
            state.keys.push(pending.front());
            pending.erase(pending.begin());
        }
    }
    void poll() override { ++polls; }
    void speaker(std::uint32_t f) override { tones.push_back(f); }

    ConsoleState& state;
    int presents = 0;
    int polls = 0;
    std::vector<std::pair<WaitKind, std::optional<std::uint64_t>>> waits;
    std::vector<input::KeyWord> pending;
    std::vector<std::uint32_t> tones;
};

struct Fixture {
    // Must stay declared above con: the factory sets rec while con is being built, and a later
    // initializer would reset it to null.
    Recorder* rec = nullptr;
    Console con{[this](ConsoleState& s) {
        auto r = std::make_unique<Recorder>(s);
        rec = r.get();
        return r;
    }};
};

TEST(Console, PresentsOnlyWhenSomethingChanged) {
    Fixture f;
    f.con.peek_key();
    // The first peek may itself present, since no version has been shown yet, so the counts are
    // taken relative to it.
    const int first = f.rec->presents;
    f.con.peek_key();
    f.con.peek_key();
    EXPECT_EQ(f.rec->presents, first);
    f.con.video().text().set_cell(0, 0, video::make_cell('x', 7));
    f.con.peek_key();
    EXPECT_EQ(f.rec->presents, first + 1);
    f.con.present();
    EXPECT_EQ(f.rec->presents, first + 2);
}

TEST(Console, ReadKeyWaitsUntilAKeyCameAndTakesIt) {
    Fixture f;
    f.rec->pending = {0x1E61};
    EXPECT_EQ(f.con.read_key(), 0x1E61);
    ASSERT_EQ(f.rec->waits.size(), 1u);
    EXPECT_EQ(f.rec->waits[0].first, WaitKind::key);
    EXPECT_FALSE(f.rec->waits[0].second);
    // A key already waiting is taken without any wait.
    f.con.backend(); // (no-op accessor)
    f.rec->state.keys.push(0x3920);
    EXPECT_EQ(f.con.read_key(), 0x3920);
    EXPECT_EQ(f.rec->waits.size(), 1u);
}

TEST(Console, TimedWaitsCarryTheirDeadline) {
    Fixture f;
    EXPECT_FALSE(f.con.wait_key(5));
    f.con.wait_ticks(7);
    ASSERT_EQ(f.rec->waits.size(), 2u);
    const std::uint64_t now = f.con.ticks();
    EXPECT_EQ(f.rec->waits[0].first, WaitKind::key);
    // Deadlines are absolute ticks. The clock may move between the call and this check, so the
    // test sets bounds instead of an exact value.
    EXPECT_LE(*f.rec->waits[0].second, now + 5);
    EXPECT_GE(*f.rec->waits[0].second, 5u);
    EXPECT_EQ(f.rec->waits[1].first, WaitKind::time);
    EXPECT_GE(*f.rec->waits[1].second, 7u);
}

TEST(Console, BreakFlagFromCtrlC) {
    Fixture f;
    f.rec->pending = {input::kWordCtrlC};
    // Ctrl-C is still in the recorder's pending list here, and a poll does not move it into the
    // queue.
    EXPECT_FALSE(f.con.break_pending());
    EXPECT_EQ(f.con.read_key(), input::kWordCtrlC);
    EXPECT_TRUE(f.con.take_break());
    EXPECT_FALSE(f.con.break_pending());
}

TEST(Console, AskingForTheBreakFlagTakesInArrivedKeysAndShowsChanges) {
    Fixture f;
    const int polls = f.rec->polls;
    f.con.video().text().set_cell(10, 10, video::make_cell('P', 0x70));
    const int presents = f.rec->presents;
    EXPECT_FALSE(f.con.take_break());
    EXPECT_GT(f.rec->polls, polls);
    EXPECT_EQ(f.rec->presents, presents + 1);
    f.rec->state.keys.push(input::kWordCtrlC); // as a poll of the terminal would
    EXPECT_TRUE(f.con.break_pending());
    EXPECT_TRUE(f.con.take_break());
}

TEST(Console, BeepSwitchesTheSpeakerAroundATimeWait) {
    Fixture f;
    f.con.beep(880, 3);
    EXPECT_EQ(f.rec->tones, (std::vector<std::uint32_t>{880, 0}));
    ASSERT_EQ(f.rec->waits.size(), 1u);
    EXPECT_EQ(f.rec->waits[0].first, WaitKind::time);
}

} // namespace
} // namespace qrv::console
