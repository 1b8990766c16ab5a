/*
 * Checks the recovery-point count, protected runs that a break can end, the exit-handler stack and
 * the floating-point check. Where messages or page ends matter, a TestUi records the calls in a
 * log, and the expectations compare that log in order. The recovery count is global and the cases
 * expect it to start at 0, so those that raise it bring it down again before they end. Cases that
 * end the process run as death tests, in a child process.
 */
#include "lib/trap/brk.h"
#include "lib/trap/exh.h"
#include "lib/trap/fpe.h"
#include "lib/trap/test_ui.h"
#include "lib/trap/trap.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace qrv {
namespace {

TEST(TrapStack, ProtectReturnsToTheInnermostPoint) {
    EXPECT_EQ(trap_depth(), 0);
    std::vector<std::string> trail;
    const int outer = trap_protect([&] {
        EXPECT_EQ(trap_depth(), 1);
        const int inner = trap_protect([&] {
            EXPECT_EQ(trap_depth(), 2);
            trail.push_back("inner");
            // The throw is caught by the inner trap_protect, so the outer work goes on with the
            // statement after that call.
            trap_abort();
        });
        EXPECT_EQ(inner, -1);
        EXPECT_EQ(trap_depth(), 1); // the pop restored the caller's point
        trail.push_back("after inner");
        // The inner point is gone by now, so this abort reaches the outer one.
        trap_abort();
    });
    EXPECT_EQ(outer, -1);
    EXPECT_EQ(trap_depth(), 0);
    EXPECT_EQ(trail, (std::vector<std::string>{"inner", "after inner"}));
    EXPECT_EQ(trap_protect([] {}), 0);
}

TEST(TrapStack, PopAndPopToRules) {
    trap_pop(); // empty: nothing
    EXPECT_EQ(trap_depth(), 0);
    EXPECT_EQ(trap_push(), 1);
    EXPECT_EQ(trap_push(), 2);
    EXPECT_EQ(trap_push(), 3);
    trap_pop_to(0); // level 0 does nothing even with entries
    EXPECT_EQ(trap_depth(), 3);
    trap_pop_to(-4);
    EXPECT_EQ(trap_depth(), 3);
    trap_pop_to(1);
    EXPECT_EQ(trap_depth(), 1);
    // A level above the current depth is no request to grow: the count stays at 1.
    trap_pop_to(5);
    EXPECT_EQ(trap_depth(), 1);
    trap_pop();
    EXPECT_EQ(trap_depth(), 0);
}

TEST(TrapStack, FullStackRefusesAndProtectDoesNotRun) {
    // Fills the stack to its limit of 256, so that the attempts below find no room.
    for (int i = 0; i < kTrapMaxDepth; ++i)
        ASSERT_EQ(trap_push(), i + 1);
    EXPECT_EQ(trap_push(), 0);
    bool ran = false;
    EXPECT_EQ(trap_protect([&] { ran = true; }), -1);
    EXPECT_FALSE(ran);
    // A run that cannot get a recovery point reports 1, the same result as a break, and its
    // routine is not called.
    EXPECT_EQ(brk_run_protected([&] { ran = true; }, true), 1);
    EXPECT_FALSE(ran);
    // The refused attempts leave the count alone: a TrapScope whose push returned 0 has nothing to
    // drop when it ends.
    EXPECT_EQ(trap_depth(), kTrapMaxDepth);
    // trap_pop_to ignores level 0, so it takes the count from 256 to 1 and trap_pop removes the
    // last point.
    trap_pop_to(1);
    trap_pop();
}

// A scope that ends removes its own point and any the work left behind.
TEST(TrapStack, ScopeDropsPointsLeftBehind) {
    {
        TrapScope scope;
        ASSERT_TRUE(scope.ok());
        // These two pushes have no matching pop. The scope holds level 1, so its destructor sets
        // the depth from 3 to 0.
        trap_push();
        trap_push();
        EXPECT_EQ(trap_depth(), 3);
    }
    EXPECT_EQ(trap_depth(), 0);
}

TEST(TrapStack, SaveAndRestore) {
    TrapPoint outer;
    trap_save(outer);
    EXPECT_EQ(outer.depth, 0);
    trap_push();
    TrapPoint one;
    trap_save(one);
    trap_push();
    trap_push();
    // The saved depth is 1 and the current one 3, so the two later points are dropped and the
    // saved one stays.
    trap_restore(one);
    EXPECT_EQ(trap_depth(), 1);
    trap_restore(TrapPoint{5}); // a point further in than the current one changes nothing
    EXPECT_EQ(trap_depth(), 1);
    trap_restore(outer);
    EXPECT_EQ(trap_depth(), 0);
}

TEST(TrapAbortDeath, WithoutRecoveryPointEndsWithCode3) {
    // The count is 0 here, so trap_abort goes through rt_abort to std::exit(3) instead of
    // throwing. The empty pattern accepts whatever the child writes to standard error.
    EXPECT_EXIT(trap_abort(), ::testing::ExitedWithCode(3), "");
}

// A console-like handler: puts the terminal back, then dies by the signal.
extern "C" void restoring_handler(int sig) {
    const char text[] = "terminal restored\n";
    // write may be called in a signal handler, where the stdio functions may not. The length
    // leaves out the terminating zero byte.
    [[maybe_unused]] const ssize_t n = ::write(2, text, sizeof text - 1);
    // The default action has to be back before the raise, so that the signal ends the process and
    // does not call this handler again.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

TEST(BreakAbortDeath, AbortEndsWithCode3AfterTheEarlierHandler) {
    // The handler is set before brk_install so that it counts as the earlier one. Its text must
    // appear, yet the process must end with code 3 and not by the signal it raises.
    EXPECT_EXIT(
        {
            std::signal(SIGABRT, restoring_handler);
            brk_install();
            std::abort();
        },
        ::testing::ExitedWithCode(3), "terminal restored");
    EXPECT_EXIT(
        {
            brk_install();
            std::abort();
        },
        ::testing::ExitedWithCode(3), "");
}

TEST(ErrDosText, Table) {
    const struct {
        int rt;
        const char* text;
    } cases[] = {{2, "Invalid file or directory."},
                 {12, "Insufficient memory."},
                 {13, "Invalid or read-only file."},
                 {24, "Too many files open."},
                 {28, "Insufficient disk space."},
                 {0, "File damaged."},
                 {5, "File damaged."},
                 {-1, "File damaged."}};
    // The last three rows, 0, 5 and -1, have no case of their own and take the default text.
    for (const auto& c : cases)
        EXPECT_STREQ(err_dos_text(c.rt), c.text) << c.rt;
}

// Installs the recording hooks before each case. The hooks hold a pointer to the ui member, whose
// destructor resets them when the fixture goes, so none is left pointing at a dead object.
class BreakTest : public ::testing::Test {
protected:
    void SetUp() override { ui.install(); }
    TestUi ui;
};

TEST_F(BreakTest, CompletedRunReturns0AndDoesNotEndThePage) {
    int lines = 0;
    EXPECT_EQ(brk_run_protected(
                  [&] {
                      for (int i = 0; i < 3; ++i) {
                          brk_poll();
                          ++lines;
                      }
                  },
                  true),
              0);
    EXPECT_EQ(lines, 3);
    // The page argument is true, but a run that completes logs only the flush.
    EXPECT_EQ(ui.log, (std::vector<std::string>{"flush"}));
    EXPECT_EQ(trap_depth(), 0);
}

TEST_F(BreakTest, BreakEndsTheRunAndThePage) {
    int lines = 0;
    const int result = brk_run_protected(
        [&] {
            for (int i = 0; i < 10; ++i) {
                brk_poll();
                ++lines;
                // A recovery point set inside the routine does not catch the break.
                trap_protect([&] {
                    if (i == 2)
                        brk_raise();
                });
            }
        },
        true);
    EXPECT_EQ(result, 1);
    // The rounds with i at 0, 1 and 2 are counted; the break raised at 2 stops the run before a
    // fourth.
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(ui.log, (std::vector<std::string>{"flush", "page"}));
    EXPECT_EQ(trap_depth(), 0);

    ui.log.clear();
    // With false as the second argument a break still gives 1, but no page end is logged.
    EXPECT_EQ(brk_run_protected([] { brk_raise(), brk_poll(); }, false), 1);
    EXPECT_EQ(ui.log, (std::vector<std::string>{"flush"}));
}

TEST_F(BreakTest, BreakOutsideOutputHasNoEffect) {
    brk_raise();
    EXPECT_NO_THROW(brk_poll());
    // Nor does a break typed before a run start end it.
    brk_raise();
    int lines = 0;
    // The run drops the break raised before it, so its poll returns and the line is counted.
    EXPECT_EQ(brk_run_protected([&] { brk_poll(), ++lines; }, true), 0);
    EXPECT_EQ(lines, 1);
}

TEST_F(BreakTest, SourceOfTheConsoleIsPolled) {
    int asked = 0;
    // Says yes when asked for the third time.
    brk_set_source([&] { return ++asked == 3; });
    int lines = 0;
    EXPECT_EQ(brk_run_protected(
                  [&] {
                      for (int i = 0; i < 5; ++i)
                          brk_poll(), ++lines;
                  },
                  false),
              1);
    EXPECT_EQ(lines, 1); // asked at the start of the run, then by each poll: the second poll broke
    // The source refers to a local of this test, so it must be removed before the test returns.
    brk_set_source(nullptr);
}

TEST_F(BreakTest, ErrorAbortIsPassedOnWithoutEndingThePage) {
    bool outer_reached = false;
    const int r = trap_protect([&] {
        // An abort is not a break: it leaves brk_run_protected as an exception, so the next line
        // is skipped and no page end is logged, even with true passed.
        brk_run_protected([] { trap_abort(); }, true);
        outer_reached = true;
    });
    EXPECT_EQ(r, -1);
    EXPECT_FALSE(outer_reached);
    EXPECT_EQ(ui.log, (std::vector<std::string>{"flush"}));
    EXPECT_EQ(trap_depth(), 0);
}

TEST_F(BreakTest, NestedRunsBreakTheInnermost) {
    // A value neither outcome gives, so the check below shows that the inner run really returned.
    int inner_result = -5;
    bool outer_continued = false;
    const int outer = brk_run_protected(
        [&] {
            inner_result = brk_run_protected([] { brk_raise(), brk_poll(); }, false);
            brk_poll(); // the inner break was consumed
            outer_continued = true;
        },
        false);
    EXPECT_EQ(inner_result, 1);
    EXPECT_TRUE(outer_continued);
    EXPECT_EQ(outer, 0);
    EXPECT_FALSE(brk_protected());
}

TEST(ExitHandlers, ThirtyThreePushedThirtyTwoRun) {
    std::vector<int> ran;
    // Each push returns the index of its handler, and exh_depth is the index of the top one, with
    // -1 for none. The 33rd push still returns 32, although its handler is not among those that
    // run.
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(exh_push([&ran, i] { ran.push_back(i); }), i);
    EXPECT_EQ(exh_depth(), 32);
    exh_run_to(-1);
    EXPECT_EQ(exh_depth(), -1);
    ASSERT_EQ(ran.size(), 32u);
    // The handlers run last in, first out, from 31 down to 0.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(ran[static_cast<std::size_t>(i)], 31 - i);
}

TEST(ExitHandlers, EachRunsUnderItsOwnGuard) {
    std::vector<std::string> ran;
    exh_push([&] { ran.push_back("a"); });
    exh_push([&] {
        ran.push_back("b");
        // The abort ends this handler only; "a", pushed before it, still runs.
        trap_abort();
        ran.push_back("b after abort");
    });
    exh_push([&] { ran.push_back("c"); });
    exh_run_to(-1);
    EXPECT_EQ(ran, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(trap_depth(), 0);
}

TEST(ExitHandlers, RunToLevelKeepsEarlierHandlers) {
    std::vector<std::string> ran;
    const int own = exh_push([&] { ran.push_back("earlier"); });
    EXPECT_EQ(own, 0);
    const int level = exh_depth();
    exh_run_to(level); // a report that registered nothing
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(exh_depth(), 0);
    exh_push([&] { ran.push_back("job"); });
    // exh_run_to keeps the handler at the given level and runs those above it.
    exh_run_to(level);
    EXPECT_EQ(ran, (std::vector<std::string>{"job"}));
    EXPECT_EQ(exh_depth(), 0);
    exh_run_to(-2); // below -1: nothing
    EXPECT_EQ(exh_depth(), 0);

    // Popping drops without running.
    const int idx = exh_push([&] { ran.push_back("dropped"); });
    exh_push([&] { ran.push_back("dropped too"); });
    // Unlike exh_run_to, exh_pop_to also removes the handler at the given index: with idx 1 the
    // depth falls to 0.
    exh_pop_to(idx);
    EXPECT_EQ(exh_depth(), 0);
    exh_pop_to(5); // above the top: nothing
    EXPECT_EQ(exh_depth(), 0);
    exh_run_to(-1);
    EXPECT_EQ(ran, (std::vector<std::string>{"job", "earlier"}));
    EXPECT_EQ(exh_depth(), -1);
}

TEST(FloatingPoint, TextsTable) {
    const struct {
        int code;
        const char* text;
    } cases[] = {{129, "Invalid Number"},
                 {131, "Divide by Zero"},
                 {132, "Overflow"},
                 {135, "Undefined Operation"},
                 {136, "Illegal argument for operation."},
                 {130, "Error code 0x82"},
                 {255, "Error code 0xff"}};
    // Codes without a text of their own are shown in hexadecimal, such as 130 as 0x82.
    for (const auto& c : cases)
        EXPECT_EQ(fpe_text(c.code), c.text);
}

TEST(FloatingPoint, CheckReportsAndAborts) {
    TestUi ui;
    ui.install();
    EXPECT_EQ(fpe_install(), 1);
    fpe_check(); // nothing pending: returns
    // volatile keeps the division from being worked out at compile time, so the exception is
    // raised when the program runs.
    volatile double zero = 0.0;
    volatile double one = 1.0;
    const int r = trap_protect([&] {
        volatile double q = one / zero;
        (void)q;
        fpe_check();
        ADD_FAILURE() << "fpe_check returned with a pending exception";
    });
    EXPECT_EQ(r, -1);
    // The key script is empty, so the wait is logged and answered with Enter.
    EXPECT_EQ(ui.log, (std::vector<std::string>{
                          "open", "1,2:Floating Point Exception:", "2,2:Divide by Zero",
                          "3,2:Press any key to continue.", "key", "close"}));
    EXPECT_EQ(fpe_pending(), 0); // cleared

    ui.log.clear();
    // Ten times this value is beyond the largest double, about 1.8e308, so the product overflows.
    volatile double big = 1e308;
    trap_protect([&] {
        volatile double q = big * 10.0;
        (void)q;
        fpe_check();
    });
    EXPECT_EQ(ui.texts().at(1), "2,2:Overflow");
}

} // namespace
} // namespace qrv
