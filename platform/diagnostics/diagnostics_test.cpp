// The platform's messages reach the standard error the program was started with, even after the
// program has reopened its standard streams on the null device.
#include "platform/diagnostics/diagnostics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace qrv::diagnostics {
namespace {

// The fprintf text has to vanish: the ^ and $ anchors would fail if it reached the original
// descriptor. The line break inside the message arrives as a space.
TEST(DiagnosticsDeathTest, AFailureIsOneLineOnTheOriginalStandardErrorAndCode3) {
    EXPECT_EXIT(
        {
            divert_standard_streams();
            std::fprintf(stderr, "lost on the null device\n");
            fail("QRV_DISPLAY: no display \"tv\"\nknown: terminal");
        },
        ::testing::ExitedWithCode(3),
        "^qrv_platform_diagnostics_test: QRV_DISPLAY: no display \"tv\" known: terminal\n$");
}

// EXPECT_EXIT runs its statement in a child process, so no descriptor kept by another test carries
// over and report falls back to descriptor 2.
TEST(DiagnosticsDeathTest, WithoutAKeptDescriptorTheCurrentStandardErrorIsUsed) {
    EXPECT_EXIT(fail("bad QRV_CLOCK"), ::testing::ExitedWithCode(3),
                "^qrv_platform_diagnostics_test: bad QRV_CLOCK\n$");
}

// std::exit inside the first fail runs the registered routine, whose own fail finds the flag set
// and leaves through _exit with the same code.
TEST(DiagnosticsDeathTest, AFailureInTheExitRoutinesOfAFailureIsNotReportedAgain) {
    EXPECT_EXIT(
        {
            divert_standard_streams();
            std::atexit([] { fail("second"); });
            fail("first");
        },
        ::testing::ExitedWithCode(3), "^qrv_platform_diagnostics_test: first\n$");
}

// dup2 changes what descriptor 2 refers to underneath the stderr stream that was reopened earlier.
TEST(DiagnosticsDeathTest, RestoredStandardErrorReachesTheNextProgram) {
    EXPECT_EXIT(
        {
            divert_standard_streams();
            restore_standard_error();
            std::fprintf(stderr, "seen again\n");
            std::fflush(stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "seen again");
}

} // namespace
} // namespace qrv::diagnostics
