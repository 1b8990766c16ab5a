// The library screen at start-up and exit, on the in-memory machine.
#include "lib/bios/bios_port.h"
#include "lib/bios/heap_budget.h"
#include "lib/bios/video.h"
#include "lib/config/client_config.h"
#include "lib/startup/startup.h"
#include "lib/trap/test_exit.h"
#include "lib/trap/trap.h"
#include "lib/window/window.h"

#include <gtest/gtest.h>

namespace qrv {
namespace {

class ScreenInit : public ::testing::Test {
protected:
    void SetUp() override {
        bios::set_port(&port);
        g_trap_state.reset();
        // lib_screen_init ends in rt_abort when memory is short; throwing brings control back to
        // the test instead of ending the process.
        rt_set_abort_hook([] { throw TestExit(); });
        g_config_state.reset();
    }
    void TearDown() override {
        g_window_state.reset();
        // Lifts the budget of 0 that the no-memory test sets, which would otherwise make later
        // allocations fail.
        g_heap_budget_state.reset();
        g_trap_state.reset();
        // The port is a member of the fixture, so the library must let go of it before it is
        // destroyed.
        bios::set_port(nullptr);
    }
    bios::MemoryPort port;
};

TEST_F(ScreenInit, AdapterDecidesCursorShapesAndColours) {
    const struct {
        int mode;
        int mono;
        std::uint16_t cursor;
        std::uint16_t exit_cursor;
    } cases[] = {{3, 0, 0x0105, 0x0607}, {7, 1, 0x0309, 0x0C0D}};
    for (const auto& c : cases) {
        port.set_video_mode(c.mode);
        // Values unlike the defaults, so the checks below pass only if lib_screen_init really
        // overwrites them.
        g_config.colour_screen = 0x1B;
        g_config.colour_message = 0x4E;
        lib_screen_init();
        EXPECT_EQ(g_mono, c.mono);
        EXPECT_EQ(g_cursor_shape, c.cursor);
        // The default colours are in place before the configuration is read.
        EXPECT_EQ(g_config.colour_screen, 0x07);
        EXPECT_EQ(g_config.colour_message, 0x70);
        // The one buffer is the message box's save area, which lib_screen_exit frees.
        EXPECT_EQ(win_buffers_in_use(), 1);
        lib_screen_exit();
        EXPECT_EQ(win_buffers_in_use(), 0);
        EXPECT_EQ(port.cursor_shape(), c.exit_cursor);
        lib_screen_exit(); // the second run from the exit list finds no buffer
        EXPECT_EQ(port.cursor_shape(), c.exit_cursor);
    }
}

TEST_F(ScreenInit, NoMemoryForTheMessageBoxEndsAfterOneKey) {
    // With nothing to allocate, win_alloc_save fails and lib_screen_init takes its error path.
    heap_set_budget(0);
    port.push_key(0x1C0D);
    // A second key is queued so that reading one too many would show: two pushed, one read, one
    // left.
    port.push_key(0x011B);
    EXPECT_THROW(lib_screen_init(), TestExit);
    EXPECT_EQ(port.keys_left(), 1u) << "exactly one key was read";
    const std::string screen = port.text();
    EXPECT_NE(screen.find("Not enough memory to run program."), std::string::npos);
    EXPECT_NE(screen.find("Press any key to continue."), std::string::npos);
    EXPECT_EQ(port.attr(0, 0), 0x07); // cleared with attribute 7
}

} // namespace
} // namespace qrv
